/*
 * Asks where a report goes (printer, PDF, archive or workbook), which pages and how many copies,
 * and checks the answers before closing. The constructor builds the controls, picks a first
 * destination and then lets destinationChanged() enable what applies and propose a file name. The
 * getters read the controls directly, so there is no separate copy of the choices to keep in step.
 * accept() keeps the dialog open with a message until the answers hold together; nothing is
 * printed here.
 */
#include "platform/report/ui/PrintDialog.h"

#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/ui/PrintQueue.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

namespace platform::report {

namespace {

// The user's documents folder, where the default file names point, does not exist yet on a fresh
// account: it is made on the first save into it. Any other missing folder is refused, so that a
// mistyped path does not turn into new folders.
bool makeDocumentsFolder(const QString &folder)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Both paths are cleaned first, so a trailing slash or a ".." does not make the same folder
    // look different.
    if (documents.isEmpty() || QDir::cleanPath(folder) != QDir::cleanPath(documents)) return false;
    return QDir().mkpath(documents);
}

// Why a printer cannot be used (it is not one of the system's queues); empty when it can.
QString printerProblem(const QString &name)
{
    // resolvePrinterName() throws for a name it cannot match, and its message is the text shown to
    // the user. Asking it here applies the same rule to the first selection and to accept().
    try {
        resolvePrinterName(name);
        return {};
    } catch (const ReportError &e) {
        return e.message();
    }
}

}  // namespace

// Copies what the dialog needs out of the report, so that the dialog does not hold on to the
// report itself.
PrintOptions PrintOptions::of(const Report &report)
{
    PrintOptions o;
    o.documentName = report.documentName();
    o.printerName = report.printerName();
    o.allowPrintToFile = report.allowPrintToFile();
    o.allowPrintToArchive = report.allowPrintToArchive();
    o.pdfFileName = report.pdfFileName();
    o.archiveFileName = report.archiveFileName();
    o.spreadsheetFileName = report.spreadsheetFileName();
    o.spreadsheetWriter = report.spreadsheetWriter();
    return o;
}

