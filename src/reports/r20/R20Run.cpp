#include "reports/r20/R20Run.h"

#include "reports/r20/R20Queries.h"
#include "reports/r20/R20Staging.h"
#include "session/DatabaseRoutines.h"
#include "session/U_Global_Library.h"
#include "platform/db/WallClock.h"

using namespace platform::db;

namespace r20 {

namespace {

// What an empty main data set's production date reads as.
const QDate kDataZero(1899, 12, 30);

// A day, or a date and time, travels as its digits and becomes an Oracle DATE in the statement itself
// (TO_DATE(:NOME, 'YYYY-MM-DD'), TO_DATE(:NOME, 'YYYY-MM-DD HH24:MI:SS')): Qt's Oracle driver binds every
// date and time value as a timestamp with time zone, which makes Oracle convert the DATE column
// instead of the parameter. No time zone on the way: a day on which the local clock skipped midnight is
// still that day.
void setData(Query &query, const QString &nome, const QDate &dia)
{
    query.setParam(nome, (dia.isValid() ? dia : kDataZero).toString(Qt::ISODate), ParamType::String);
}

// A DATE read from a row, bound back as the same reading, time of day included.
void setMomento(Query &query, const QString &nome, const QDateTime &momento)
{
    const QDateTime valor = momento.isValid() ? platform::db::wallClockOf(momento) : platform::db::wallClock(kDataZero);
    query.setParam(nome, valor.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), ParamType::String);
}

void setNumero(Query &query, const QString &nome, double valor)
{
    query.setParam(nome, valor, ParamType::Float);
}

void setChave(Query &query, const QString &nome, bool ligada)
{
    query.setParam(nome, ligada ? 1 : 0, ParamType::Integer);
}

Connection *conexao()
{
    if (!Global_Library) throw platform::Error(QStringLiteral("O módulo de sessão não foi criado."));
    return Global_Library->DBXConnection;
}

}  // namespace

TR20Run::TR20Run(QObject *parent) : QObject(parent)
{
    const auto consulta = [this](const char *nome, R20Query qual) {
        auto *query = new Query(nullptr, this);
        query->setObjectName(QString::fromLatin1(nome));
        query->setSql(r20QuerySql(qual));
        return query;
    };
    Q_Relatorio = consulta("Q_Relatorio", R20Query::Relatorio);
    Q_RelEntradas = consulta("Q_RelEntradas", R20Query::RelEntradas);
    Q_RelEntrTotalPorHabilit = consulta("Q_RelEntrTotalPorHabilit", R20Query::RelEntrTotalPorHabilit);
    Q_EntradasSemSaidas = consulta("Q_EntradasSemSaidas", R20Query::EntradasSemSaidas);
    Q_EntradasNomenclatura = consulta("Q_EntradasNomenclatura", R20Query::EntradasNomenclatura);
    Q_EntradasNomenclaturaHabilit = consulta("Q_EntradasNomenclaturaHabilit", R20Query::EntradasNomenclaturaHabilit);

    const auto cliente = [this](const char *nome, Query *provedor) {
        auto *dataSet = new ClientDataSet(this);
        dataSet->setObjectName(QString::fromLatin1(nome));
        dataSet->setProvider(provedor);
        return dataSet;
    };
    cds_Relatorio = cliente("cds_Relatorio", Q_Relatorio);
    cds_RelEntradas = cliente("cds_RelEntradas", Q_RelEntradas);
    cds_RelEntrTotalPorHabilit = cliente("cds_RelEntrTotalPorHabilit", Q_RelEntrTotalPorHabilit);
}

void TR20Run::prepara(const R20Filtros &filtros)
{
    estagia(filtros);
    abreDados();
}

void TR20Run::estagia(const R20Filtros &filtros)
{
    // The session may have been connected again since the last run: every query takes its
    // connection now.
    Connection *connection = conexao();
    for (Query *query : {Q_Relatorio, Q_RelEntradas, Q_RelEntrTotalPorHabilit, Q_EntradasSemSaidas,
                         Q_EntradasNomenclatura, Q_EntradasNomenclaturaHabilit})
        query->setConnection(connection);
    m_filtros = filtros;
    m_codigoProduto = codigoDoProduto(filtros.produto);

    const auto passo = [this] {
        if (entrePassos) entrePassos();
    };
    preparaOrdensProducao();
    leDataEmissao();
    passo();
    InsereOrdensProducaoPeriodo();
    passo();
    InsereDestinos();
    InsereTiposPeca();
    if (filtros.opsSemSaida) InsereOpsSemSaida();
    passo();
}

