// The six R20 queries as production sends them to Oracle: through the recording Oracle stand-in, each
// query's text arrives exactly as written in its file (so the Oracle grammar check parses what
// production runs), with its parameters bound the run's way: dates as whole days, switches as 0/1,
// line, product, order and grouping as numbers. A day is bound as its digits and every use of it in
// the text is TO_DATE(:NAME, 'YYYY-MM-DD'); the production date of the order's row, time of day
// included, likewise with 'YYYY-MM-DD HH24:MI:SS': Oracle compares DATE with DATE and its date indexes
// serve, where a QDate or QDateTime would reach it as a timestamp with time zone.
#include "R20TestRun.h"
#include "RecordingDriver.h"
#include "RecordingSession.h"
#include "reports/r20/R20Queries.h"
#include "session/U_Global_Library.h"

#include <QRegularExpression>
#include <QTest>

using r20::R20Query;

Q_DECLARE_METATYPE(R20Query)

namespace {

const QDate kDia(2024, 3, 5);
// The production date of the main data's row: lots produced at 10:00.
const QDateTime kProducao(kDia, QTime(10, 0), Qt::UTC);
const QDate kAbate = kDia.addDays(-1);

QString textOf(R20Query query)
{
    return r20::r20QuerySql(query).join(QLatin1Char('\n'));
}

r20::R20Filtros filters(bool agrupar)
{
    r20::R20Filtros f = filtrosSemTipoDePeca(kDia);
    f.linhaProducao = 5;
    f.filtrarDataAbate = true;
    f.traseiro = true;  // piece types 1 and 3
    f.dianteiro = true;
    f.destinos = QStringLiteral("MI");
    f.produto = 2001;
    f.quebraLoteEua = true;
    f.totalizarPorHabilitacao = agrupar;
    return f;
}

// The main query answers one row of order 10 on the report day; the collection of orders answers 10.
testsupport::recording::Answer answer(const testsupport::recording::Statement &statement)
{
    if (statement.sql == textOf(R20Query::Relatorio))
        return {{QStringLiteral("OP"), QStringLiteral("DATA_PRODUCAO")}, {{10.0, kProducao}}, {}};
    if (statement.sql.contains(QLatin1String("from zelta_pcp.lote_entrada l")))
        return {{QStringLiteral("ID_TABELA_PCP")}, {{10.0}}, {}};
    return {};
}

QVariant bound(const testsupport::recording::Statement &statement, const QString &name)
{
    for (auto it = statement.binds.begin(); it != statement.binds.end(); ++it) {
        if (it.key().compare(QLatin1Char(':') + name, Qt::CaseInsensitive) == 0) return it.value();
    }
    return QVariant(QMetaType(QMetaType::Void));
}

}  // namespace

class tst_R20QueriesOracle : public QObject {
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

    void textArrivesUnchanged_data();
    void textArrivesUnchanged();
    void commentsHoldNoQuoteNorQuestionMark_data();
    void commentsHoldNoQuoteNorQuestionMark();
};

void tst_R20QueriesOracle::textArrivesUnchanged_data()
{
    QTest::addColumn<R20Query>("query");
    QTest::addColumn<bool>("agrupar");
    QTest::addColumn<QVariantMap>("binds");
    const QVariantMap common = {{"ID_LINHA_PRODUCAO", 5.0}, {"CODIGO_PRODUTO", 2001.0}, {"FILTRAR_DATA_ABATE", 1},
                                {"DATA_ABATE_INICIAL", kAbate}, {"DATA_ABATE_FINAL", kAbate}};
    QVariantMap relatorio = common;
    relatorio.insert({{"DATA_INICIAL", kDia}, {"DATA_FINAL", kDia}, {"FILTRAR_DATA_PRODUCAO", 1},
                      {"FILTRAR_TIPO_PECA", 1}, {"FILTRAR_DESTINO", 1}, {"AGRUPA_LOTE_EUA", 1}});
    QVariantMap semSaidas = common;
    semSaidas.insert({{"DATA_INICIAL", kDia}, {"DATA_FINAL", kDia}});
    const auto entries = [&](double agrupar, bool oneOrder) {
        QVariantMap binds = common;
        binds.insert({{"AGRUPAR_HABILITACAO", agrupar}, {"FILTRAR_DESTINO", 1}, {"DATA_PRODUCAO", kProducao}});
        if (oneOrder) binds.insert("ID_TABELA_PCP", 10.0);
        return binds;
    };
    QTest::newRow("Q_Relatorio") << R20Query::Relatorio << false << relatorio;
    QTest::newRow("Q_EntradasSemSaidas") << R20Query::EntradasSemSaidas << false << semSaidas;
    QTest::newRow("Q_RelEntradas") << R20Query::RelEntradas << false << entries(0, true);
    QTest::newRow("Q_RelEntrTotalPorHabilit") << R20Query::RelEntrTotalPorHabilit << true << entries(1, true);
    QTest::newRow("Q_EntradasNomenclatura") << R20Query::EntradasNomenclatura << false << entries(0, false);
    QTest::newRow("Q_EntradasNomenclaturaHabilit") << R20Query::EntradasNomenclaturaHabilit << true << entries(1, false);
}

