// Reading the connection text that the host hands to DBSyncXE.
#include "platform/db/ConnectionText.h"

#include <QtTest>

// Checks how a block of NAME=value lines is split and searched. Each table row goes through
// connectionTextLines and then connectionTextValue, and the value that comes back is compared as
// it is, blanks included. A last case puts one very long line in front of the wanted one.
class TestConnectionText : public QObject {
    Q_OBJECT
private slots:
    void reading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "SERVER NAME=ORCL\r\nUSER NAME=zelta" << "USER NAME" << "zelta";
        QTest::newRow("key in lower case") << "server name=ORCL" << "SERVER NAME" << "ORCL";
        QTest::newRow("first line wins") << "USER NAME=a\r\nUSER NAME=b" << "USER NAME" << "a";
        // The first = ends the name, so a password may itself contain =: here the name is PASSWORD
        // and the value a=b=c.
        QTest::newRow("value with =") << "PASSWORD=a=b=c" << "PASSWORD" << "a=b=c";
        QTest::newRow("LF only") << "SERVER NAME=X\nPASSWORD=p\n" << "PASSWORD" << "p";
        QTest::newRow("CR only") << "SERVER NAME=X\rPASSWORD=p" << "PASSWORD" << "p";
        QTest::newRow("value untrimmed") << "PASSWORD= p " << "PASSWORD" << " p ";
        QTest::newRow("blank before = does not match") << "PASSWORD =p" << "PASSWORD" << "";
        QTest::newRow("absent") << "SERVER NAME=X" << "DEFAULT COMPANY" << "";
        // Gives the same result as an absent name: QCOMPARE takes a null and an empty QString as
        // equal.
        QTest::newRow("empty value") << "DEFAULT COMPANY=" << "DEFAULT COMPANY" << "";
        QTest::newRow("no = anywhere") << "just some text\nmore" << "SERVER NAME" << "";
        QTest::newRow("empty text") << "" << "SERVER NAME" << "";
        QTest::newRow("name is a prefix") << "PASSWORDS=x\nPASSWORD=y" << "PASSWORD" << "y";
    }
    void reading()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QCOMPARE(platform::db::connectionTextValue(platform::db::connectionTextLines(text), key), value);
    }

    void hugeTextIsReadWithoutTrouble()
    {
        // 1,048,576 characters with no = in them, so the search has to pass over this line to
        // reach USER NAME.
        QString text = QString(1024 * 1024, QLatin1Char('x'));
        text += QStringLiteral("\nUSER NAME=u");
        QCOMPARE(platform::db::connectionTextValue(platform::db::connectionTextLines(text), QStringLiteral("USER NAME")), QStringLiteral("u"));
    }
};

QTEST_GUILESS_MAIN(TestConnectionText)
#include "tst_connection_text.moc"