PrintDialog::PrintDialog(const PrintOptions &options, int pageCount, QWidget *parent)
    : QDialog(parent), m_options(options)
{
    setObjectName(QStringLiteral("PrintDialog"));
    setWindowTitle(QStringLiteral("Imprimir"));

    // The destination buttons all have this box as parent and the page buttons have the other one.
    // Qt makes radio buttons exclusive within a parent, so moving one to another box would break
    // its group.
    auto *where = new QGroupBox(QStringLiteral("Destino"), this);
    m_toPrinter = new QRadioButton(QStringLiteral("&Impressora:"), where);
    m_toPrinter->setObjectName(QStringLiteral("rbPrinter"));
    m_printers = new QComboBox(where);
    m_printers->setObjectName(QStringLiteral("cbPrinter"));
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    m_printers->addItems(printers);
    // The report's printer ("Default": the system's default queue). A printer that this computer does
    // not have is shown as chosen all the same, and Imprimir says that it does not exist.
    if (!printers.isEmpty() && printerProblem(options.printerName).isEmpty()) {
        // The name is resolved before it is selected, because the report may hold "Default" while
        // the list holds the names of the queues.
        m_printers->setCurrentText(resolvePrinterName(options.printerName));
    } else if (!printers.isEmpty() && !isDefaultPrinterName(options.printerName)) {
        // A default name that cannot be resolved enters neither branch, and the list stays on its
        // first queue.
        m_printers->insertItem(0, options.printerName.trimmed());
        m_printers->setCurrentIndex(0);
    }
    // The placeholder is there to be read, not chosen: with the button disabled, the first
    // selection further down goes to a file.
    if (printers.isEmpty()) {
        m_printers->addItem(QStringLiteral("(nenhuma impressora instalada)"));
        m_toPrinter->setEnabled(false);
        m_printers->setEnabled(false);
    }
    m_toPdf = new QRadioButton(QStringLiteral("Arquivo &PDF"), where);
    m_toPdf->setObjectName(QStringLiteral("rbPdf"));
    m_toPdf->setEnabled(options.allowPrintToFile);
    m_toArchive = new QRadioButton(QStringLiteral("Arquivo de &relatório (.raf)"), where);
    m_toArchive->setObjectName(QStringLiteral("rbArchive"));
    m_toArchive->setEnabled(options.allowPrintToArchive);
    m_toSpreadsheet = new QRadioButton(QStringLiteral("Planilha (&XLSX)"), where);
    m_toSpreadsheet->setObjectName(QStringLiteral("rbSpreadsheet"));
    m_toSpreadsheet->setToolTip(QStringLiteral("Os dados do relatório numa planilha, em vez das páginas"));
    // Hidden, not just disabled, when the report has no function to write a workbook.
    m_toSpreadsheet->setVisible(bool(options.spreadsheetWriter));
    m_file = new QLineEdit(where);
    m_file->setObjectName(QStringLiteral("edtFile"));
    m_file->setMinimumWidth(320);
    m_browse = new QToolButton(where);
    m_browse->setObjectName(QStringLiteral("btnFile"));
    m_browse->setText(QStringLiteral("..."));
    m_browse->setToolTip(QStringLiteral("Escolher o arquivo"));

    auto *printerRow = new QHBoxLayout;
    printerRow->addWidget(m_toPrinter);
    printerRow->addWidget(m_printers, 1);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("Arquivo:"), where));
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(m_browse);
    auto *whereLayout = new QVBoxLayout(where);
    whereLayout->addLayout(printerRow);
    whereLayout->addWidget(m_toPdf);
    whereLayout->addWidget(m_toArchive);
    whereLayout->addWidget(m_toSpreadsheet);
    whereLayout->addLayout(fileRow);

    auto *pages = m_pages = new QGroupBox(QStringLiteral("Páginas"), this);
    m_allPages = new QRadioButton(QStringLiteral("&Todas"), pages);
    m_allPages->setObjectName(QStringLiteral("rbAll"));
    m_somePages = new QRadioButton(QStringLiteral("&De"), pages);
    m_somePages->setObjectName(QStringLiteral("rbPages"));
    // A count of 0 or less sets no real limit, so the boxes take up to 999999 and start as 1 to 1.
    // With 12 pages they take 1 to 12 and start as 1 to 12.
    const int maxPage = pageCount > 0 ? pageCount : 999999;
    m_from = new QSpinBox(pages);
    m_from->setObjectName(QStringLiteral("spnFrom"));
    m_from->setRange(1, maxPage);
    m_to = new QSpinBox(pages);
    m_to->setObjectName(QStringLiteral("spnTo"));
    m_to->setRange(1, maxPage);
    // Set before the signals are connected below; otherwise this first value would itself select
    // the page range.
    m_to->setValue(pageCount > 0 ? pageCount : 1);
    auto *rangeRow = new QHBoxLayout;
    rangeRow->addWidget(m_somePages);
    rangeRow->addWidget(m_from);
    rangeRow->addWidget(new QLabel(QStringLiteral("até"), pages));
    rangeRow->addWidget(m_to);
    rangeRow->addStretch();
    auto *pagesLayout = new QVBoxLayout(pages);
    pagesLayout->addWidget(m_allPages);
    pagesLayout->addLayout(rangeRow);
    m_allPages->setChecked(true);
    // The two boxes are open for input only while "De" is chosen.
    auto rangeEnabled = [this] {
        m_from->setEnabled(m_somePages->isChecked());
        m_to->setEnabled(m_somePages->isChecked());
    };
    connect(m_somePages, &QRadioButton::toggled, this, rangeEnabled);
    // The boxes are disabled under "Todas", so this matters when a value is set from code: setting
    // a range also selects it.
    connect(m_from, &QSpinBox::valueChanged, this, [this] { m_somePages->setChecked(true); });
    connect(m_to, &QSpinBox::valueChanged, this, [this] { m_somePages->setChecked(true); });
    // The signal fires on a change only, so the first state has to be applied by hand.
    rangeEnabled();

    m_copies = new QSpinBox(this);
    m_copies->setObjectName(QStringLiteral("spnCopies"));
    m_copies->setRange(1, 99);
    auto *copiesRow = new QFormLayout;
    copiesRow->addRow(QStringLiteral("&Cópias:"), m_copies);

    auto *buttons = new QDialogButtonBox(this);
    auto *ok = buttons->addButton(QStringLiteral("Imprimir"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    auto *cancel = buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // Goes to this class's accept(), which may refuse and leave the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, &PrintDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PrintDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(where);
    layout->addWidget(pages);
    layout->addLayout(copiesRow);
    layout->addWidget(buttons);

    for (QRadioButton *b : {m_toPrinter, m_toPdf, m_toArchive, m_toSpreadsheet})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            // A change of destination toggles two buttons, one off and one on; acting on the
            // second alone runs the update once, with the new choice already in place.
            if (on) destinationChanged();
        });
    // textEdited is emitted for the user's typing and not for setText(), so the names proposed by
    // destinationChanged() do not count as edits.
    connect(m_file, &QLineEdit::textEdited, this, [this] { m_fileEdited = true; });
    connect(m_browse, &QToolButton::clicked, this, &PrintDialog::browse);

    // A printer when there is one; otherwise a file, PDF first.
    if (m_toPrinter->isEnabled()) m_toPrinter->setChecked(true);
    else if (m_toPdf->isEnabled()) m_toPdf->setChecked(true);
    else if (m_toArchive->isEnabled()) m_toArchive->setChecked(true);
    // Needed when no button could be selected above, since no signal has then run it; after a
    // selection it just repeats the same result.
    destinationChanged();
}

