/*
 * Turns a report's printer name into one of the system's print queues, and a finished print file
 * into a CUPS job. selectPrinter() relies on resolvePrinterName() for the queue and then checks
 * that QPrinter took it; submitPrintFile() later reads the queue and the job's settings back from
 * such a printer. Nothing is kept between calls: the queues are asked for anew each time. Failures
 * are thrown as ReportError with a message for the user.
 */
#include "platform/report/ui/PrintQueue.h"

#include "platform/report/ReportError.h"

#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>

#include <cups/cups.h>

namespace platform::report {

namespace {

QString queuesThereAre(const QStringList &queues)
{
    return queues.isEmpty() ? QStringLiteral("Nenhuma impressora está instalada neste computador.")
                            : QStringLiteral("Impressoras disponíveis: %1.").arg(queues.join(QStringLiteral(", ")));
}

// The options of a job, freed with the job's submission.
class JobOptions {
public:
    ~JobOptions() { cupsFreeOptions(m_count, m_options); }
    // cupsAddOption() may move the array and returns the new count, so both members are updated.
    // It copies the strings, so a temporary value is fine.
    void add(const char *name, const QByteArray &value) { m_count = cupsAddOption(name, value.constData(), m_count, &m_options); }
    int count() const { return m_count; }
    cups_option_t *options() const { return m_options; }

private:
    int m_count = 0;
    cups_option_t *m_options = nullptr;
};

QByteArray sides(const QPrinter &printer)
{
    switch (printer.duplex()) {
    case QPrinter::DuplexNone: return "one-sided";
    // Auto follows the orientation: portrait turns on the long edge, landscape on the short one.
    case QPrinter::DuplexAuto:
        return printer.pageLayout().orientation() == QPageLayout::Portrait ? "two-sided-long-edge" : "two-sided-short-edge";
    case QPrinter::DuplexLongSide: return "two-sided-long-edge";
    case QPrinter::DuplexShortSide: return "two-sided-short-edge";
    }
    return "one-sided";
}

}  // namespace

bool isDefaultPrinterName(const QString &name)
{
    // Blanks around the name don't count: " DEFAULT " and "  " both mean the system's default
    // queue.
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() || trimmed.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0;
}

QString resolvePrinterName(const QString &name)
{
    const QStringList queues = QPrinterInfo::availablePrinterNames();
    const QString wanted = name.trimmed();
    if (isDefaultPrinterName(wanted)) {
        const QString byDefault = QPrinterInfo::defaultPrinterName();
        // Tested before the default, so that a computer without printers gets that message and not
        // the one about a missing default.
        if (queues.isEmpty()) throw ReportError(queuesThereAre(queues));
        if (byDefault.isEmpty() || !queues.contains(byDefault))
            throw ReportError(QStringLiteral("Nenhuma impressora padrão está definida neste computador. %1").arg(queuesThereAre(queues)));
        return byDefault;
    }
    // Queue names are the same in any case to the print server.
    for (const QString &queue : queues)
        if (queue.compare(wanted, Qt::CaseInsensitive) == 0) return queue;
    throw ReportError(QStringLiteral("A impressora \"%1\" não existe neste computador. %2").arg(wanted, queuesThereAre(queues)));
}

void selectPrinter(QPrinter &printer, const QString &name)
{
    const QString queue = resolvePrinterName(name);
    printer.setPrinterName(queue);
    // The exact comparison works because resolvePrinterName() returns the system's own spelling:
    // "laser" has already become "Laser" if the queue is called that. The format must be native as
    // well, since a printer set to PDF output writes a file.
    if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName() != queue)
        throw ReportError(QStringLiteral("Não foi possível usar a impressora \"%1\".").arg(queue));
}

int submitPrintFile(const QPrinter &printer, const QString &file)
{
    // The queue without the instance ("fila/instância" carries saved options on this computer only).
    const QString queue = printer.printerName().section(QLatin1Char('/'), 0, 0);
    const QPageLayout layout = printer.pageLayout();
    JobOptions options;
    options.add("media", layout.pageSize().key().toUtf8());
    // A single copy is the server's default, and collation means nothing without a second one.
    if (printer.copyCount() > 1) {
        options.add("copies", QByteArray::number(printer.copyCount()));
        if (printer.collateCopies()) options.add("Collate", "True");
    }
    options.add("sides", sides(printer));
    if (layout.orientation() == QPageLayout::Landscape) options.add("landscape", "true");
    // The byte arrays made in this call live until it returns, which keeps their pointers valid.
    // The file's content has been handed over by then, so the caller may remove the file.
    const int job = cupsPrintFile(queue.toUtf8().constData(), QFile::encodeName(file).constData(),
                                  printer.docName().toUtf8().constData(), options.count(), options.options());
    // CUPS reports failure as job 0. The reason is that of the latest CUPS call, so it is read
    // before making another.
    if (job <= 0)
        throw ReportError(QStringLiteral("A impressora \"%1\" não aceitou o relatório: %2")
                              .arg(queue, QString::fromUtf8(cupsLastErrorString())));
    return job;
}

}  // namespace platform::report
