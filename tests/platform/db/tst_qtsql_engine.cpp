// The engine over Qt's SQL drivers, run on the recording Oracle stand-in: a statement prepared once
// runs again with new values, after an error too; a batch is one execution with arrays; the prepared
// statements go before their connection; an Oracle session fetches in bulk; dates are wall-clock
// readings both ways. And the engines' default batch: one execution per row.
#include "RecordingDriver.h"
#include "platform/db/Connection.h"
#include "support/ScopedTimeZone.h"

#include <QtTest>

using namespace platform::db;

namespace {

QStringList g_warnings;

void keepWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg || type == QtCriticalMsg) g_warnings << message;
}

// An engine that only records what it is asked to run.
class ListEngine : public Engine {
public:
    QList<ParamList> runs;
    ResultSet execute(const QString &, const ParamList &params) override
    {
        if (params.value(0).value == QVariant(QStringLiteral("falha"))) throw DbError(QStringLiteral("ORA-00001"));
        runs << params;
        return ResultSet{{}, {}, 1};
    }
    void close() override {}
};

}  // namespace

class TestQtSqlEngine : public QObject {
    Q_OBJECT
    Connection connection;

private slots:
    void initTestCase()
    {
        testsupport::recording::install();
        connection.open();
    }
    void cleanupTestCase()
    {
        connection.close();
        testsupport::recording::uninstall();
    }
    void init()
    {
        testsupport::recording::clear();
        testsupport::recording::setResponder({});
    }

    void statementRunsAgainWithNewValues()
    {
        const QString sql = QStringLiteral("SELECT DESCRICAO FROM ZELTA_VEN.PRODUTO WHERE CODIGO_PRODUTO = :codigo");
        testsupport::recording::setResponder([](const testsupport::recording::Statement &s) {
            testsupport::recording::Answer a;
            if (s.binds.value(QStringLiteral(":codigo")).toDouble() == 2.0) a.error = QStringLiteral("ORA-01722: invalid number");
            a.columns = {QStringLiteral("DESCRICAO")};
            a.rows = {{s.binds.value(QStringLiteral(":codigo")).toString()}};
            return a;
        });
        for (const double codigo : {1.0, 2.0, 3.0}) {
            try {
                const ResultSet r = connection.execute(sql, {{QStringLiteral("CODIGO"), codigo, ParamType::Float}});
                QCOMPARE(r.rows.value(0).value(0).toDouble(), codigo);
            } catch (const DbError &e) {
                QCOMPARE(codigo, 2.0);
                QCOMPARE(e.message(), QStringLiteral("ORA-01722: invalid number"));
            }
        }
        QCOMPARE(testsupport::recording::statementTexts(), QStringList(3, sql));
        QCOMPARE(testsupport::recording::statements().last().binds.value(QStringLiteral(":codigo")), QVariant(3.0));
    }

    // An Oracle session asks the client to fetch rows in bulk: a thousand rows or 4 MB a round trip.
    void oracleSessionFetchesInBulk()
    {
        Connection oracle;  // driver id "Ora", the default
        oracle.open();
        const QStringList options = testsupport::recording::connectOptions().split(QLatin1Char(';'));
        oracle.close();
        QCOMPARE(options, (QStringList{QStringLiteral("OCI_ATTR_PREFETCH_ROWS=1000"),
                                       QStringLiteral("OCI_ATTR_PREFETCH_MEMORY=4194304")}));
    }

    // The driver builds a DATE as a local date-time, invalid where the local clock skipped it: what the
    // engine hands on is the reading itself, 00:00 on that day, and a date bound goes back as its reading.
    void datesAreTheirReadings()
    {
        const testsupport::ScopedTimeZone saoPaulo("America/Sao_Paulo");
        const QDate skipped(2018, 11, 4);
        QVERIFY(!QDateTime(skipped, QTime(0, 0)).isValid());
        testsupport::recording::setResponder([&](const testsupport::recording::Statement &s) {
            testsupport::recording::Answer a;
            a.columns = {QStringLiteral("DATA_ABATE"), QStringLiteral("DATA_PRODUCAO"), QStringLiteral("DIA")};
            a.rows = {{QDateTime(skipped, QTime(0, 0)), QDateTime(skipped, QTime(10, 0)), QDate(skipped)}};
            a.columns << QStringLiteral("ECO");
            a.rows[0] << s.binds.value(QStringLiteral(":dia"));
            return a;
        });
        const ResultSet r = connection.execute(QStringLiteral("SELECT DATA_ABATE, DATA_PRODUCAO, DIA, :dia FROM DUAL"),
                                               {{QStringLiteral("dia"), QDate(skipped), ParamType::DateTime}});
        for (const auto &[column, time] : {std::pair{0, QTime(0, 0)}, {1, QTime(10, 0)}, {2, QTime(0, 0)}, {3, QTime(0, 0)}}) {
            const QDateTime read = r.rows.value(0).value(column).toDateTime();
            QVERIFY2(read.isValid(), qPrintable(QString::number(column)));
            QCOMPARE(read.date(), skipped);
            QCOMPARE(read.time(), time);
        }
    }