// The product filter of every query compares the ERP's product code, which is text, with the bound
// value taken as text (DECODE's result takes the type of the code column): the number in the field
// would never find a code written with leading zeros ("02007" against "2007"). So the product the
// field names is looked up by number, as the field's own check does, and its code is bound as the
// ERP writes it; 0 ("<Todos>") and a code that no product has stay numbers.
QVariant TR20Run::codigoDoProduto(double produto) const
{
    if (produto == 0) return produto;
    Query query(conexao());
    query.setSql({QStringLiteral("SELECT codigo_produto FROM zelta_ven.produto"),
                  QStringLiteral(" WHERE codigo_produto = :codigo_produto ORDER BY codigo_produto")});
    query.setParam(QStringLiteral("codigo_produto"), produto, ParamType::Float);
    query.open();
    if (query.isEmpty() || query.field(0).isNull()) return produto;
    return query.field(0).asString();
}

void TR20Run::setProduto(Query &query) const
{
    query.setParam(QStringLiteral("CODIGO_PRODUTO"), m_codigoProduto,
                   m_codigoProduto.typeId() == QMetaType::QString ? ParamType::String : ParamType::Float);
}

void TR20Run::abreDados()
{
    abreRelatorio();
    if (entrePassos) entrePassos();
    abreEntradas(ordemAtual(), dataProducaoAtual());
    abreNomenclatura();
}

void TR20Run::preparaOrdensProducao()
{
    if (listaOrdensProducao(m_filtros.ordensProducao)) {
        r20::InsereOrdemProducao(m_filtros.ordensProducao);
        filtrarOrdemProducao = 1;
    } else {
        LimpaClausulaIn(1);
        filtrarOrdemProducao = 0;
    }
}

void TR20Run::leDataEmissao()
{
    Query query(conexao());
    query.setSql({QStringLiteral("select data_emissao_relatorio"), QStringLiteral("  from zelta_pec.parametros"),
                  QStringLiteral("  where codigo_empresa = :codigo_empresa")});
    query.setParam(QStringLiteral("CODIGO_EMPRESA"), EmpresaAtual(), ParamType::Float);
    query.open();
    ImprimiDataEmissao =
        !query.isEmpty() && query.fieldByName(QStringLiteral("DATA_EMISSAO_RELATORIO")).asInteger() == 1;
}

void TR20Run::InsereOrdensProducaoPeriodo()
{
    const R20Filtros &filtros = m_filtros;
    if (filtrarOrdemProducao != 0) return;
    filtrarOrdemProducao = 1;
    Query query(conexao());
    query.addSql(QStringLiteral(" select distinct l.id_tabela_pcp  "));
    query.addSql(QStringLiteral("   from zelta_pcp.lote_entrada l  "));
    query.addSql(QStringLiteral(" where 1 =1 "));
    // The line number comes from the line list, never from typed text.
    if (filtros.linhaProducao != 0)
        query.addSql(QStringLiteral("  and l.id_linha_producao = '%1'").arg(filtros.linhaProducao));
    // "<Todas>" is every line of the companies the user may see, as the line list shows them.
    query.addSql(QStringLiteral("    and l.id_linha_producao in (select lp.id_linha_producao from zelta_pcp.linha_producao lp"));
    query.addSql(QStringLiteral("         where lp.codigo_empresa in (select codigo_empresa from zelta.empresas_permitidas)) "));
    // A range of days covers its last day to its end, whatever the time of day the lots carry.
    if (filtros.filtrarDataProducao) {
        query.addSql(QStringLiteral("    and l.data_producao >= TO_DATE(:data_producao_inicial, 'YYYY-MM-DD') "));
        query.addSql(QStringLiteral("    and l.data_producao < TO_DATE(:data_producao_final, 'YYYY-MM-DD') + 1 "));
    }
    if (filtros.filtrarDataAbate) {
        query.addSql(QStringLiteral("    and l.data_abate >= TO_DATE(:data_abate_inicial, 'YYYY-MM-DD') "));
        query.addSql(QStringLiteral("    and l.data_abate < TO_DATE(:data_abate_final, 'YYYY-MM-DD') + 1  "));
    }
    query.addSql(QStringLiteral("    and l.id_tabela_pcp is not null  "));
    if (filtros.filtrarDataProducao) {
        setData(query, QStringLiteral("data_producao_inicial"), filtros.dataInicio);
        setData(query, QStringLiteral("data_producao_final"), filtros.dataFim);
    }
    if (filtros.filtrarDataAbate) {
        setData(query, QStringLiteral("data_abate_inicial"), filtros.dataAbateInicio);
        setData(query, QStringLiteral("data_abate_final"), filtros.dataAbateFim);
    }
    const ResultSet ordens = query.run();
    LimpaClausulaIn(1);
    QVariantList lista;
    lista.reserve(ordens.rows.size());
    for (const QList<QVariant> &linha : ordens.rows) lista << linha.value(0).toDouble();
    ::InsereClausulaInLista(1, lista);
}

void TR20Run::InsereDestinos()
{
    filtrarDestino = qint16(r20::InsereDestinos(m_filtros.destinos));
}

void TR20Run::InsereTiposPeca()
{
    filtrarTipoPeca = qint16(r20::InsereTiposPeca(m_filtros.traseiro, m_filtros.pontaAgulha, m_filtros.dianteiro));
}

