// Which environments choose a locale for the process, and the default a process without one gets.
#include "platform/ProcessLocale.h"

#include <QLocale>
#include <QtTest>

class tst_ProcessLocale : public QObject {
    Q_OBJECT
private slots:
    void environmentChoosesLocale_data()
    {
        QTest::addColumn<QStringList>("variables");  // NAME=value
        QTest::addColumn<bool>("chooses");
        QTest::newRow("nothing set") << QStringList{} << false;
        QTest::newRow("LANG=C") << QStringList{"LANG=C"} << false;
        QTest::newRow("LANG=C.UTF-8") << QStringList{"LANG=C.UTF-8"} << false;
        QTest::newRow("LANG=C.utf8") << QStringList{"LANG=C.utf8"} << false;
        QTest::newRow("LANG=POSIX") << QStringList{"LANG=POSIX"} << false;
        // Differs from the first row: the variable exists with an empty value, and that must count
        // the same as not being set.
        QTest::newRow("empty LANG") << QStringList{"LANG="} << false;
        QTest::newRow("LANG=pt_BR.UTF-8") << QStringList{"LANG=pt_BR.UTF-8"} << true;
        QTest::newRow("LANG=en_US.UTF-8") << QStringList{"LANG=en_US.UTF-8"} << true;
        QTest::newRow("LANG=pt_PT@euro") << QStringList{"LANG=pt_PT@euro"} << true;
        // One category is enough: LC_NUMERIC names a real locale, although LANG is C.
        QTest::newRow("only the numbers") << QStringList{"LANG=C", "LC_NUMERIC=de_DE.UTF-8"} << true;
        QTest::newRow("only the dates") << QStringList{"LC_TIME=en_GB.UTF-8"} << true;
        // LC_ALL decides in both directions: C in it cancels a real LANG, and a real locale in it,
        // in the next row, outweighs LANG=C.
        QTest::newRow("LC_ALL=C over LANG") << QStringList{"LC_ALL=C", "LANG=pt_BR.UTF-8"} << false;
        QTest::newRow("LC_ALL over LANG=C") << QStringList{"LC_ALL=en_US.UTF-8", "LANG=C"} << true;
        QTest::newRow("LC_CTYPE alone") << QStringList{"LC_CTYPE=pt_BR.UTF-8"} << false;  // no text is formatted by it
    }
    void environmentChoosesLocale()
    {
        QFETCH(QStringList, variables);
        QFETCH(bool, chooses);
        QProcessEnvironment environment;
        // Splits at the first equals sign only: the name is section 0, the value is all that
        // follows, so "LANG=" gives an empty value. The environment starts out empty, so the
        // variables of the machine running the test play no part.
        for (const QString &v : variables) environment.insert(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1));
        QCOMPARE(platform::environmentChoosesLocale(environment), chooses);
    }

    // A default the host program set is kept; the library only fills in where nobody chose.
    void hostsDefaultIsKept()
    {
        const QLocale german(QLocale::German, QLocale::Germany);
        QLocale::setDefault(german);
        platform::applyProcessLocale();
        // A default-constructed QLocale is a copy of the current default, so this reads what
        // applyProcessLocale() left in place.
        QCOMPARE(QLocale(), german);
        // The default locale belongs to the whole process, so the German one must not outlast this
        // test.
        QLocale::setDefault(QLocale::system());
    }
};

QTEST_GUILESS_MAIN(tst_ProcessLocale)
#include "tst_process_locale.moc"