    // More texts than the engine keeps prepared: each still runs with its own values.
    void manyStatements()
    {
        for (int round = 0; round < 2; ++round)
            for (int k = 0; k < 40; ++k)
                connection.execute(QStringLiteral("DELETE ZELTA.CLAUSULA_IN WHERE CHAVE = :c%1").arg(k),
                                   {{QStringLiteral("c%1").arg(k), k + round, ParamType::Integer}});
        const auto all = testsupport::recording::statements();
        QCOMPARE(all.size(), 80);
        QCOMPARE(all[45].sql, QStringLiteral("DELETE ZELTA.CLAUSULA_IN WHERE CHAVE = :c5"));
        QCOMPARE(all[45].binds.value(QStringLiteral(":c5")), QVariant(6LL));
    }

    void batchIsOneExecutionWithArrays()
    {
        const QString sql = QStringLiteral("INSERT INTO ZELTA.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( :CHAVE , :DADOS )");
        connection.executeBatch(sql, {{QStringLiteral("CHAVE"), QVariantList{1, 1, 1}, ParamType::Integer},
                                      {QStringLiteral("DADOS"), QVariantList{10, QVariant(), 12.5}, ParamType::Float}});
        QCOMPARE(testsupport::recording::statements().size(), 1);
        const testsupport::recording::Statement s = testsupport::recording::statements().first();
        QCOMPARE(s.sql, sql);
        QVERIFY(s.batch);
        QCOMPARE(s.binds.value(QStringLiteral(":CHAVE")).toList(), (QVariantList{1LL, 1LL, 1LL}));
        const QVariantList dados = s.binds.value(QStringLiteral(":DADOS")).toList();
        QCOMPARE(dados.size(), 3);
        QCOMPARE(dados[0], QVariant(10.0));
        QVERIFY(dados[1].isNull());
        QCOMPARE(dados[1].typeId(), QMetaType::Double);  // a typed null, as Oracle binds it
        QCOMPARE(dados[2], QVariant(12.5));
        // The same statement then runs row by row again.
        connection.execute(sql, {{QStringLiteral("CHAVE"), 2}, {QStringLiteral("DADOS"), 3.0}});
        QCOMPARE(testsupport::recording::statements().last().binds.value(QStringLiteral(":DADOS")), QVariant(3.0));
        QVERIFY(!testsupport::recording::statements().last().batch);
    }

    void closingDropsThePreparedStatements()
    {
        Connection other;
        other.open();
        other.execute(QStringLiteral("SELECT 1 FROM DUAL WHERE 1 = :um"), {{QStringLiteral("um"), 1}});
        const int orphans = testsupport::recording::statementsOutlivingTheirConnection();
        g_warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(keepWarnings);
        other.close();
        qInstallMessageHandler(previous);
        QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(QLatin1Char('\n'))));
        QCOMPARE(testsupport::recording::statementsOutlivingTheirConnection(), orphans);
    }

    void defaultBatchRunsEachRow()
    {
        ListEngine engine;
        const ParamList params = {{QStringLiteral("a"), QVariantList{QStringLiteral("x"), QStringLiteral("y")}, ParamType::String},
                                  {QStringLiteral("b"), QVariantList{1, 2}, ParamType::Integer}};
        QCOMPARE(engine.executeBatch(QStringLiteral("INSERT ..."), params), 2);
        QCOMPARE(engine.runs.size(), 2);
        QCOMPARE(engine.runs[1][0].value, QVariant(QStringLiteral("y")));
        QCOMPARE(engine.runs[1][1].value, QVariant(2));
        QCOMPARE(engine.runs[1][1].type, ParamType::Integer);
        QVERIFY_THROWS_EXCEPTION(DbError, engine.executeBatch(QStringLiteral("INSERT ..."),
                                                              {{QStringLiteral("a"), QVariantList{1, 2}},
                                                               {QStringLiteral("b"), QVariantList{1}}}));
        QVERIFY_THROWS_EXCEPTION(DbError, engine.executeBatch(QStringLiteral("INSERT ..."), {{QStringLiteral("a"), 1}}));
        engine.runs.clear();
        QVERIFY_THROWS_EXCEPTION(DbError, engine.executeBatch(QStringLiteral("INSERT ..."),
                                                              {{QStringLiteral("a"), QVariantList{QStringLiteral("ok"),
                                                                                                  QStringLiteral("falha"),
                                                                                                  QStringLiteral("nunca")}}}));
        QCOMPARE(engine.runs.size(), 1);  // stops at the failing row
    }
};

QTEST_GUILESS_MAIN(TestQtSqlEngine)
#include "tst_qtsql_engine.moc"
