/*
 * Turns typed cell values into a libxlsxwriter workbook and puts it at its destination. The
 * workbook opens the destination through QSaveFile, then has the library build the file in a
 * temporary folder; its sheets write cells straight to the library and note widths and row counts
 * as they go. A cell write that fails becomes a ReportError naming the file. save() sets widths
 * and filters, closes the library's workbook and copies the result into the destination. Sheets
 * refer back to their workbook and share its formats, so they must not be used once it is saved or
 * destroyed.
 */
#include "platform/report/XlsxWriter.h"

#include "platform/db/WallClock.h"
#include "platform/report/DisplayFormat.h"
#include "platform/report/ReportError.h"
#include "platform/report/SaveFile.h"
#include "platform/report/WorkFiles.h"
#include "platform/Formats.h"
#include "platform/SystemReason.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <xlsxwriter.h>

using platform::report::ReportError;

namespace platform::report {

namespace {

constexpr int kLarguraMaxima = 80;  // characters; longer texts wrap out of sight rather than widen the sheet

// A text as the report reads a number in it (see formatValue).
bool readNumberText(const QString &text, double &number)
{
    // The C notation goes first, so "1234.5" reads the same under any locale; the process's
    // default locale gets just the texts that C refuses. A text neither can read leaves 0 in
    // `number`, so callers have to look at the result.
    bool ok = false;
    number = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok) number = QLocale().toDouble(text.trimmed(), &ok);
    return ok;
}

// Takes the value's own date and clock fields, with no time zone conversion. Milliseconds become a
// fraction of the second: 30 s and 250 ms give 30.25.
lxw_datetime lxwDateTime(const QDateTime &value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    return lxw_datetime{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
}

// The library's conversion counts from 0 and the name from 1: row 1, column 2 is "C2".
QString cellName(int row, int column)
{
    char name[LXW_MAX_CELL_NAME_LENGTH];
    lxw_rowcol_to_cell(name, lxw_row_t(row), lxw_col_t(column));
    return QString::fromLatin1(name);
}

}  // namespace

// A value that is neither a number nor a text leaves `number` untouched; a text that does not
// parse sets it to 0.
bool readNumber(const QVariant &value, double &number)
{
    if (platform::report::isNumberType(value)) {
        number = value.toDouble();
        return true;
    }
    return value.typeId() == QMetaType::QString && readNumberText(value.toString(), number);
}

QString xlsxNumberFormat(const QString &reportFormat)
{
    // The report's "#,0" asks for thousands separators before the units digit; a spreadsheet spells
    // it "#,##0". The rest of a section ('0', '#', '.', ';', literal text) is written the same way.
    QString format = reportFormat;
    // "#,0.000;-#,0.000" becomes "#,##0.000;-#,##0.000": both sections are replaced. A format
    // already written "#,##0" does not contain "#,0" and passes unchanged.
    format.replace(QStringLiteral("#,0"), QStringLiteral("#,##0"));
    return format;
}

// ---------------------------------------------------------------------------------------------------

XlsxSheet::XlsxSheet(XlsxWorkbook &file, lxw_worksheet *sheet, const QString &name)
    : m_workbook(file), m_sheet(sheet), m_name(name)
{
}

// Turns a library error into a ReportError. The library gives the same out-of-range code for a row
// past the sheet's limit and for one above a row already written out, so the row number decides
// which message applies. fail() does not return, so the second message is reached only when the
// first does not fit.
void XlsxSheet::check(int error, int row) const
{
    if (error == LXW_NO_ERROR) return;
    if (error == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE && row >= LXW_ROW_MAX)
        m_workbook.fail(QStringLiteral("a folha \"%1\" passaria do limite de %2 linhas de uma planilha")
                            .arg(m_name, QLocale().toString(LXW_ROW_MAX)));
    m_workbook.fail(QStringLiteral("folha \"%1\", linha %2: %3").arg(m_name).arg(row + 1).arg(QString::fromUtf8(lxw_strerror(lxw_error(error)))));
}

// Called after a write has passed check(), so a refused cell counts neither for the width nor for
// the rows. A cell at row 4 brings the row count to at least 5, even if rows above it are empty.
void XlsxSheet::mark(int row, int column, int width)
{
    if (column >= m_widths.size()) m_widths.resize(column + 1, 0);
    m_widths[column] = std::max(m_widths[column], width);
    m_rows = std::max(m_rows, row + 1);
}

// Has to come before the data rows: in constant-memory mode row 0 can no longer be written once a
// later row has been started. The number of titles is kept for finish(), which freezes and filters
// only a sheet that has them.
void XlsxSheet::header(const QStringList &titles)
{
    for (int column = 0; column < titles.size(); ++column) {
        const QByteArray text = titles[column].toUtf8();
        check(worksheet_write_string(m_sheet, 0, lxw_col_t(column), text.constData(), m_workbook.m_bold), 0);
        // The filter button takes about two characters beside the title.
        mark(0, column, int(titles[column].size()) + 2);
    }
    m_headerColumns = int(titles.size());
}

void XlsxSheet::text(int row, int column, const QString &text)
{
    // An empty text writes no cell and is not marked, so it does not add to rowCount().
    if (text.isEmpty()) return;
    const QByteArray utf8 = text.toUtf8();
    check(worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), utf8.constData(), nullptr), row);
    // The width is that of the longest line, not of the whole text: "ab\ncdef" counts 4.
    int width = 0;
    for (const QStringView parte : QStringView(text).split(QLatin1Char('\n'))) width = std::max(width, int(parte.size()));
    mark(row, column, width);
}

