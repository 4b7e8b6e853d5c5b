// The statements of the R20 form as production sends them to Oracle, through the recording stand-in:
// the line list, the three pickers, the production-order collection, the issue-date switch and the
// batched staging. Each is also parsed by the Oracle grammar with every statement the tests capture.
#include "RecordingDriver.h"
#include "RecordingSession.h"
#include "platform/Formats.h"
#include "support/ModalDriver.h"
#include "reports/r20/R20Run.h"
#include "reports/r20/U_RRastreabilidadeSinteseDesossaV6.h"
#include "search/C_PesquisaGlobal7Report.h"
#include "session/U_Global_Library.h"

#include <QCheckBox>
#include <QComboBox>
#include "platform/ui/MaskedDateEdit.h"
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

using Form = TF_RRastreabilidadeSinteseDesossaV6;
using Picker = TF_PesquisaGlobal7Report;

namespace {

// The server day of these tests. answer() returns it for SYSDATE with the time 09:30, and
// lineList() then expects bare dates derived from it in the form: 5 March as the production start
// and 4 March as the slaughter end.
const QDate kDia(2024, 3, 5);

// Plays the database. The tests run from top to bottom and the first match wins; a statement
// matching none gets an empty answer. SYSDATE and the line list are known by how they begin, the
// others by a table and alias anywhere in the text, because the search dialog wraps the pickers'
// statements in its own.
testsupport::recording::Answer answer(const testsupport::recording::Statement &statement)
{
    if (statement.sql.startsWith(QLatin1String("SELECT SYSDATE")))
        return {{QStringLiteral("Data")}, {{QDateTime(kDia, QTime(9, 30))}}, {}};
    // The prefix has to reach as far as ID_LINHA_PRODUCAO: the production-order picker's statement
    // opens with the same PRG comment and also goes on with "SELECT 0".
    if (statement.sql.startsWith(QLatin1String("/*PRG #7867*/\nSELECT 0 ID_LINHA_PRODUCAO")))
        return {{QStringLiteral("ID_LINHA_PRODUCAO"), QStringLiteral("DESCRICAO")},
                {{0.0, QStringLiteral("<Todas>")}, {5.0, QStringLiteral("5 - DESOSSA")}}, {}};
    // The pickers' statements (inside the search dialog's own) deliver their columns and no row.
    if (statement.sql.contains(QLatin1String("zelta_pcp.tabela_pcp t")))
        return {{QStringLiteral("SEL"), QStringLiteral("Ordem de Produção"), QStringLiteral("Descrição")}, {}, {}};
    if (statement.sql.contains(QLatin1String("zelta_pec.destino_abate d")))
        return {{QStringLiteral("SEL"), QStringLiteral("Destino"), QStringLiteral("Descrição"), QStringLiteral("ATIVO")}, {}, {}};
    if (statement.sql.contains(QLatin1String("zelta_ven.produto p")))
        return {{QStringLiteral("Código"), QStringLiteral("Descrição")}, {}, {}};
    // These three orders are what runStatements() later expects to see staged, as "10", "11" and
    // "12".
    if (statement.sql.contains(QLatin1String("from zelta_pcp.lote_entrada l")))
        return {{QStringLiteral("ID_TABELA_PCP")}, {{10.0}, {11.0}, {12.0}}, {}};
    return {};
}

// The statements sent whose text contains `part`.
QList<testsupport::recording::Statement> sentWith(const QString &part)
{
    // The result keeps the order of sending, so first() is the earliest match. The comparison is
    // case-sensitive: `part` has to be written as the statement writes it, as with the lower-case
    // "from" of the collection and the upper-case INSERT of the staging.
    QList<testsupport::recording::Statement> found;
    for (const auto &statement : testsupport::recording::statements())
        if (statement.sql.contains(part)) found << statement;
    return found;
}

}  // namespace

// The recording session and the search dialog live for the whole run, while init() and cleanup()
// give each test function a form of its own, so dates and filters set in one do not reach the
// next.
class tst_R20FormOracle : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        platform::setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
        testsupport::recording::setResponder(answer);  // from the connect on
        testsupport::recording::openSession();
        F_PesquisaGlobal7Report = new Picker;
    }
    void cleanupTestCase()
    {
        // The dialog goes before the session is closed, and the global pointer is nulled so that
        // nothing is left pointing at the deleted object.
        delete F_PesquisaGlobal7Report;
        F_PesquisaGlobal7Report = nullptr;
        testsupport::recording::closeSession();
    }
    void init()
    {
        form = new Form;
        // Clearing between construction and show() drops whatever the constructor sent. The record
        // then begins with what showing the form sends, which lets lineList() take the first text
        // as the line list.
        testsupport::recording::clear();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }
    void cleanup()
    {
        QVERIFY2(driver.unexpected().isEmpty(), qPrintable(driver.unexpected().join('\n')));
        delete form;
    }

    void lineList();
    void pickers();
    void runStatements();

