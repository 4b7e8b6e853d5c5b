// Inputs that once broke a reader, kept from fuzzing (regressions/<target>/): each must now be read
// or refused cleanly. And the limits those inputs led to, stated.
#include "FuzzTargets.h"

#include "platform/db/DbTypes.h"
#include "platform/db/embedded/OracleRewriter.h"

#include <QDir>
#include <QtTest>

using namespace platform::db::embedded;

namespace {
// nested(2) gives "((1))": depth counts the pairs around the 1.
QString nested(int depth) { return QString(depth, QLatin1Char('(')) + QLatin1Char('1') + QString(depth, QLatin1Char(')')); }
}  // namespace

class TestHostileInput : public QObject {
    Q_OBJECT
private slots:
    void keptInputs_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("target");
        const QList<fuzz::Target> targets = fuzz::targets();
        // A row stores the target's index, since an int fits a test column as it is. keptInputs
        // calls targets() again and relies on the same order. A target with no kept files adds no
        // rows.
        for (int t = 0; t < targets.size(); ++t) {
            const QDir folder(QStringLiteral(R20_FUZZ_REGRESSIONS "/") + QLatin1String(targets[t].name));
            for (const QString &name : folder.entryList(QDir::Files, QDir::Name))
                QTest::addRow("%s/%s", targets[t].name, qPrintable(name)) << folder.filePath(name) << t;
        }
    }
    void keptInputs()
    {
        QFETCH(QString, path);
        QFETCH(int, target);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // An entry returns 0 for input it reads and for input it refuses. A broken rule aborts the
        // whole test program, so it shows as a crash and not as a failed comparison.
        QCOMPARE(fuzz::targets().at(target).entry(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                                  std::size_t(bytes.size())),
                 0);
    }

    // The rewriter descends once per level of parentheses or CASE: past 100 levels the statement is
    // refused with its own message instead of exhausting the stack.
    void nestingDepth_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("accepted");
        // The first two rows sit on either side of the limit, and the 7,000 shows that far deeper
        // input is refused in the same way.
        QTest::newRow("100 parentheses") << QStringLiteral("SELECT %1 FROM DUAL").arg(nested(100)) << true;
        QTest::newRow("101 parentheses") << QStringLiteral("SELECT %1 FROM DUAL").arg(nested(101)) << false;
        QTest::newRow("7,000 parentheses") << QStringLiteral("SELECT %1 FROM DUAL").arg(nested(7000)) << false;
        // Calls count by their parentheses: two levels would read "NVL(NVL(1, 2), 2)".
        QTest::newRow("100 calls") << QStringLiteral("SELECT %1 FROM DUAL").arg(QStringLiteral("NVL(").repeated(100) + QLatin1Char('1') +
                                                                              QStringLiteral(", 2)").repeated(100))
                                   << true;
        // Here the depth comes from CASE alone, with no parentheses at all. Two levels would read
        // "CASE WHEN 1 = 1 THEN CASE WHEN 1 = 1 THEN 1 END END".
        QTest::newRow("3,000 CASE") << QStringLiteral("SELECT %1 1 %2 FROM DUAL")
                                           .arg(QStringLiteral("CASE WHEN 1 = 1 THEN ").repeated(3000), QStringLiteral(" END").repeated(3000))
                                    << false;
    }
    void nestingDepth()
    {
        QFETCH(QString, sql);
        QFETCH(bool, accepted);
        try {
            // An empty context will do, because these statements name no user or routine.
            const RewrittenCommand command = rewriteOracleSql(sql, RewriteContext{});
            // Reached only when nothing was thrown, so a row that expects a refusal fails here.
            QVERIFY2(accepted, "a statement nested that deep must be refused");
            QCOMPARE(command.statements.size(), 1);
        } catch (const platform::db::DbError &e) {
            QVERIFY2(!accepted, qPrintable(e.message()));
            // Comparing the full message keeps a DbError with another cause, such as a syntax
            // error, from passing as the depth limit.
            QCOMPARE(e.message(), QStringLiteral("O comando SQL tem mais de 100 níveis de parênteses ou CASE aninhados; "
                                                 "o banco de dados embutido não o executa."));
        }
    }
};

// Needs no display: the readers work without widgets.
QTEST_GUILESS_MAIN(TestHostileInput)
#include "tst_hostile_input.moc"
