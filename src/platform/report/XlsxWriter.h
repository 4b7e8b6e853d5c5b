#pragma once
// A workbook file (.xlsx) written with libxlsxwriter in its constant-memory mode: each sheet's rows go
// to a temporary file as they are written, so a month of date costs no more memory than a day. Rows
// of a sheet are written top to bottom (a row above the last one written is refused).
//
// Cells are typed: numbers with a number format in the report's notation ("#,0;-#,0"), dates with
// the short date format, texts as they stand, sums as formulas with their values. A sheet with a
// header row gets it bold and frozen, with filters over its columns; every column is made as wide as
// its widest text.
//
// The workbook is made in a temporary folder and copied into the file only when complete, under a
// temporary name renamed at the end (QSaveFile): a failure leaves no file and an older file as it was.
// Rows and columns count from 0.
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace platform::report {

class XlsxWorkbook;

class XlsxSheet {
public:
    QString name() const { return m_name; }
    int rowCount() const { return m_rows; }  // rows written, the header included

    // Row 0: the column titles.
    void header(const QStringList &titles);
    void text(int row, int column, const QString &text);
    // `format` in the report's notation; empty: as a plain number.
    void number(int row, int column, double value, const QString &format);
    void date(int row, int column, const QDateTime &value);  // with the time when it is not midnight
    // A field's value as the report prints it: a number (or a text that reads as one, when there is a
    // format) as a number, a date as a date, any other value as its text; null leaves the cell empty.
    void value(int row, int column, const QVariant &value, const QString &format);
    // =SUM(<source>!<column><first>:<column><last>) with its value, in the number format.
    void sum(int row, int column, const XlsxSheet &source, int sourceColumn, int first, int last, double value,
              const QString &format);

private:
    friend class XlsxWorkbook;
    XlsxSheet(XlsxWorkbook &file, lxw_worksheet *sheet, const QString &name);
    void mark(int row, int column, int width);
    void check(int error, int row) const;
    void finish();

    XlsxWorkbook &m_workbook;
    lxw_worksheet *m_sheet;
    QString m_name;
    QList<int> m_widths;  // widest text of each column, in characters
    int m_headerColumns = 0;
    int m_rows = 0;
};

class XlsxWorkbook {
public:
    // Checks that `file` can be written (ReportError otherwise: a folder that does not exist, ...)
    // and starts the workbook.
    explicit XlsxWorkbook(const QString &file);
    ~XlsxWorkbook();  // without save(): nothing is left, neither the file nor a temporary one

    XlsxSheet &sheet(const QString &name);  // a new sheet, after the others
    // Finishes the workbook and puts it in place. Throws ReportError.
    void save();

private:
    friend class XlsxSheet;
    lxw_format *numberFormat(const QString &format);
    lxw_format *dateFormat(bool withTime);
    [[noreturn]] void fail(const QString &reason) const;

    QString m_fileName;
    std::unique_ptr<QSaveFile> m_target;
    QTemporaryDir m_tempDir;
    QByteArray m_tempPath;
    lxw_workbook *m_book = nullptr;
    lxw_format *m_bold = nullptr;
    QHash<QString, lxw_format *> m_formats;
    std::vector<std::unique_ptr<XlsxSheet>> m_sheets;
};

// A field's value as the report reads a number in it: a number, or a text that reads as one.
bool readNumber(const QVariant &value, double &number);

// A number format of the report ("#,0;-#,0", "#,0.000;-#,0.000") as a spreadsheet writes it.
QString xlsxNumberFormat(const QString &reportFormat);

}  // namespace platform::report
