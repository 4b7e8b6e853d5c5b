/*
 * Lets print tests see what really came out of a CUPS test server: it lists the server's jobs,
 * waits for one to end, finds the PDF made for it and reads that PDF with command-line tools. A
 * caller can rule out serverProblem() first, note lastJobId() before printing, pick its own jobs
 * with jobsAfter() and hand an id to printedPdf(); the path that returns goes to the functions for
 * texts, sizes, fonts and words. Jobs come from the CUPS library, while logs and PDFs come from
 * the folder named by R20_CUPS_DIR. A tool that can't be run gives empty output, and so an empty
 * result, not an exception.
 */
#include "PrintServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>

#include <cups/cups.h>

namespace printtest {

namespace {

QString serverFolder() { return qEnvironmentVariable("R20_CUPS_DIR"); }

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // False both when the program can't be started and when it takes longer than 60 seconds. The
    // arguments go to it as a list without a shell, so paths with spaces need no quoting.
    if (!process.waitForFinished(60000)) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pageCount(const QString &pdf)
{
    static const QRegularExpression pages(QStringLiteral(R"(Pages:\s+(\d+))"));
    // Without a match captured(1) is empty and toInt() gives 0, so an unreadable PDF counts as
    // having no pages.
    return pages.match(run(QStringLiteral("pdfinfo"), {pdf})).captured(1).toInt();
}

QString tail(const QString &path, int lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QStringList all = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The clamp keeps short files whole: with 3 lines and 8 asked for, 3 - 8 = -5 becomes 0.
    return all.mid(std::max<qsizetype>(0, all.size() - lines)).join(QLatin1Char('\n'));
}

}  // namespace

// An empty result means that the server can be used. The checks go from the folder to the socket
// to the queues, so the text names the first thing that is wrong and not one of its consequences.
QString serverProblem()
{
    const QString folder = serverFolder();
    if (folder.isEmpty())
        return QStringLiteral("sem servidor de impressão de teste: rode pelo ctest (./run test), que dá R20_CUPS_DIR");
    // When this file exists, its text is the reported reason, ahead of the socket and queue
    // checks.
    QFile reason(folder + QStringLiteral("/motivo"));
    if (reason.open(QIODevice::ReadOnly)) return QString::fromUtf8(reason.readAll()).trimmed();
    if (!QFile::exists(folder + QStringLiteral("/cups.sock")))
        return QStringLiteral("o servidor de impressão de teste não está rodando (%1): ./run test o inicia com "
                              "tests/print/cups-server.sh").arg(folder);
    const QStringList queues = QPrinterInfo::availablePrinterNames();
    if (!queues.contains(kInspecao) || !queues.contains(kExpedicao) || !queues.contains(kManutencao))
        return QStringLiteral("o servidor de impressão de teste não mostra as filas %1, %2 e %3 (mostra: %4)")
            .arg(kInspecao, kExpedicao, kManutencao, queues.join(QStringLiteral(", ")));
    return {};
}

QList<Job> jobs()
{
    cups_job_t *list = nullptr;
    // Asks for the jobs of all queues and all users, finished ones included, since a fast job may
    // be done before anyone looks. On failure the count is -1, the loop doesn't run and the result
    // is empty.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &list, nullptr, 0, CUPS_WHICHJOBS_ALL);
    QList<Job> result;
    for (int i = 0; i < count; ++i)
        result.append({list[i].id, QString::fromUtf8(list[i].dest), QString::fromUtf8(list[i].title)});
    // The list belongs to the CUPS library and is freed only after its strings were copied into
    // QStrings.
    cupsFreeJobs(count, list);
    // Ascending ids are what lastJobId() relies on when it takes the last entry as the highest.
    std::sort(result.begin(), result.end(), [](const Job &a, const Job &b) { return a.id < b.id; });
    return result;
}

QList<Job> jobsAfter(int lastId, const QString &title)
{
    QList<Job> result;
    // The id itself is excluded: with 7 noted before printing, only jobs from 8 on count, so an
    // older job with the same title isn't mistaken for the new one.
    for (const Job &job : jobs())
        if (job.id > lastId && job.title == title) result.append(job);
    return result;
}

int lastJobId()
{
    const QList<Job> all = jobs();
    // Job ids start at 1, so 0 on an empty server makes jobsAfter() accept whatever comes next.
    return all.isEmpty() ? 0 : all.last().id;
}

// Blocks for up to two minutes. On failure it returns an empty path and fills *error, which must
// not be null; on success *error is left untouched.
QString printedPdf(int id, QString *error)
{
    const QDeadlineTimer deadline(120000);
    // A job that never appears in the list keeps this value, so it runs into the deadline and is
    // reported as unfinished.
    ipp_jstate_t state = IPP_JSTATE_PENDING;
    while (!deadline.hasExpired()) {
        cups_job_t *list = nullptr;
        const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &list, nullptr, 0, CUPS_WHICHJOBS_ALL);
        for (int i = 0; i < count; ++i)
            if (list[i].id == id) state = list[i].state;
        cupsFreeJobs(count, list);
        // The IPP states are ordered: canceled (7), aborted (8) and completed (9) are final, while
        // lower ones, such as processing (5) or stopped (6), can still change.
        if (state >= IPP_JSTATE_CANCELED) break;
        // Waits with the event loop running, so the test's own Qt events are still handled between
        // two queries.
        QTest::qWait(100);
    }
    const QString log = tail(serverFolder() + QStringLiteral("/log/error_log"), 8);
    if (state != IPP_JSTATE_COMPLETED) {
        *error = QStringLiteral("o trabalho %1 não terminou (estado IPP %2):\n%3").arg(id).arg(int(state)).arg(log);
        return {};
    }
    // cups-pdf puts the job's number in the file's name.
    const QRegularExpression ofJob(QStringLiteral("(^|[^0-9])job_%1([^0-9]|$)").arg(id));
    const QDir output(serverFolder() + QStringLiteral("/pdf"));
    // The pattern wants a non-digit or the end of the name after the number, so job 12 matches
    // "job_12.pdf" but not "job_123.pdf".
    for (const QString &name : output.entryList({QStringLiteral("*.pdf")}, QDir::Files))
        if (ofJob.match(name).hasMatch()) return output.filePath(name);
    *error = QStringLiteral("o trabalho %1 terminou sem PDF em %2:\n%3").arg(id).arg(output.path(), log);
    return {};
}

