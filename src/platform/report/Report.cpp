/*
 * Runs a report and hands its pages to devices. run() creates the document, lets a Generator fill
 * it, and in the generator's callback passes each page within the range on to the devices, which
 * are then ended or, on cancel or error, aborted. printToDevices() uses the attached devices and
 * generate() a single given one, while writeDocument() sends an existing document without
 * generating anything. m_generating bars a second run while one is under way.
 */
#include "platform/report/Report.h"

#include "platform/report/Generator.h"
#include "platform/report/ReportError.h"

#include <QDir>
#include <QScopeGuard>
#include <QStandardPaths>

namespace platform::report {

Report::Report(QObject *parent)
    : ReportBody(parent), m_pageHeader(new Band(Band::Type::PageHeader, this)),
      m_pageFooter(new Band(Band::Type::PageFooter, this))
{
    m_pageHeader->setMayGrow(true);
}

Report::~Report() = default;

double Report::columnWidth() const
{
    // A width that was set wins; otherwise the column fills the paper between its margins: 210
    // less 10 on either side is 190.
    if (m_columnWidth > 0) return m_columnWidth;
    return m_paperSize.width() - m_margins.left() - m_margins.right();
}

QString Report::expandFileName(const QString &name)
{
    QString expanded = name;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    expanded.replace(QLatin1String("($MyDocuments)"), documents.isEmpty() ? QDir::homePath() : documents);
    expanded.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(expanded);
}

void Report::addDevice(Device *device)
{
    // A device attached twice would otherwise receive each page twice.
    if (device && !m_devices.contains(device)) m_devices.append(device);
}

void Report::removeDevice(Device *device) { m_devices.removeAll(device); }

bool Report::printToDevices() { return run(m_devices, {}, true); }


bool Report::generate(Device &device, PageRange range) { return run({&device}, range, false); }

bool Report::run(QList<Device *> devices, PageRange range, bool attachedDevices)
{
    if (m_generating) throw ReportError(QStringLiteral("O relatório já está sendo gerado."));
    m_generating = true;
    m_cancelRequested = false;
    m_document.reset();  // the pages of the last run go now (a viewer showing them keeps its own share)
    auto document = std::make_shared<Document>();
    document->pageSize = m_paperSize;
    document->title = m_print.documentName;
    // The run's start is the document's date, unless the report was given one.
    const QDateTime started = QDateTime::currentDateTime();
    // Used twice: before the devices begin, and again before they end, so changes made during the
    // run reach what they write last.
    auto takeProperties = [&] {
        document->info = m_documentProperties;
        if (!document->info.created.isValid()) document->info.created = started;
    };
    takeProperties();
    m_running = document;
    // Clears the running state on every way out from here, exceptions included; without it a
    // failed run would block the next one.
    const auto done = qScopeGuard([this] {
        m_generating = false;
        m_running.reset();
    });

    // Holds only devices whose begin() returned. One that throws there is not aborted below and
    // has to clean up after itself.
    QList<Device *> begun;
    // The attached devices may be detached during the run (a viewer closed while pages come in):
    // from then on they are left alone.
    auto active = [&](Device *device) { return !attachedDevices || m_devices.contains(device); };
    // Also called after a cancel or an error, so the pages finished until then stay available when
    // caching is on.
    auto keep = [&] {
        if (m_cachePages) m_document = document;
    };
    try {
        for (Device *device : devices) {
            device->begin(*document);
            begun.append(device);
        }
        int delivered = 0;
        Generator generator(*this, *document, [&](int index) {
            // The index counts from 0 and the range from 1: index 4 is page 5.
            if (!range.contains(index + 1)) return;
            ++delivered;
            for (Device *device : devices)
                if (active(device)) device->addPage(*document, index);
            // Ends generation once the last wanted page is delivered: for pages 2 to 3 it stops
            // after index 2. The document then keeps `complete` unset, since later pages were not
            // laid out.
            if (range.last > 0 && index + 1 >= range.last) throw RunComplete();
        });
        try {
            generator.run();
            document->complete = true;
        } catch (const RunComplete &) {
        }
        // Thrown inside the try block, so the devices already begun are aborted and leave no empty
        // output.
        if (delivered == 0) throw ReportError(noPagesInRange(range, document->pageCount()));
        takeProperties();  // as the run's handlers left them
        for (Device *device : devices)
            if (active(device)) device->end(*document);
        keep();
        return true;
    } catch (const ReportCancelled &) {
        for (Device *device : begun)
            if (active(device)) device->abort();
        keep();
        return false;
    } catch (...) {
        for (Device *device : begun)
            if (active(device)) device->abort();
        keep();
        throw;
    }
}

QString noPagesInRange(PageRange range, int pageCount)
{
    return QStringLiteral("O relatório tem %1 página(s); nenhuma delas está no intervalo escolhido (%2 a %3).")
        .arg(pageCount)
        .arg(range.first)
        .arg(range.last > 0 ? QString::number(range.last) : QStringLiteral("o fim"));
}

void writeDocument(const Document &document, Device &device, PageRange range)
{
    // A last page of 0 means up to the end. With 5 pages, a range of 3 to 9 gives 3 to 5, and one
    // starting at 7 is refused before the device is begun.
    const int last = range.last > 0 ? std::min(range.last, document.pageCount()) : document.pageCount();
    if (std::max(1, range.first) > last) throw ReportError(noPagesInRange(range, document.pageCount()));
    device.begin(document);
    try {
        for (int page = std::max(1, range.first); page <= last; ++page) device.addPage(document, page - 1);
        device.end(document);
    } catch (...) {
        // Reached when end() fails too, not only when a page does.
        device.abort();
        throw;
    }
}

}  // namespace platform::report