private:
    void openPicker(QToolButton *button);
    Form *form = nullptr;
    testsupport::ModalDriver driver;
};

void tst_R20FormOracle::lineList()
{
    const QString text = QStringLiteral(
        "/*PRG #7867*/\n"
        "SELECT 0 ID_LINHA_PRODUCAO, '<Todas>' DESCRICAO\n"
        "  FROM dual\n"
        "UNION ALL\n"
        "SELECT l.id_linha_producao, l.id_linha_producao||' - '||l.descricao descricao\n"
        "  FROM zelta_pcp.linha_producao l\n"
        " WHERE l.ativa = 1\n"
        "   AND l.codigo_empresa IN (SELECT codigo_empresa FROM zelta.empresas_permitidas)\n"
        " ORDER BY id_linha_producao");
    QCOMPARE(testsupport::recording::statementTexts().first(), text);
    // Both entries come from answer(): "<Todas>" with key 0 and "5 - DESOSSA" with key 5.
    QCOMPARE(form->dblLinhaProducao->count(), 2);
    QCOMPARE(form->dtDataInicio->date(), kDia);
    QCOMPARE(form->dtDataAbateFim->date(), kDia.addDays(-1));
}

void tst_R20FormOracle::openPicker(QToolButton *button)
{
    // Emptying the record first leaves only this picker's statements for sentWith(). The
    // expectation has to be registered before the click, since a modal dialog holds click() until
    // it is closed; cancelling it leaves the form's filters as they were.
    testsupport::recording::clear();
    driver.expect<Picker>([](Picker *d) { d->B_Cancela->click(); });
    button->click();
    QVERIFY(driver.allHandled());
}

void tst_R20FormOracle::pickers()
{
    // Production orders: the slaughter range when the production range is off; the line as a literal.
    form->cbFiltrarDataProducao->setChecked(false);
    // Only the start of the slaughter range is set. Its end stays at the form's default, the day
    // before kDia, and so the statement below reads 04/03/2024. The "+ 1" with a strict "<" takes
    // in the whole of that last day.
    form->dtDataAbateInicio->setDate(QDate(2024, 3, 1));
    form->setChaveLinhaProducao(5);
    openPicker(form->btnOrdemProducao);
    QVERIFY(!sentWith(QStringLiteral("zelta_pcp.tabela_pcp t")).isEmpty());
    QVERIFY(sentWith(QStringLiteral("zelta_pcp.tabela_pcp t")).first().sql.contains(QStringLiteral(
        "/*PRG #7867*/\n"
        "SELECT 0 SEL, t.Id_Tabela_Pcp \"Ordem de Produção\", t.descricao \"Descrição\"\n"
        "  FROM zelta_pcp.tabela_pcp t\n"
        " WHERE t.origem = 'P' \n"
        "   and t.Data_Programacao >= TO_DATE('01/03/2024', 'DD/MM/YYYY')\n"
        "   and t.Data_Programacao < TO_DATE('04/03/2024', 'DD/MM/YYYY') + 1\n"
        "   and t.id_linha_producao = '5' \n"
        "   and t.id_linha_producao in (select l.id_linha_producao from zelta_pcp.linha_producao l\n"
        "         where l.codigo_empresa in (select codigo_empresa from zelta.empresas_permitidas))\n"
        "   and t.Id_Tabela_Pcp not in (select numero from zelta.clausula_in where chave = 1)")));

    openPicker(form->b_pesquisaDestino);
    QVERIFY(!sentWith(QStringLiteral("zelta_pec.destino_abate d")).isEmpty());
    // contains() rather than equality, because the search dialog puts its own text around the
    // picker's. The NOT EXISTS leaves out destinations already held in clausula_in under key 3, as
    // the order picker does under key 1.
    QVERIFY(sentWith(QStringLiteral("zelta_pec.destino_abate d")).first().sql.contains(QStringLiteral(
        "SELECT 0 SEL, d.sigla \"Destino\", d.descricao \"Descrição\", d.ativo\n"
        "  FROM zelta_pec.destino_abate d\n"
        " WHERE d.tipo_destino = 'D'\n"
        "   AND NOT EXISTS (SELECT 1 FROM zelta.clausula_in c WHERE c.chave = 3 AND c.caracter = d.sigla)\n"
        " ORDER BY d.sigla")));

    openPicker(form->btnProduto);
    QVERIFY(sentWith(QStringLiteral("zelta_ven.produto p")).first().sql.contains(QStringLiteral(
        "SELECT p.codigo_produto \"Código\", p.descricao \"Descrição\"\n"
        "  FROM zelta_ven.produto p\n"
        " ORDER BY p.codigo_produto")));
}

