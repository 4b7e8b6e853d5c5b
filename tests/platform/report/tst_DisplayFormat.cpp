// Display formats of data texts and running sums, with the separators of the process locale.
#include "platform/report/DisplayFormat.h"

#include <QDateTime>
#include <QtTest>

using platform::report::formatNumber;
using platform::report::formatValue;

// Checks formatNumber() and formatValue() against tables of expected texts. QtTest runs each
// _data() slot first and then its partner once per row, so a new case needs only a new row. The
// locale is passed in on each call, which keeps the separators independent of the machine's
// settings.
class tst_DisplayFormat : public QObject {
    Q_OBJECT
private slots:
    void numbers_data();
    void numbers();
    void values_data();
    void values();
};

void tst_DisplayFormat::numbers_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    // In a pattern the comma asks for grouping and the point marks the decimals, whatever the
    // locale; the locale decides which characters are printed. The part after the semicolon serves
    // negative values and brings its own minus sign.
    const QString integer = "#,0;-#,0", weight = "#,0.000;-#,0.000";
    QTest::newRow("pt integer") << "pt_BR" << 1234567.0 << integer << "1.234.567";
    QTest::newRow("pt integer rounds") << "pt_BR" << 1234.5 << integer << "1.235";
    QTest::newRow("pt integer negative") << "pt_BR" << -1234.4 << integer << "-1.234";
    QTest::newRow("pt integer small") << "pt_BR" << 7.0 << integer << "7";
    QTest::newRow("pt integer zero") << "pt_BR" << 0.0 << integer << "0";
    QTest::newRow("pt integer three digits") << "pt_BR" << 999.0 << integer << "999";
    QTest::newRow("pt integer four digits") << "pt_BR" << 1000.0 << integer << "1.000";
    QTest::newRow("pt weight") << "pt_BR" << 1234.5 << weight << "1.234,500";
    QTest::newRow("pt weight negative") << "pt_BR" << -98765.4321 << weight << "-98.765,432";
    QTest::newRow("pt weight below one") << "pt_BR" << 0.25 << weight << "0,250";
    // Rounding to three decimals carries into the whole part: 0.9996 becomes 1.000.
    QTest::newRow("pt weight rounds up") << "pt_BR" << 0.9996 << weight << "1,000";
    // The sign follows the rounded value: -0.0001 is zero at three decimals, so no minus is
    // expected.
    QTest::newRow("pt negative zero") << "pt_BR" << -0.0001 << weight << "0,000";
    QTest::newRow("pt millions") << "pt_BR" << 12345678.9 << weight << "12.345.678,900";
    QTest::newRow("en weight") << "en_US" << 1234.5 << weight << "1,234.500";
    QTest::newRow("en integer") << "en_US" << -1234567.0 << integer << "-1,234,567";
    // With a single section, negative values use it too and get a minus in front.
    QTest::newRow("no negative section") << "pt_BR" << -5.5 << "0.0" << "-5,5";
    // A third section takes over for zero, here with plain letters.
    QTest::newRow("zero section") << "pt_BR" << 0.0 << "#,0;-#,0;zero" << "zero";
    QTest::newRow("optional decimals") << "pt_BR" << 2.5 << "0.##" << "2,5";
    QTest::newRow("literal text") << "pt_BR" << 3.0 << "0 kg" << "3 kg";
    QTest::newRow("no grouping") << "pt_BR" << 1234.0 << "0" << "1234";
}

void tst_DisplayFormat::numbers()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(formatNumber(value, format, QLocale(locale)), expected);
}

void tst_DisplayFormat::values_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("null") << QVariant() << "#,0;-#,0" << "";
    QTest::newRow("int plain") << QVariant(123456) << "" << "123456";
    QTest::newRow("double plain whole") << QVariant(100001.0) << "" << "100001";
    QTest::newRow("double plain fraction") << QVariant(2.5) << "" << "2,5";
    QTest::newRow("int formatted") << QVariant(123456) << "#,0;-#,0" << "123.456";
    // The value does not fit in 32 bits, so this row fails if it passes through an int on the way.
    QTest::newRow("long formatted") << QVariant(qlonglong(-9876543210)) << "#,0;-#,0" << "-9.876.543.210";
    QTest::newRow("text") << QVariant("TRASEIRO") << "" << "TRASEIRO";
    QTest::newRow("text with a format") << QVariant("abc") << "#,0.000;-#,0.000" << "abc";
    // Text that reads as a number is taken with a point as its decimal separator, then printed the
    // pt_BR way.
    QTest::newRow("numeric text with a format") << QVariant("1234.5") << "#,0.000;-#,0.000" << "1.234,500";
    // Midnight counts as a date without a time; the next row, at 14:05:07, expects both.
    QTest::newRow("date") << QVariant(QDateTime(QDate(2024, 3, 9), QTime(0, 0))) << "" << "09/03/2024";
    QTest::newRow("date and time") << QVariant(QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7))) << "" << "09/03/2024 14:05:07";
    QTest::newRow("date and time with a date pattern") << QVariant(QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7), Qt::UTC))
                                                       << "dd/MM/yyyy" << "09/03/2024";
    // A number pattern does not apply to a date, which prints as if no format were given.
    QTest::newRow("date with a number format") << QVariant(QDateTime(QDate(2024, 3, 9), QTime(0, 0))) << "#,0;-#,0" << "09/03/2024";
    QTest::newRow("bytes") << QVariant(QByteArray("\x89PNG")) << "" << "";
}

void tst_DisplayFormat::values()
{
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(formatValue(value, format, QLocale("pt_BR")), expected);
}

QTEST_MAIN(tst_DisplayFormat)
#include "tst_DisplayFormat.moc"