void PrintDialog::destinationChanged()
{
    const Destination d = destination();
    const bool toFile = d != Destination::Printer;
    m_file->setEnabled(toFile);
    m_browse->setEnabled(toFile);
    m_copies->setEnabled(!toFile);
    m_pages->setEnabled(d != Destination::SpreadsheetFile);  // a workbook holds all the data, not pages
    // A proposed name follows the destination until the user types or picks one; from then on
    // their name is kept when the destination changes.
    if (!toFile || m_fileEdited) return;
    const QString name = d == Destination::PdfFile       ? m_options.pdfFileName
                         : d == Destination::ArchiveFile ? m_options.archiveFileName
                                                         : m_options.spreadsheetFileName;
    m_file->setText(QDir::toNativeSeparators(Report::expandFileName(name)));
}

void PrintDialog::browse()
{
    // The button is enabled only for file destinations, so what is neither PDF nor archive is a
    // workbook here.
    const Destination d = destination();
    const QString filter = d == Destination::PdfFile       ? QStringLiteral("Arquivos PDF (*.pdf)")
                           : d == Destination::ArchiveFile ? QStringLiteral("Arquivos de relatório (*.raf)")
                                                           : QStringLiteral("Planilhas (*.xlsx)");
    const QString chosen = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar como"), fileName(), filter);
    // Empty means the user cancelled: the name and the edited flag stay as they were.
    if (chosen.isEmpty()) return;
    m_file->setText(QDir::toNativeSeparators(chosen));
    // setText() does not emit textEdited, so the choice has to be recorded here or the next change
    // of destination would replace it.
    m_fileEdited = true;
}

PrintDialog::Destination PrintDialog::destination() const
{
    if (m_toPdf->isChecked()) return Destination::PdfFile;
    if (m_toArchive->isChecked()) return Destination::ArchiveFile;
    if (m_toSpreadsheet->isChecked()) return Destination::SpreadsheetFile;
    // Also the answer when no button is selected, which accept() has to rule out by looking at the
    // buttons themselves.
    return Destination::Printer;
}

QString PrintDialog::printerName() const { return m_printers->currentText(); }

QString PrintDialog::fileName() const
{
    // A relative name is taken from the process's current folder. An empty field stays empty, so
    // that accept() can tell a missing name from a path.
    const QString text = QDir::fromNativeSeparators(m_file->text().trimmed());
    return text.isEmpty() ? QString() : QFileInfo(text).absoluteFilePath();
}

PageRange PrintDialog::pageRange() const
{
    // A workbook ignores the range even when "De" is still selected, in agreement with the
    // disabled box. Otherwise the numbers are passed as shown, from 1: "De 2 até 5" gives 2 and 5.
    if (!m_somePages->isChecked() || destination() == Destination::SpreadsheetFile) return {};
    return PageRange{m_from->value(), m_to->value()};
}

int PrintDialog::copies() const { return m_copies->value(); }

// Looks for the first problem and reports only that one. The order matters: an empty name is
// caught before its folder is looked at, and a missing folder is refused unless
// makeDocumentsFolder() can create it. Equal page numbers pass, so 3 to 3 asks for a single page.
// The printer is checked again at this point because the list may show one that this computer does
// not have.
void PrintDialog::accept()
{
    QString problem;
    if (!m_toPrinter->isChecked() && !m_toPdf->isChecked() && !m_toArchive->isChecked()
        && !m_toSpreadsheet->isChecked())
        problem = QStringLiteral("Escolha onde imprimir.");
    else if (destination() != Destination::Printer && fileName().isEmpty())
        problem = QStringLiteral("Informe o nome do arquivo.");
    else if (destination() != Destination::Printer && !QFileInfo(fileName()).absoluteDir().exists()
             && !makeDocumentsFolder(QFileInfo(fileName()).absolutePath()))
        problem = QStringLiteral("A pasta \"%1\" não existe.")
                      .arg(QDir::toNativeSeparators(QFileInfo(fileName()).absolutePath()));
    else if (m_somePages->isChecked() && destination() != Destination::SpreadsheetFile
             && m_from->value() > m_to->value())
        problem = QStringLiteral("A página inicial é maior que a final.");
    else if (destination() == Destination::Printer)
        problem = printerProblem(printerName());
    if (!problem.isEmpty()) {
        QMessageBox::warning(this, windowTitle(), problem);
        // Returning without the base class's accept() keeps the dialog open with everything the
        // user entered.
        return;
    }
    QDialog::accept();
}

}  // namespace platform::report