void tst_R20FormOracle::runStatements()
{
    form->setChaveLinhaProducao(5);
    form->dtDataInicio->setDate(kDia);
    form->dtDataFim->setDate(kDia);
    form->edtDestinos->setPlainText(QStringLiteral("UE\nEUA"));
    // The widgets are filled before the record is cleared, so that only the statements of
    // estagia() are counted below.
    testsupport::recording::clear();
    form->run->estagia(form->filtros());

    const auto collection = sentWith(QStringLiteral("from zelta_pcp.lote_entrada l"));
    QCOMPARE(collection.size(), 1);
    // The line goes into the text as the literal '5', while the two dates stay as bind names; the
    // loop below reads their values.
    QCOMPARE(collection.first().sql, QStringLiteral(" select distinct l.id_tabela_pcp  \n"
                                                    "   from zelta_pcp.lote_entrada l  \n"
                                                    " where 1 =1 \n"
                                                    "  and l.id_linha_producao = '5'\n"
                                                    "    and l.id_linha_producao in (select lp.id_linha_producao from zelta_pcp.linha_producao lp\n"
                                                    "         where lp.codigo_empresa in (select codigo_empresa from zelta.empresas_permitidas)) \n"
                                                    "    and l.data_producao >= TO_DATE(:data_producao_inicial, 'YYYY-MM-DD') \n"
                                                    "    and l.data_producao < TO_DATE(:data_producao_final, 'YYYY-MM-DD') + 1 \n"
                                                    "    and l.id_tabela_pcp is not null  "));
    // Each date has to be bound as text in the mask of the statement, YYYY-MM-DD, and not as a
    // date value. Start and end are the same day here, so both give 2024-03-05, and the "+ 1" in
    // the statement makes that one full day.
    for (const char *name : {":data_producao_inicial", ":data_producao_final"}) {
        const QVariant bound = collection.first().binds.value(QLatin1String(name));
        QCOMPARE(bound.typeId(), int(QMetaType::QString));
        QCOMPARE(bound.toString(), kDia.toString(Qt::ISODate));
    }

    const auto emissao = sentWith(QStringLiteral("data_emissao_relatorio"));
    QCOMPARE(emissao.size(), 1);
    QCOMPARE(emissao.first().sql, QStringLiteral("select data_emissao_relatorio\n  from zelta_pec.parametros\n"
                                                 "  where codigo_empresa = :codigo_empresa"));

    // Staging: the same INSERT text as one row at a time, each list in one batch (arrays bound).
    QStringList numbers, texts;
    // A batch binds :DADOS to a list, whose values are gathered by kind: numbers if the statement
    // names NUMERO, texts otherwise. The "|" added after each batch marks its end, so a list sent
    // in two batches would show a bar in the middle and fail the comparison.
    for (const auto &statement : sentWith(QStringLiteral("INSERT INTO ZELTA.CLAUSULA_IN"))) {
        QVERIFY(statement.batch);
        QCOMPARE(statement.sql.count(QLatin1String("VALUES ( :CHAVE , :DADOS )")), 1);
        const QVariantList values = statement.binds.value(QStringLiteral(":DADOS")).toList();
        QStringList &into = statement.sql.contains(QLatin1String("NUMERO")) ? numbers : texts;
        for (const QVariant &value : values) into << value.toString();
        into << QStringLiteral("|");
    }
    // Only the first four elements are compared, because further numeric lists follow the orders.
    // The texts are compared whole: the two destination lines must be the only text batch.
    QCOMPARE(numbers.mid(0, 4), (QStringList{"10", "11", "12", "|"}));  // the collected orders, then the piece types
    QCOMPARE(texts, (QStringList{"UE", "EUA", "|"}));
}

QTEST_MAIN(tst_R20FormOracle)
#include "tst_r20_form_oracle.moc"