void XlsxSheet::number(int row, int column, double value, const QString &format)
{
    check(worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), value, m_workbook.numberFormat(format)),
             row);
    // Measured on the number as the report prints it, separators included, since that is what the
    // column has to hold.
    mark(row, column, int(platform::report::formatValue(value, format).size()));
}

void XlsxSheet::date(int row, int column, const QDateTime &value)
{
    lxw_datetime when = lxwDateTime(value);
    const bool withTime = value.time() != QTime(0, 0);
    check(worksheet_write_datetime(m_sheet, lxw_row_t(row), lxw_col_t(column), &when, m_workbook.dateFormat(withTime)),
             row);
    mark(row, column, int(platform::dateTimeText(value).size()));
}

void XlsxSheet::value(int row, int column, const QVariant &value, const QString &format)
{
    if (!value.isValid() || value.isNull()) return;
    if (platform::report::isNumberType(value)) return number(row, column, value.toDouble(), format);
    if (value.typeId() == QMetaType::QDateTime) return date(row, column, value.toDateTime());
    // The day at 00:00 (startOfDay() is 01:00 where the clock skipped midnight).
    if (value.typeId() == QMetaType::QDate) return date(row, column, platform::db::wallClock(value.toDate()));
    // A text becomes a number only when the field has a number format. Without one, a code such as
    // "00123" stays a text and keeps its zeros; with "#,0" it is written as 123.
    double lido = 0;
    if (!format.isEmpty() && value.typeId() == QMetaType::QString && readNumberText(value.toString(), lido))
        return number(row, column, lido, format);
    text(row, column, platform::report::formatValue(value, format));
}

void XlsxSheet::sum(int row, int column, const XlsxSheet &source, int sourceColumn, int first, int last, double value,
                 const QString &format)
{
    // Quotes the name when a formula needs it, as with one that has spaces. The result is
    // allocated by the library and must be released with free().
    char *quotedName = lxw_quote_sheetname(source.m_name.toUtf8().constData());
    const QString sheet = QString::fromUtf8(quotedName);
    free(quotedName);
    // Rows 1 to 9 of column 2 in a sheet "Dados" give "=SUM(Dados!C2:C10)". The three parts go in
    // with a single arg() call, so a "%2" inside a sheet name is not taken for a place to fill.
    const QByteArray formula = QStringLiteral("=SUM(%1!%2:%3)")
                                   .arg(sheet, cellName(first, sourceColumn), cellName(last, sourceColumn))
                                   .toUtf8();
    // The library does not calculate formulas; `value` is stored as the result for programs that
    // show the cell without recalculating.
    check(worksheet_write_formula_num(m_sheet, lxw_row_t(row), lxw_col_t(column), formula.constData(),
                                         m_workbook.numberFormat(format), value),
             row);
    mark(row, column, int(platform::report::formatValue(value, format).size()));
}

void XlsxSheet::finish()
{
    // One character of slack is added before the limit applies: a widest text of 12 gives 13, one
    // of 100 gives 80.
    for (int column = 0; column < m_widths.size(); ++column) {
        const double width = std::min(m_widths[column] + 1, kLarguraMaxima);
        check(worksheet_set_column(m_sheet, lxw_col_t(column), lxw_col_t(column), width, nullptr), 0);
    }
    if (m_headerColumns == 0) return;
    worksheet_freeze_panes(m_sheet, 1, 0);
    // The filter runs from the titles to the last row written: with titles and 9 data rows, m_rows
    // is 10 and the range is rows 0 to 9.
    check(worksheet_autofilter(m_sheet, 0, 0, lxw_row_t(std::max(m_rows - 1, 0)), lxw_col_t(m_headerColumns - 1)),
             0);
}

// ---------------------------------------------------------------------------------------------------

XlsxWorkbook::XlsxWorkbook(const QString &file)
    : m_fileName(file), m_target(platform::report::openSaveFile(file)), m_tempDir(workFileTemplate(QStringLiteral("planilha")))
{
    if (!m_tempDir.isValid())
        throw ReportError(platform::report::cannotCreateFileMessage(
            file, QStringLiteral("não foi possível criar uma pasta temporária (%1).").arg(m_tempDir.errorString())));
    // Kept in a member because the library holds on to the pointer in `options.tmpdir` and uses it
    // for its later temporary files; the bytes must live as long as the workbook.
    m_tempPath = QFile::encodeName(m_tempDir.path());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = m_tempPath.data();
    options.use_zip64 = LXW_TRUE;  // a year of date may pass 4 GB of XML before compression
    const QByteArray name = QFile::encodeName(m_tempDir.filePath(QStringLiteral("planilha.xlsx")));
    m_book = workbook_new_opt(name.constData(), &options);
    if (!m_book) fail(QStringLiteral("a biblioteca de planilhas não pôde começar a pasta de trabalho"));
    m_bold = workbook_add_format(m_book);
    format_set_bold(m_bold);
}