QStringList pageTexts(const QString &pdf)
{
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    QStringList pages;
    const int count = pageCount(pdf);
    // Each page is extracted by a run of its own, with the same number as first and last page, so
    // that entry 0 holds page 1 even when some page has no text.
    for (int page = 1; page <= count; ++page) {
        const QString number = QString::number(page);
        const QString text = run(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-layout"), QStringLiteral("-f"), number, QStringLiteral("-l"), number, pdf,
                                  QStringLiteral("-")});
        QStringList lines;
        for (QString line : text.split(QLatin1Char('\n'))) {
            // The -layout option pads columns with spaces; squeezing them turns "A     B" into "A
            // B", so expected texts don't depend on column widths.
            line = line.replace(blanks, QStringLiteral(" ")).trimmed();
            if (!line.isEmpty() && line != QLatin1String("\f")) lines << line;
        }
        pages << lines.join(QLatin1Char('\n'));
    }
    return pages;
}

QList<QSizeF> pageSizes(const QString &pdf)
{
    static const QRegularExpression size(QStringLiteral(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts)"));
    // The explicit page range makes pdfinfo print a numbered size line for each page, the form the
    // pattern needs. Sizes are in points, 72 to the inch, so A4 is about 595 x 842.
    const QString info = run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                         QString::number(pageCount(pdf)), pdf});
    QList<QSizeF> sizes;
    for (auto it = size.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        sizes.append(QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()));
    }
    return sizes;
}

QStringList fontsNotEmbedded(const QString &pdf)
{
    // name, type, encoding, then "emb sub uni" as yes/no, then the object number.
    static const QRegularExpression row(QStringLiteral(R"(^(\S+)\s.*\s(yes|no)\s+(yes|no)\s+(yes|no)\s+\d+\s+\d+\s*$)"));
    QStringList missing;
    const QStringList lines = run(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'));
    // The first two lines are the column headings and the row of dashes under them.
    for (const QString &line : lines.mid(2)) {
        const auto m = row.match(line);
        // The pattern is anchored at the line's end, because type and encoding may contain spaces:
        // in "Helvetica Type 1 WinAnsi no no no 7 0" the first of the three flags is "emb", so
        // Helvetica is listed.
        if (m.hasMatch() && m.captured(2) == QLatin1String("no")) missing << m.captured(1);
    }
    return missing;
}

// Pages count from 1. The boxes are in points with the origin at the page's top left corner and y
// growing downwards, which is why yMin belongs to the top edge.
QList<Word> words(const QString &pdf, int page)
{
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    const QString number = QString::number(page);
    const QString boxes = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), number,
                                                            QStringLiteral("-l"), number, pdf, QStringLiteral("-")});
    QList<Word> result;
    for (auto it = word.globalMatch(boxes); it.hasNext();) {
        const auto m = it.next();
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        result.append({m.captured(5), QRectF(topLeft, bottomRight)});
    }
    return result;
}

}  // namespace printtest
