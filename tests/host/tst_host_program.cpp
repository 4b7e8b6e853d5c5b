// The host program r20-host driving libr20.so as the ERP host does, against a sample embedded ERP:
// what a user of the host sees on success and on every kind of bad connection text.
#include "erp/sample/SampleErp.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString kRolePassword = QStringLiteral("ZR90Q6NP5A3LE1H3KL9GZ0QO8QH0T");
const QString kPassword = QStringLiteral("Desossa#Açougue24");  // not ASCII: the text's encoding matters

// What one run of r20-host left behind. The defaults describe a failure, so a Run that host()
// returns before filling it in reads as a crash with exit code -1 and cannot pass for a success.
struct Run {
    int exitCode = -1;
    bool crashed = true;
    QString out, err;
};
}  // namespace

// Each run of r20-host is a process of its own. What the tests share is dir and erpFolder, filled
// by initTestCase, which QtTest calls before the other slots; a slot that changed the generated
// files would disturb those after it.
class TestHostProgram : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString erpFolder;

    QString connectionText(const QString &folder, const QString &password, const QString &rolePassword) const
    {
        // The three-argument arg() fills all places in one pass, so a folder or password that
        // itself contained %2 or %3 would stay as it is.
        return QStringLiteral("DRIVER=SQLite\r\nSERVER NAME=%1\r\nUSER NAME=R20DEMO\r\nPASSWORD=%2\r\n"
                              "ROLE PASSWORD=%3\r\nDEFAULT COMPANY=1\r\n")
            .arg(folder, password, rolePassword);
    }

    // Starts r20-host with --conn -, feeds it the connection text on standard input and waits for
    // it to end. The bytes are passed on as they come: the caller picks the encoding with toUtf8()
    // or toLatin1().
    Run host(const QByteArray &text, const QStringList &extra = {},
             const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(), bool noShow = true)
    {
        QProcess p;
        p.setProcessEnvironment(environment);
        p.setProgram(qEnvironmentVariable("R20_BUILD_DIR") + QStringLiteral("/bin/r20-host"));
        p.setArguments(QStringList{QStringLiteral("--conn"), QStringLiteral("-")}
                       + (noShow ? QStringList{QStringLiteral("--no-show")} : QStringList{}) + extra);
        p.start();
        p.write(text);
        // Sends end of file once the written bytes are through; a host reading its input to the
        // end would otherwise wait until the timeout.
        p.closeWriteChannel();
        Run run;
        // False after two minutes, and also when the program could not start. The Run then keeps
        // its defaults, with err empty, and the destructor of QProcess kills a child that still
        // runs.
        if (!p.waitForFinished(120000)) return run;
        run.crashed = p.exitStatus() != QProcess::NormalExit;
        run.exitCode = p.exitCode();
        run.out = QString::fromUtf8(p.readAllStandardOutput());
        run.err = QString::fromUtf8(p.readAllStandardError());
        return run;
    }

    // QVERIFY and QCOMPARE return from this function only, so after a failure here, which QtTest
    // has recorded, badInput still goes on to its own check.
    static void verifyCleanFailure(const Run &run)
    {
        QVERIFY2(!run.crashed, qPrintable(run.err));
        QCOMPARE(run.exitCode, 1);
        // An undefined-behaviour report does not by itself end the process unless the build asks
        // for it, so the exit code alone could hide one.
        QVERIFY2(!run.err.contains(QLatin1String("Sanitizer")) && !run.err.contains(QLatin1String("runtime error")),
                 qPrintable(run.err));
        QVERIFY(run.err.contains(QLatin1String("r20-host: DBSyncXE falhou: ")));
        // Neither password may be quoted back. In the row "wrong role password" the text holds X
        // followed by kRolePassword, so quoting that wrong password would be caught as well.
        QVERIFY(!run.err.contains(kPassword));
        QVERIFY(!run.err.contains(kRolePassword));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY2(QFileInfo::exists(qEnvironmentVariable("R20_BUILD_DIR") + QStringLiteral("/bin/r20-host")),
                 "r20-host not found: run through ctest, which sets R20_BUILD_DIR");
        erpFolder = dir.filePath(QStringLiteral("erp"));
        erp::sample::SampleOptions options;
        options.folder = erpFolder;
        options.login = erp::parseConnectionText(connectionText(erpFolder, kPassword, kRolePassword));
        // One day of a small plant, for the exports: orders of more than a thousand kilograms.
        options.days = 1;
        // exportFollowsTheLocale depends on this volume: a weight below 1000 has no thousands
        // separator, and neither of its patterns would match it.
        options.ordersPerDay = 2;
        options.lotsPerOrder = 150;
        options.weighingsPerOrder = 20;
        erp::sample::generateSampleErp(options);
        QFile filters(dir.filePath(QStringLiteral("dia.txt")));
        QVERIFY(filters.open(QIODevice::WriteOnly));
        // The quoted parts of the format are copied as they stand; unquoted, letters such as d and
        // M would be taken for parts of the date. A lastDay of 5 March 2024 gives
        // dtDataInicio=05/03/2024 and dtDataFim=05/03/2024 on two lines, a period of one day.
        filters.write(options.lastDay.toString(QStringLiteral("'dtDataInicio='dd/MM/yyyy'\ndtDataFim='dd/MM/yyyy'\n'")).toUtf8());
        // The same ERP with one schema file missing, and with it empty.
        for (const char *variant : {"erp-missing", "erp-empty"}) {
            QDir().mkpath(dir.filePath(QLatin1String(variant)));
            for (const QString &name : QDir(erpFolder).entryList({QStringLiteral("*.db")}, QDir::Files)) {
                const QString copy = dir.filePath(QStringLiteral("%1/%2").arg(QLatin1String(variant), name));
                // In erp-missing the file is left out; in erp-empty the next line creates it with
                // zero bytes, as opening for writing does. The other schema files are copied
                // unchanged into both folders.
                if (name == QLatin1String("ZELTA_PCP.db") && qstrcmp(variant, "erp-missing") == 0) continue;
                if (name == QLatin1String("ZELTA_PCP.db")) QVERIFY(QFile(copy).open(QIODevice::WriteOnly));
                else QVERIFY(QFile::copy(QDir(erpFolder).filePath(name), copy));
            }
        }
    }

    void connectsSelectsACompanyAndReleases()
    {
        const Run run = host(connectionText(erpFolder, kPassword, kRolePassword).toUtf8(), {QStringLiteral("--empresa"), QStringLiteral("2")});
        QVERIFY2(!run.crashed && run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(run.out, QStringLiteral("Conectado.\nEmpresa 2 selecionada.\nBiblioteca liberada.\n"));
    }

    void badInput_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        const QString folder = erpFolder;
        QTest::newRow("wrong password") << connectionText(folder, QStringLiteral("nope"), kRolePassword).toUtf8() << "ORA-01017";
        QTest::newRow("wrong role password") << connectionText(folder, kPassword, QStringLiteral("X") + kRolePassword).toUtf8() << "ORA-01979";
        QTest::newRow("missing schema folder") << connectionText(folder + QStringLiteral("/none"), kPassword, kRolePassword).toUtf8() << "";
        const QString missing = dir.filePath(QStringLiteral("erp-missing")), empty = dir.filePath(QStringLiteral("erp-empty"));
        QTest::newRow("schema file missing") << connectionText(missing, kPassword, kRolePassword).toUtf8()
                                              << QStringLiteral("Falta o arquivo de esquema \"%1/ZELTA_PCP.db\"").arg(missing);
        QTest::newRow("schema file empty") << connectionText(empty, kPassword, kRolePassword).toUtf8()
                                            << QStringLiteral("O arquivo de esquema \"%1/ZELTA_PCP.db\" está vazio").arg(empty);
        // This text and the two after it contain no DRIVER= entry. Without one the library
        // connects to Oracle, as the driverId Ora in tst_lifecycle.cpp shows, and the expected
        // message names QOCI, Qt's Oracle driver.
        QTest::newRow("empty text") << QByteArray() << "QOCI";
        QTest::newRow("no = on any line") << QByteArray("DRIVER SQLite\nSERVER NAME\n") << "QOCI";
        // Nine bytes, among them 0xFF and 0xFE, which never occur in UTF-8, and one =, so the
        // first line still splits into a name and a value.
        QTest::newRow("binary") << QByteArray("\x01\xff\xfe\x80=\x90\r\n\x7f", 9) << "QOCI";
        QTest::newRow("1 MB") << (QByteArray("DRIVER=SQLite\nSERVER NAME=") + QByteArray(1024 * 1024, 'a')) << "";
        QTest::newRow("unknown driver") << QByteArray("DRIVER=Sybase\n") << "Sybase";
    }
    void badInput()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        const Run run = host(text);
        verifyCleanFailure(run);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }

    // Input that cannot be what the user meant: refused with a short message naming the line or the
    // option, nothing written, and no window (the form is never shown in place of the export).
    void refusedInput_data()
    {
        QTest::addColumn<QByteArray>("filters");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const QString out = dir.filePath(QStringLiteral("recusa/r20.pdf"));
        const QByteArray day("dtDataInicio=05/03/2024\n");
        QTest::newRow("NUL byte in the filters") << day + QByteArray("\0dtDataFim=05/03/2024\n", 22)
                                                 << QStringList{QStringLiteral("--exportar"), out} << 2
                                                 << "(filtros) tem um byte nulo na linha 2";
        QTest::newRow("empty output") << day << QStringList{QStringLiteral("--exportar"), QString()} << 2
                                      << "--exportar precisa do nome de um arquivo.";
        QTest::newRow("blank output") << day << QStringList{QStringLiteral("--exportar"), QStringLiteral("  ")} << 2
                                      << "--exportar precisa do nome de um arquivo.";
        QTest::newRow("empty archive to convert") << day << QStringList{QStringLiteral("--converter"), QString(),
                                                                         QStringLiteral("--exportar"), out}
                                                  << 2 << "--converter precisa do nome de um arquivo.";
        // Status 1 here and in the next row, against 2 above: it is the content of a filter line
        // that is refused, not an option or a NUL byte.
        QTest::newRow("product with a fraction") << day + "edtProduto=2007,5\n" << QStringList{QStringLiteral("--exportar"), out}
                                                 << 1 << "Linha 2 dos filtros (\"edtProduto=2007,5\"): \"2007,5\" não é um número inteiro.";
        // The 12 characters of edtDestinos= plus 1 << 20 = 1,048,576 give the 1,048,588 in the
        // message. Quoting such a line would break the limit of 500 characters in refusedInput.
        QTest::newRow("line longer than any filter") << day + "edtDestinos=" + QByteArray(1 << 20, 'A')
                                                     << QStringList{QStringLiteral("--exportar"), out} << 1
                                                     << "Linha 2 dos filtros: tem 1048588 caracteres";
    }
    void refusedInput()
    {
        QFETCH(QByteArray, filters);
        QFETCH(QStringList, options);
        QFETCH(int, status);
        QFETCH(QString, message);
        QDir outDir(dir.filePath(QStringLiteral("recusa")));
        // Each row starts with an empty folder; removeRecursively() also returns true when there
        // is none yet. The filter file goes beside this folder, or the last check would find it
        // inside.
        QVERIFY(outDir.removeRecursively() && QDir().mkpath(outDir.path()));
        const QString filterFile = dir.filePath(QStringLiteral("recusa-filtros.txt"));
        QFile file(filterFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(filters);
        // The file object is still alive while the host runs, so the bytes must be flushed to disk
        // here for the host to read them.
        file.close();
        // Without --no-show: a refusal must not fall through to the form.
        const Run run = host(connectionText(erpFolder, kPassword, kRolePassword).toUtf8(),
                             options + QStringList{QStringLiteral("--filtros"), filterFile},
                             QProcessEnvironment::systemEnvironment(), false);
        // crashed is also true after the two-minute timeout, which is where a host that opened a
        // window and waited for a user would end.
        QVERIFY2(!run.crashed, "r20-host did not end");
        QVERIFY2(run.exitCode == status, qPrintable(QStringLiteral("%1: %2").arg(run.exitCode).arg(run.err.left(500))));
        QVERIFY2(run.err.contains(message), qPrintable(run.err.left(500)));
        QVERIFY2(run.err.size() < 500, qPrintable(run.err.left(500)));
        QCOMPARE(outDir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});
    }

    // The library's message through the export, exactly as the embedded ERP wrote it, whatever the
    // password: one that is a word or a letter of the message does not make the library cut it up.
    void passwordThatIsAWordOfTheMessage_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("rolePassword");
        QTest::addColumn<QString>("message");
        const QString logonDenied = QStringLiteral("ORA-01017: invalid username/password; logon denied");
        const QString roleRefused = QStringLiteral("ORA-01979: missing or invalid password for role 'ZELTA_USER'");
        // None of these is the account's password, so the logon is refused; the rows below keep
        // kPassword and get as far as the role.
        for (const char *word : {"password", "logon", "o"})
            QTest::addRow("account password %s", word) << QString::fromLatin1(word) << kRolePassword << logonDenied;
        for (const char *word : {"role", "ORA", "a"})
            QTest::addRow("role password %s", word) << kPassword << QString::fromLatin1(word) << roleRefused;
    }
    void passwordThatIsAWordOfTheMessage()
    {
        QFETCH(QString, password);
        QFETCH(QString, rolePassword);
        QFETCH(QString, message);
        const Run run = host(connectionText(erpFolder, password, rolePassword).toUtf8());
        QVERIFY2(!run.crashed && run.exitCode == 1, qPrintable(run.err));
        // Splitting first makes contains() compare whole lines: a message that was cut, masked or
        // given a suffix does not match, while other lines on standard error are allowed.
        QVERIFY2(run.err.split(QLatin1Char('\n')).contains(QStringLiteral("r20-host: DBSyncXE falhou: ") + message),
                 qPrintable(run.err));
    }

    // A host in a Latin-1 locale hands over Latin-1 bytes; the library reads them as such. The same
    // bytes in a UTF-8 locale are another password.
    void connectionTextInTheHostsEncoding_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("connects");
        // The ç of kPassword is the single byte E7 in Latin-1 but C3 A7 in UTF-8. Read as UTF-8, a
        // lone E7 before an o is malformed, so the second row presents a different password.
        QTest::newRow("Latin-1 locale") << "pt_BR.ISO-8859-1" << true;
        QTest::newRow("UTF-8 locale") << "C.UTF-8" << false;
    }
    void connectionTextInTheHostsEncoding()
    {
        QFETCH(QString, locale);
        QFETCH(bool, connects);
        const QString locales = dir.filePath(QStringLiteral("locales"));
        if (!QFileInfo::exists(locales + QStringLiteral("/pt_BR.ISO-8859-1"))) {
            QDir().mkpath(locales);
            // An output name with a slash makes localedef write to that folder instead of the
            // system's locale archive. execute() returns a negative value when the program cannot
            // be started, which leads to the skip as well.
            const int built = QProcess::execute(QStringLiteral("localedef"),
                                                {QStringLiteral("-i"), QStringLiteral("pt_BR"), QStringLiteral("-f"),
                                                 QStringLiteral("ISO-8859-1"), locales + QStringLiteral("/pt_BR.ISO-8859-1")});
            if (built != 0) QSKIP("localedef could not build a Latin-1 locale (Debian package locales)");
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // glibc looks for locales in LOCPATH, which is how the child finds the one just built.
        // LC_ALL outranks any LANG inherited from the caller.
        environment.insert(QStringLiteral("LOCPATH"), locales);
        environment.insert(QStringLiteral("LC_ALL"), locale);
        const QString text = connectionText(erpFolder, kPassword, kRolePassword);
        const Run run = host(text.toLatin1(), {}, environment);
        QVERIFY2(!run.crashed, qPrintable(run.err));
        QVERIFY2(run.exitCode == (connects ? 0 : 1), qPrintable(run.err));
        QCOMPARE(run.out.startsWith(QLatin1String("Conectado.")), connects);
        if (!connects) QVERIFY2(run.err.contains(QLatin1String("ORA-01017")), qPrintable(run.err));
    }

    // The connection itself succeeds with company 1 and only the later --empresa is refused.
    // verifyCleanFailure does not fit here because it requires the DBSyncXE prefix.
    void companyTheUserMayNotUseFails()
    {
        const Run run = host(connectionText(erpFolder, kPassword, kRolePassword).toUtf8(), {QStringLiteral("--empresa"), QStringLiteral("999")});
        QVERIFY(!run.crashed);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QLatin1String("SetEmpresa falhou")), qPrintable(run.err));
    }

    // The process's locale: none at all (as under cron, or env -i), only C or POSIX, or a chosen one.
    static QProcessEnvironment localeEnvironment(const QString &variable, const QString &value)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The LC_ variables outrank LANG, so one left over from the caller would defeat a row that
        // sets LANG. keys() returns a list of its own, which remove() does not disturb.
        for (const QString &name : environment.keys())
            if (name == QLatin1String("LANG") || name == QLatin1String("LANGUAGE") || name.startsWith(QLatin1String("LC_")))
                environment.remove(name);
        if (!variable.isEmpty()) environment.insert(variable, value);
        return environment;
    }

    // In brazilian, true stands for 1.234,567 and false for 1,234.567. C.UTF-8 and POSIX name no
    // language or country and so count as no choice.
    static void localeRows()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("brazilian");
        QTest::newRow("no locale") << QString() << QString() << true;
        QTest::newRow("C.UTF-8") << "LANG" << "C.UTF-8" << true;
        QTest::newRow("POSIX") << "LC_ALL" << "POSIX" << true;
        QTest::newRow("en_US") << "LANG" << "en_US.UTF-8" << false;
        QTest::newRow("pt_BR") << "LANG" << "pt_BR.UTF-8" << true;
    }

    // Numbers of the PDF as a Brazilian reader reads them when no locale was chosen; a chosen locale
    // is followed.
    void exportFollowsTheLocale_data() { localeRows(); }
    void exportFollowsTheLocale()
    {
        QFETCH(QString, variable);
        QFETCH(QString, value);
        QFETCH(bool, brazilian);
        const QString pdf = dir.filePath(QStringLiteral("dia-%1.pdf").arg(QTest::currentDataTag()));
        const Run run = host(connectionText(erpFolder, kPassword, kRolePassword).toUtf8(),
                             {QStringLiteral("--exportar"), pdf, QStringLiteral("--filtros"), dir.filePath(QStringLiteral("dia.txt"))},
                             localeEnvironment(variable, value));
        QVERIFY2(!run.crashed && run.exitCode == 0, qPrintable(run.err));
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(60000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        // Weights of a thousand kilograms or more, in each notation.
        const QRegularExpression pt(QStringLiteral("\\b\\d{1,3}(\\.\\d{3})+,\\d{3}\\b"));
        // Both patterns require a thousands group and exactly three decimals: 1.234,567 matches
        // only pt and 1,234.567 only en, while 234,567 matches neither.
        const QRegularExpression en(QStringLiteral("\\b\\d{1,3}(,\\d{3})+\\.\\d{3}\\b"));
        QVERIFY2(printed.contains(brazilian ? pt : en), qPrintable(printed));
        QVERIFY2(!printed.contains(brazilian ? en : pt), qPrintable(printed));
    }

    // The workbook holds numbers, not texts: it is the same file whatever the locale.
    void workbookIsTheSameInAnyLocale()
    {
        QStringList read;
        for (const QString &lang : {QString(), QStringLiteral("en_US.UTF-8")}) {
            const QString xlsx = dir.filePath(QStringLiteral("dia%1.xlsx").arg(lang));
            const Run run = host(connectionText(erpFolder, kPassword, kRolePassword).toUtf8(),
                                 {QStringLiteral("--exportar"), xlsx, QStringLiteral("--filtros"), dir.filePath(QStringLiteral("dia.txt"))},
                                 localeEnvironment(lang.isEmpty() ? QString() : QStringLiteral("LANG"), lang));
            QVERIFY2(!run.crashed && run.exitCode == 0, qPrintable(run.err));
            // Debian's interpreter, which has openpyxl (python3-openpyxl).
            QProcess reader;
            reader.start(QStringLiteral("/usr/bin/python3"),
                         {qEnvironmentVariable("R20_TEST_DATA") + QStringLiteral("/../reports/r20/ler_planilha.py"), xlsx});
            QVERIFY(reader.waitForFinished(60000));
            QVERIFY2(reader.exitCode() == 0, reader.readAllStandardError().constData());
            read << QString::fromUtf8(reader.readAllStandardOutput());
        }
        QCOMPARE(read.at(0), read.at(1));
        // Two empty readings would also be equal, so at least one weight must be there as a
        // numeric cell. Format codes in an xlsx file use the comma for groups whatever the
        // language.
        const QRegularExpression weight(QStringLiteral("\\{\"t\": \"n\", \"v\": [0-9.]+, \"fmt\": \"#,##0.000;-#,##0.000\"\\}"));
        QVERIFY2(read.at(0).contains(weight), qPrintable(read.at(0).left(2000)));
    }

    // Qt's own words of the help, in Portuguese like the rest of it.
    void helpInPortugueseWithoutLocale()
    {
        QProcess p;
        p.setProcessEnvironment(localeEnvironment({}, {}));
        p.start(qEnvironmentVariable("R20_BUILD_DIR") + QStringLiteral("/bin/r20-host"), {QStringLiteral("--help")});
        QVERIFY(p.waitForFinished(60000));
        const QString help = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(help.startsWith(QLatin1String("Uso: ")) && help.contains(QStringLiteral("Opções:")), qPrintable(help));
    }

    void helpSaysWhatItDoes()
    {
        QProcess p;
        // Runs in the caller's own locale, unlike the test above, so the words looked for are
        // names and options that translation leaves alone.
        p.start(qEnvironmentVariable("R20_BUILD_DIR") + QStringLiteral("/bin/r20-host"), {QStringLiteral("--help")});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QString help = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(help.section(QLatin1Char('\n'), 0, 0).contains(QLatin1String("r20-host")), qPrintable(help));
        for (const char *word : {"DBSyncXE", "SetEmpresa", "LibExit", "--modeless", "--conn", "--lib"})
            QVERIFY2(help.contains(QLatin1String(word)), word);
    }
};

// QCoreApplication is enough here, with no display: any window belongs to the r20-host process.
QTEST_GUILESS_MAIN(TestHostProgram)
#include "tst_host_program.moc"