void TR20Run::InsereOpsSemSaida()
{
    const R20Filtros &filtros = m_filtros;
    Query &query = *Q_EntradasSemSaidas;
    query.close();
    setNumero(query, QStringLiteral("ID_LINHA_PRODUCAO"), filtros.linhaProducao);
    setChave(query, QStringLiteral("FILTRAR_DATA_ABATE"), filtros.filtrarDataAbate);
    setData(query, QStringLiteral("DATA_ABATE_INICIAL"), filtros.dataAbateInicio);
    setData(query, QStringLiteral("DATA_ABATE_FINAL"), filtros.dataAbateFim);
    setProduto(query);
    setData(query, QStringLiteral("DATA_INICIAL"), filtros.dataInicio);
    setData(query, QStringLiteral("DATA_FINAL"), filtros.dataFim);
    query.open();
    LimpaClausulaIn(4);
    if (query.isEmpty()) return;
    const int op = query.fieldIndex(QStringLiteral("OP"));
    QVariantList ordens;
    ordens.reserve(query.recordCount());
    for (int row = 0; row < query.recordCount(); ++row) ordens << query.valueAt(row, op).toDouble();
    ::InsereClausulaInLista(4, ordens);
}

void TR20Run::abreRelatorio()
{
    const R20Filtros &filtros = m_filtros;
    cds_Relatorio->close();
    Query &query = *Q_Relatorio;
    setData(query, QStringLiteral("DATA_INICIAL"), filtros.dataInicio);
    setData(query, QStringLiteral("DATA_FINAL"), filtros.dataFim);
    setNumero(query, QStringLiteral("ID_LINHA_PRODUCAO"), filtros.linhaProducao);
    setChave(query, QStringLiteral("filtrar_data_producao"), filtros.filtrarDataProducao);
    setData(query, QStringLiteral("data_abate_inicial"), filtros.dataAbateInicio);
    setData(query, QStringLiteral("data_abate_final"), filtros.dataAbateFim);
    setChave(query, QStringLiteral("filtrar_tipo_peca"), filtrarTipoPeca);
    setChave(query, QStringLiteral("filtrar_destino"), filtrarDestino);
    setChave(query, QStringLiteral("filtrar_data_abate"), filtros.filtrarDataAbate);
    setProduto(query);
    setChave(query, QStringLiteral("AGRUPA_LOTE_EUA"), filtros.quebraLoteEua);
    cds_Relatorio->open();
}

void TR20Run::bindEntradas(Query &query)
{
    setNumero(query, QStringLiteral("ID_LINHA_PRODUCAO"), m_filtros.linhaProducao);
    setNumero(query, QStringLiteral("AGRUPAR_HABILITACAO"), m_filtros.totalizarPorHabilitacao ? 1 : 0);
    setChave(query, QStringLiteral("FILTRAR_DATA_ABATE"), m_filtros.filtrarDataAbate);
    setData(query, QStringLiteral("DATA_ABATE_INICIAL"), m_filtros.dataAbateInicio);
    setData(query, QStringLiteral("DATA_ABATE_FINAL"), m_filtros.dataAbateFim);
    setChave(query, QStringLiteral("FILTRAR_DESTINO"), filtrarDestino);
}

void TR20Run::abreEntradas(double ordemProducao, const QDateTime &dataProducao)
{
    for (auto [dataSet, query] : {std::pair{cds_RelEntradas, Q_RelEntradas},
                                  std::pair{cds_RelEntrTotalPorHabilit, Q_RelEntrTotalPorHabilit}}) {
        dataSet->close();
        query->close();
        bindEntradas(*query);
        setNumero(*query, QStringLiteral("ID_TABELA_PCP"), ordemProducao);
        setMomento(*query, QStringLiteral("DATA_PRODUCAO"), dataProducao);
        setProduto(*query);
        dataSet->open();
    }
}

bool TR20Run::abreNomenclatura()
{
    Query &query = m_filtros.totalizarPorHabilitacao ? *Q_EntradasNomenclaturaHabilit : *Q_EntradasNomenclatura;
    query.close();
    bindEntradas(query);
    setMomento(query, QStringLiteral("DATA_PRODUCAO"), dataProducaoAtual());
    setProduto(query);
    query.open();
    ocorrenciaCapote = !query.isEmpty();
    return ocorrenciaCapote;
}

void TR20Run::reabreEntradas()
{
    abreEntradas(ordemAtual(), dataProducaoAtual());
}

double TR20Run::ordemAtual() const
{
    if (!cds_Relatorio->isActive() || cds_Relatorio->isEmpty()) return 0;
    return cds_Relatorio->valueAt(cds_Relatorio->currentRow(), cds_Relatorio->fieldIndex(QStringLiteral("OP"))).toDouble();
}

QDateTime TR20Run::dataProducaoAtual() const
{
    if (!cds_Relatorio->isActive() || cds_Relatorio->isEmpty()) return {};
    return cds_Relatorio->valueAt(cds_Relatorio->currentRow(), cds_Relatorio->fieldIndex(QStringLiteral("DATA_PRODUCAO")))
        .toDateTime();
}

}  // namespace r20
