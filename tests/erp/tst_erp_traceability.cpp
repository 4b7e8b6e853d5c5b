// The printed traceability codes of the ERP's PKG_PARAMETROS.
#include "erp/TraceabilityCode.h"

#include <QTest>

// Table-driven checks of two functions: one builds a printed code from a SIF and a date, the other
// brings a stored code into that same printed form. QTest pairs each test with the slot of the
// same name plus `_data` and runs it once per row, so a new case needs only a new row.
class tst_ErpTraceability : public QObject {
    Q_OBJECT
private slots:
    void format_data();
    void format();
    void reformat_data();
    void reformat();
};

void tst_ErpTraceability::format_data()
{
    QTest::addColumn<qint64>("sif");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");
    // The date is printed as ddMMyy after the hyphen: 5 March 2024 gives 050324.
    QTest::newRow("four-digit SIF") << qint64(1234) << QDate(2024, 3, 5) << QStringLiteral("1234-050324");
    QTest::newRow("short SIF padded") << qint64(42) << QDate(2023, 12, 31) << QStringLiteral("0042-311223");
    // Four digits is a minimum width, so a longer SIF is not cut.
    QTest::newRow("five-digit SIF kept") << qint64(12345) << QDate(2024, 2, 29) << QStringLiteral("12345-290224");
    QTest::newRow("year of one digit padded") << qint64(1234) << QDate(2005, 1, 2) << QStringLiteral("1234-020105");
    // Without a positive SIF or a valid date the result is empty; QCOMPARE treats null and empty
    // QStrings as equal.
    QTest::newRow("no SIF") << qint64(0) << QDate(2024, 3, 5) << QString();
    QTest::newRow("negative SIF") << qint64(-7) << QDate(2024, 3, 5) << QString();
    QTest::newRow("no date") << qint64(1234) << QDate() << QString();
}

void tst_ErpTraceability::format()
{
    QFETCH(qint64, sif);
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    QCOMPARE(erp::formatTraceabilityCode(sif, date), expected);
}

void tst_ErpTraceability::reformat_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<qint64>("companySif");
    QTest::addColumn<QString>("expected");
    // The last six digits are the date and those before it the SIF; the company's 9999 must not
    // replace the 1234 already there.
    QTest::newRow("digits") << QStringLiteral("1234050324") << qint64(9999) << QStringLiteral("1234-050324");
    QTest::newRow("already printed") << QStringLiteral("1234-050324") << qint64(9999) << QStringLiteral("1234-050324");
    QTest::newRow("blanks around") << QStringLiteral("  1234050324 ") << qint64(0) << QStringLiteral("1234-050324");
    QTest::newRow("short SIF") << QStringLiteral("42311223") << qint64(0) << QStringLiteral("0042-311223");
    QTest::newRow("five-digit SIF") << QStringLiteral("12345290224") << qint64(0) << QStringLiteral("12345-290224");
    // Six digits leave no room for a SIF, so the company's is put in front.
    QTest::newRow("date only takes the company SIF") << QStringLiteral("050324") << qint64(2345)
                                                     << QStringLiteral("2345-050324");
    QTest::newRow("date only, company without SIF") << QStringLiteral("050324") << qint64(0) << QStringLiteral("050324");
    // Year 00 has to be read as 2000, because 1900 had no 29 February.
    QTest::newRow("leap day of a leap year") << QStringLiteral("1234290200") << qint64(0) << QStringLiteral("1234-290200");
    QTest::newRow("impossible date kept") << QStringLiteral("1234310224") << qint64(0) << QStringLiteral("1234310224");
    QTest::newRow("letters kept") << QStringLiteral("LOTE A-17") << qint64(1234) << QStringLiteral("LOTE A-17");
    QTest::newRow("too few digits kept") << QStringLiteral("12345") << qint64(1234) << QStringLiteral("12345");
    // The 20 digits before the date exceed the qint64 range, so the text must come back unchanged.
    QTest::newRow("overlong digits kept") << QStringLiteral("12345678901234567890050324") << qint64(0)
                                          << QStringLiteral("12345678901234567890050324");
    QTest::newRow("empty") << QString() << qint64(1234) << QString();
}

void tst_ErpTraceability::reformat()
{
    QFETCH(QString, stored);
    QFETCH(qint64, companySif);
    QFETCH(QString, expected);
    QCOMPARE(erp::reformatTraceabilityCode(stored, companySif), expected);
}

QTEST_GUILESS_MAIN(tst_ErpTraceability)
#include "tst_erp_traceability.moc"