void tst_R20QueriesOracle::textArrivesUnchanged()
{
    QFETCH(R20Query, query);
    QFETCH(bool, agrupar);
    QFETCH(QVariantMap, binds);
    testsupport::recording::clear();
    testsupport::recording::setResponder(answer);
    r20::TR20Run run;
    run.prepara(filters(agrupar));  // the entries of its one order, once
    testsupport::recording::setResponder({});

    const QString text = textOf(query);
    QVERIFY(!text.isEmpty());
    QList<testsupport::recording::Statement> sent;
    for (const auto &statement : testsupport::recording::statements()) {
        if (statement.sql == text) sent << statement;
    }
    QCOMPARE(sent.size(), 1);
    const testsupport::recording::Statement &statement = sent.first();
    QCOMPARE(statement.binds.size(), binds.size());
    for (auto it = binds.begin(); it != binds.end(); ++it) {
        const QVariant value = bound(statement, it.key());
        QVERIFY2(value.isValid(), qPrintable(it.key()));
        switch (it.value().typeId()) {
        case QMetaType::Int:  // a switch: a whole number
            QVERIFY2(value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int, qPrintable(it.key()));
            QCOMPARE(value.toInt(), it.value().toInt());
            break;
        case QMetaType::Double:
            QVERIFY2(value.typeId() == QMetaType::Double, qPrintable(it.key()));
            QCOMPARE(value.toDouble(), it.value().toDouble());
            break;
        default: {  // a day, or a date and time: its digits, made a DATE wherever the text uses it
            const bool momento = it.value().typeId() == QMetaType::QDateTime;
            QCOMPARE(value.typeId(), int(QMetaType::QString));
            QCOMPARE(value.toString(), momento ? it.value().toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                               : it.value().toDate().toString(Qt::ISODate));
            const auto uses = [&](const QString &pattern) {
                return text.count(QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption));
            };
            const QString name = QRegularExpression::escape(it.key());
            const QString model = momento ? QStringLiteral("'YYYY-MM-DD HH24:MI:SS'") : QStringLiteral("'YYYY-MM-DD'");
            QVERIFY2(uses(QStringLiteral(":%1\\b").arg(name)) > 0, qPrintable(it.key()));
            QCOMPARE(uses(QStringLiteral("TO_DATE\\(:%1, %2\\)").arg(name, model)), uses(QStringLiteral(":%1\\b").arg(name)));
        }
        }
    }
}

void tst_R20QueriesOracle::commentsHoldNoQuoteNorQuestionMark_data()
{
    QTest::addColumn<R20Query>("query");
    for (const auto &[name, query] : {std::pair{"Q_Relatorio", R20Query::Relatorio}, {"Q_RelEntradas", R20Query::RelEntradas},
                                      {"Q_RelEntrTotalPorHabilit", R20Query::RelEntrTotalPorHabilit},
                                      {"Q_EntradasSemSaidas", R20Query::EntradasSemSaidas},
                                      {"Q_EntradasNomenclatura", R20Query::EntradasNomenclatura},
                                      {"Q_EntradasNomenclaturaHabilit", R20Query::EntradasNomenclaturaHabilit}})
        QTest::newRow(name) << query;
}

// Qt's Oracle and ODBC drivers find placeholders by scanning the text with its quotes but not its
// comments: a quote in a comment hides every placeholder after it, which then stays unbound, a
// question mark is taken for a positional placeholder and rewritten in the text sent, and a colon
// before a word or a number ("10:00") is taken for a named placeholder.
void tst_R20QueriesOracle::commentsHoldNoQuoteNorQuestionMark()
{
    QFETCH(R20Query, query);
    for (const QString &line : r20::r20QuerySql(query)) {
        const qsizetype comment = line.indexOf(QLatin1String("--"));
        if (comment < 0) continue;
        QVERIFY2(!line.mid(comment).contains(QLatin1Char('\'')), qPrintable(line));
        QVERIFY2(!line.mid(comment).contains(QLatin1Char('?')), qPrintable(line));
        QVERIFY2(!line.mid(comment).contains(QRegularExpression(QStringLiteral(":\\w"))), qPrintable(line));
    }
}

QTEST_GUILESS_MAIN(tst_R20QueriesOracle)
#include "tst_r20_queries_oracle.moc"