XlsxWorkbook::~XlsxWorkbook()
{
    // Still set only when save() did not get as far as closing the book. workbook_close() also
    // frees the library's structures, so it is needed even when the result is thrown away.
    if (m_book) {
        // Unfinished: the library writes what it has into the temporary folder, which goes with it.
        workbook_close(m_book);
    }
    if (m_target) m_target->cancelWriting();
}

void XlsxWorkbook::fail(const QString &reason) const
{
    throw ReportError(QStringLiteral("Não foi possível gravar a planilha \"%1\": %2")
                          .arg(QDir::toNativeSeparators(m_fileName), platform::portugueseReason(reason)));
}

XlsxSheet &XlsxWorkbook::sheet(const QString &name)
{
    // The library returns null for a name it refuses, such as a repeated one or one over 31
    // characters.
    lxw_worksheet *sheet = workbook_add_worksheet(m_book, name.toUtf8().constData());
    if (!sheet) fail(QStringLiteral("a folha \"%1\" não pôde ser criada").arg(name));
    // Each sheet is allocated on its own, so references handed out earlier stay valid when the
    // vector grows.
    m_sheets.push_back(std::unique_ptr<XlsxSheet>(new XlsxSheet(*this, sheet, name)));
    return *m_sheets.back();
}

lxw_format *XlsxWorkbook::numberFormat(const QString &format)
{
    if (format.isEmpty()) return nullptr;  // "General": whole numbers without separators, as the report
    // The first request for a format inserts a null entry, filled in below; later cells with the
    // same format share that one object. The workbook owns the formats, so they are not freed
    // here.
    lxw_format *&f = m_formats[format];
    if (!f) {
        f = workbook_add_format(m_book);
        format_set_num_format(f, xlsxNumberFormat(format).toUtf8().constData());
    }
    return f;
}

lxw_format *XlsxWorkbook::dateFormat(bool withTime)
{
    // The process's short date format ("dd/MM/yyyy") in a spreadsheet's letters ("dd/mm/yyyy").
    const QString format = platform::shortDateFormat().toLower() + (withTime ? QStringLiteral(" hh:mm:ss") : QString());
    // Dates share the cache with the number formats; the prefix keeps the two kinds of key apart.
    lxw_format *&f = m_formats[QStringLiteral("data:") + format];
    if (!f) {
        f = workbook_add_format(m_book);
        format_set_num_format(f, format.toUtf8().constData());
    }
    return f;
}

void XlsxWorkbook::save()
{
    // Done while m_book is still set: if a sheet throws here, the destructor closes the book.
    for (const auto &sheet : m_sheets) sheet->finish();
    // workbook_close() frees the book even when it fails, so the member is cleared first and the
    // destructor cannot close it a second time.
    lxw_workbook *book = std::exchange(m_book, nullptr);
    // Cleared so that a code left by some earlier call is not reported as the cause.
    errno = 0;
    const lxw_error error = workbook_close(book);
    // A disk that fills is the usual cause: then the system's words say it best.
    if (error != LXW_NO_ERROR)
        fail(errno != 0 ? platform::systemReason(errno) : QString::fromUtf8(lxw_strerror(error)));

    QFile made(m_tempDir.filePath(QStringLiteral("planilha.xlsx")));
    if (!made.open(QIODevice::ReadOnly)) fail(made.errorString());
    // A write that takes only part of a block is a failure too: on a disk that fills, Qt reports the
    // bytes the system took and no error.
    bool written = true;
    // Copied in blocks of 1 MiB, so the size of the workbook does not matter for memory.
    QByteArray bloco;
    while (written && !(bloco = made.read(1 << 20)).isEmpty()) written = m_target->write(bloco) == bloco.size();
    // An empty read ends the loop both at the end of the file and on a read error; this tells the
    // two apart.
    const bool copied = made.error() == QFileDevice::NoError && made.atEnd();
    // The tests stop at the first failure, so commit(), which puts the new file in place of the
    // old one, is reached only after a full copy and a successful flush.
    if (!copied || !written || m_target->error() != QFileDevice::NoError || !m_target->flush() || !m_target->commit()) {
        // A short write on a full disk keeps no reason in Qt: the system's words are asked for.
        const QString reason = copied ? platform::report::writeFailureReason(*m_target) : made.errorString();
        // The reason is taken before this, while the target still exists. Releasing the target
        // leaves the destructor nothing to cancel.
        m_target->cancelWriting();
        m_target.reset();
        fail(reason);
    }
    m_target.reset();
}

}  // namespace platform::report
