// The company logo as the ERP stores it (a Windows bitmap): whole bitmaps load; a cut one gives no
// logo at all rather than half a picture. Through the recording Oracle stand-in.
#include "RecordingDriver.h"
#include "RecordingSession.h"
#include "session/DatabaseRoutines.h"
#include "session/U_Global_Library.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

namespace {
// Encodes a 40 by 20 red picture with a blue line along row 10. Two colours fit an 8-bit palette,
// so red should come back exactly in each format.
QByteArray bitmap(QImage::Format format)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    for (int x = 0; x < 40; ++x) image.setPixelColor(x, 10, Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(format).save(&buffer, "BMP");
    return bytes;
}

// Writes the lowest byte first, the order BMP headers use: 2454 (hex 996) becomes 96 09 00 00. The
// four bytes from at must already exist in the array.
void setLittleEndian32(QByteArray &bytes, int at, quint32 value)
{
    for (int i = 0; i < 4; ++i) bytes[at + i] = char(value >> (8 * i));
}
}  // namespace

class TestCompanyLogo : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        testsupport::recording::openSession();
    }
    void cleanupTestCase()
    {
        testsupport::recording::closeSession();
    }

    void onlyWholeBitmaps_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("loaded");
        for (const auto &[name, format] : {std::pair{"24-bit", QImage::Format_RGB888}, std::pair{"8-bit", QImage::Format_Indexed8},
                                           std::pair{"32-bit", QImage::Format_ARGB32}}) {
            const QByteArray whole = bitmap(format);
            QTest::addRow("%s whole", name) << whole << true;
            QTest::addRow("%s cut in half", name) << whole.left(whole.size() / 2) << false;
            QTest::addRow("%s one byte short", name) << whole.chopped(1) << false;
            // 54 bytes are the 14-byte file header plus the 40-byte info header, so the dimensions
            // are readable but no pixel follows.
            QTest::addRow("%s header only", name) << whole.left(54) << false;
            QByteArray noFileSize = whole;  // some writers leave the file size 0
            // Bytes 2 to 5 hold the file size. With 0 there, a cut can show only against the other
            // header fields, which the row with 40 bytes missing tests.
            setLittleEndian32(noFileSize, 2, 0);
            QTest::addRow("%s without file size", name) << noFileSize << true;
            QTest::addRow("%s without file size, cut", name) << noFileSize.left(whole.size() - 40) << false;
        }
        QTest::newRow("two bytes") << QByteArray("BM") << false;
    }
    void onlyWholeBitmaps()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, loaded);
        // The responder holds bytes by reference, so it can serve the logo only while this method
        // runs; each data row installs its own before asking. Other statements get an empty
        // answer.
        testsupport::recording::setResponder([&](const testsupport::recording::Statement &s) {
            return s.sql.startsWith(QLatin1String("SELECT LOGOTIPO"))
                       ? testsupport::recording::Answer{{QStringLiteral("LOGOTIPO")}, {{QVariant(bytes)}}, {}}
                       : testsupport::recording::Answer{};
        });
        const QImage logo = GetLogotipoEmpresa();
        QCOMPARE(!logo.isNull(), loaded);
        if (loaded) {
            QCOMPARE(logo.size(), QSize(40, 20));
            // The bottom right corner lies off the blue line, so it must be the plain fill colour.
            QCOMPARE(logo.pixelColor(39, 19), QColor(200, 30, 30));
        }
    }
};

QTEST_MAIN(TestCompanyLogo)
#include "tst_company_logo.moc"
