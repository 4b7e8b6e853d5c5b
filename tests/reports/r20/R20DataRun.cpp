/*
 * Runs the queries of the R20 report for one set of filters. stage() comes first: it fills the
 * numbered IN lists (1 orders, 2 piece types, 3 destinations, 4 orders without outputs) and sets
 * the switches that the later calls bind. openRelatorio then opens the main data set, openEntradas
 * the entries of one of its orders, and openNomenclatura a query that takes its production date
 * from the main data set. runAll goes through these steps in that order, and rowsOf turns a data
 * set into lines of text.
 */
#include "R20DataRun.h"

#include "session/DatabaseRoutines.h"

using namespace platform::db;
using r20::R20Query;

namespace {

// Midnight at the start of the day, for both ends of a range: 05/03/2024 to 05/03/2024 binds the
// same value twice. An invalid day gives an invalid date and time, which setDate replaces.
QDateTime wholeDay(const QDate &day)
{
    return QDateTime(day, QTime(0, 0));
}

// What an empty main data set's production date reads as: the zero date.
const QDateTime kZeroDate(QDate(1899, 12, 30), QTime(0, 0));

void setSwitch(Query &query, const QString &name, bool on)
{
    query.setParam(name, on ? 1 : 0, ParamType::Integer);
}

void setNumber(Query &query, const QString &name, double value)
{
    query.setParam(name, value, ParamType::Float);
}

// A null, or anything that does not convert to a valid date, is bound as the zero date, so these
// parameters always hold a date.
void setDate(Query &query, const QString &name, const QVariant &value)
{
    query.setParam(name, value.toDateTime().isValid() ? value.toDateTime() : kZeroDate, ParamType::DateTime);
}

QString cellText(const QVariant &value)
{
    // Null gets a mark of its own, so that it does not read like an empty string.
    if (value.isNull()) return QStringLiteral("<null>");
    switch (value.typeId()) {
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    // Twelve significant digits hide the noise of binary fractions: 0.1 + 0.2 comes out as 0.3.
    case QMetaType::Double: return QString::number(value.toDouble(), 'g', 12);
    default: return value.toString();
    }
}

}  // namespace

R20DataRun::R20DataRun(Connection *connection) : m_connection(connection)
{
    const std::pair<Query *, R20Query> queries[] = {
        {&qRelatorio, R20Query::Relatorio},
        {&qRelEntradas, R20Query::RelEntradas},
        {&qRelEntrTotalPorHabilit, R20Query::RelEntrTotalPorHabilit},
        {&qEntradasSemSaidas, R20Query::EntradasSemSaidas},
        {&qEntradasNomenclatura, R20Query::EntradasNomenclatura},
        {&qEntradasNomenclaturaHabilit, R20Query::EntradasNomenclaturaHabilit},
    };
    for (const auto &[query, which] : queries) {
        query->setConnection(connection);
        query->setSql(r20::r20QuerySql(which));
    }
    // Only these three queries are read through a data set; the other three are opened and read
    // directly.
    cdsRelatorio.setProvider(&qRelatorio);
    cdsRelEntradas.setProvider(&qRelEntradas);
    cdsRelEntrTotalPorHabilit.setProvider(&qRelEntrTotalPorHabilit);
}

void R20DataRun::stage(const R20Filters &filters)
{
    // Each list is emptied before it is filled, so a second stage() keeps nothing of the first.
    // Orders named in the filters are used as they are; only without them does collectOrders look
    // them up.
    LimpaClausulaIn(1);
    for (int op : filters.ordens)
        InsereClausulaIn(1, op);
    if (filters.ordens.isEmpty())
        collectOrders(filters);

    LimpaClausulaIn(3);
    // The switch goes with list 3: no destinations leave the list empty and the switch at 0, one
    // or more set it to 1.
    filtrarDestino = 0;
    for (const QString &destino : filters.destinos) {
        InsereClausulaIn(3, destino);
        filtrarDestino = 1;
    }

    LimpaClausulaIn(2);
    for (int tipo : filters.tiposPeca)
        InsereClausulaIn(2, tipo);
    filtrarTipoPeca = filters.tiposPeca.isEmpty() ? 0 : 1;

    stageOrdersWithoutOutputs(filters);
}

// The orders with outputs of the chosen line and switched-on ranges.
void R20DataRun::collectOrders(const R20Filters &filters)
{
    Query query(m_connection);
    query.addSql(QStringLiteral(" select distinct l.id_tabela_pcp  "));
    query.addSql(QStringLiteral("   from zelta_pcp.lote_entrada l  "));
    // Always true, so that each optional condition below can simply start with "and".
    query.addSql(QStringLiteral(" where 1 =1 "));
    if (filters.linha != 0)
        query.addSql(QStringLiteral("  and l.id_linha_producao = '%1'").arg(filters.linha));
    if (filters.filtrarDataProducao)
        query.addSql(QStringLiteral("    and l.data_producao between :data_producao_inicial and :data_producao_final "));
    if (filters.filtrarDataAbate)
        query.addSql(QStringLiteral("    and l.data_abate between :data_abate_inicial and :data_abate_final  "));
    query.addSql(QStringLiteral("    and l.id_tabela_pcp is not null  "));
    // The same tests as for the text above: a parameter is set only when its condition is in the
    // SQL.
    if (filters.filtrarDataProducao) {
        query.setParam(QStringLiteral("data_producao_inicial"), wholeDay(filters.producaoInicio), ParamType::DateTime);
        query.setParam(QStringLiteral("data_producao_final"), wholeDay(filters.producaoFim), ParamType::DateTime);
    }
    if (filters.filtrarDataAbate) {
        query.setParam(QStringLiteral("data_abate_inicial"), wholeDay(filters.abateInicio), ParamType::DateTime);
        query.setParam(QStringLiteral("data_abate_final"), wholeDay(filters.abateFim), ParamType::DateTime);
    }
    query.open();
    LimpaClausulaIn(1);
    for (query.first(); !query.eof(); query.next())
        InsereClausulaIn(1, query.field(0).asFloat());
}

// Fills list 4 from the query's OP column. The slaughter range has a switch of its own here, while
// the production range is bound without one.
void R20DataRun::stageOrdersWithoutOutputs(const R20Filters &filters)
{
    Query &query = qEntradasSemSaidas;
    query.close();
    setNumber(query, QStringLiteral("ID_LINHA_PRODUCAO"), filters.linha);
    setSwitch(query, QStringLiteral("FILTRAR_DATA_ABATE"), filters.filtrarDataAbate);
    setDate(query, QStringLiteral("DATA_ABATE_INICIAL"), wholeDay(filters.abateInicio));
    setDate(query, QStringLiteral("DATA_ABATE_FINAL"), wholeDay(filters.abateFim));
    setNumber(query, QStringLiteral("CODIGO_PRODUTO"), filters.produto);
    setDate(query, QStringLiteral("DATA_INICIAL"), wholeDay(filters.producaoInicio));
    setDate(query, QStringLiteral("DATA_FINAL"), wholeDay(filters.producaoFim));
    query.open();
    LimpaClausulaIn(4);
    for (query.first(); !query.eof(); query.next())
        InsereClausulaIn(4, query.fieldByName(QStringLiteral("OP")).asFloat());
}

void R20DataRun::openRelatorio(const R20Filters &filters)
{
    cdsRelatorio.close();
    Query &query = qRelatorio;
    setDate(query, QStringLiteral("DATA_INICIAL"), wholeDay(filters.producaoInicio));
    setDate(query, QStringLiteral("DATA_FINAL"), wholeDay(filters.producaoFim));
    setNumber(query, QStringLiteral("ID_LINHA_PRODUCAO"), filters.linha);
    setSwitch(query, QStringLiteral("filtrar_data_producao"), filters.filtrarDataProducao);
    setDate(query, QStringLiteral("data_abate_inicial"), wholeDay(filters.abateInicio));
    setDate(query, QStringLiteral("data_abate_final"), wholeDay(filters.abateFim));
    // This switch and the next come from stage(), not from the filters, so stage() must have run
    // for these same filters.
    setSwitch(query, QStringLiteral("filtrar_tipo_peca"), filtrarTipoPeca);
    setSwitch(query, QStringLiteral("filtrar_destino"), filtrarDestino);
    setSwitch(query, QStringLiteral("filtrar_data_abate"), filters.filtrarDataAbate);
    setNumber(query, QStringLiteral("CODIGO_PRODUTO"), filters.produto);
    query.setParam(QStringLiteral("AGRUPA_LOTE_EUA"), filters.quebraLoteEua ? 1 : 0, ParamType::Integer);
    cdsRelatorio.open();
}

// Shared by the two entry queries and the two nomenclature queries, so a parameter added here
// reaches all four. The order number is left to openEntradas, the only caller that has one.
void R20DataRun::bindEntries(Query &query, const R20Filters &filters, const QVariant &dataProducao)
{
    setNumber(query, QStringLiteral("ID_LINHA_PRODUCAO"), filters.linha);
    setNumber(query, QStringLiteral("AGRUPAR_HABILITACAO"), filters.agruparHabilitacao ? 1 : 0);
    setSwitch(query, QStringLiteral("FILTRAR_DATA_ABATE"), filters.filtrarDataAbate);
    setDate(query, QStringLiteral("DATA_ABATE_INICIAL"), wholeDay(filters.abateInicio));
    setDate(query, QStringLiteral("DATA_ABATE_FINAL"), wholeDay(filters.abateFim));
    setSwitch(query, QStringLiteral("FILTRAR_DESTINO"), filtrarDestino);
    setDate(query, QStringLiteral("DATA_PRODUCAO"), dataProducao);
    setNumber(query, QStringLiteral("CODIGO_PRODUTO"), filters.produto);
}

void R20DataRun::openEntradas(const R20Filters &filters, const QVariant &op, const QVariant &dataProducao)
{
    for (auto [dataSet, query] : {std::pair{&cdsRelEntradas, &qRelEntradas},
                                  std::pair{&cdsRelEntrTotalPorHabilit, &qRelEntrTotalPorHabilit}}) {
        // Closed before its query gets new parameters, then opened again: the rows of the previous
        // order are replaced, not added to.
        dataSet->close();
        bindEntries(*query, filters, dataProducao);
        setNumber(*query, QStringLiteral("ID_TABELA_PCP"), op.toDouble());
        dataSet->open();
    }
}

bool R20DataRun::openNomenclatura(const R20Filters &filters)
{
    Query &query = filters.agruparHabilitacao ? qEntradasNomenclaturaHabilit : qEntradasNomenclatura;
    query.close();
    // Read from the current row of cdsRelatorio, which must therefore be open; when it is empty,
    // the null ends up as the zero date.
    const QVariant dataProducao = cdsRelatorio.isEmpty()
                                      ? QVariant()
                                      : cdsRelatorio.fieldByName(QStringLiteral("DATA_PRODUCAO")).value();
    bindEntries(query, filters, dataProducao);
    query.open();
    ocorrenciaCapote = !query.isEmpty();
    return ocorrenciaCapote;
}

void R20DataRun::runAll(const R20Filters &filters)
{
    stage(filters);
    openRelatorio(filters);
    QVariant previous;
    // The second condition lets the loop run once on an empty main data set, with order 0 and no
    // date, so the entry queries are opened even then.
    for (int row = 0; row < cdsRelatorio.recordCount() || row == 0; ++row) {
        const QVariant op = cdsRelatorio.isEmpty() ? QVariant(0) : cdsRelatorio.valueAt(row, cdsRelatorio.fieldIndex(QStringLiteral("OP")));
        // Skips only neighbouring rows of the same order: 10, 10, 20 opens the entries twice, 10,
        // 20, 10 three times. After the loop the data sets hold the last order opened.
        if (row > 0 && op == previous) continue;
        previous = op;
        const QVariant dataProducao =
            cdsRelatorio.isEmpty() ? QVariant() : cdsRelatorio.valueAt(row, cdsRelatorio.fieldIndex(QStringLiteral("DATA_PRODUCAO")));
        openEntradas(filters, op, dataProducao);
    }
    openNomenclatura(filters);
}

QStringList rowsOf(DataSet &dataSet, const QStringList &columns)
{
    QList<int> indexes;
    // Names are looked up before any row is read, so an unknown column throws even when the data
    // set is empty.
    for (const QString &column : columns) {
        const int index = dataSet.fieldIndex(column);
        if (index < 0) throw DbError(QStringLiteral("Campo '%1' não encontrado.").arg(column));
        indexes << index;
    }
    QStringList rows;
    for (int row = 0; row < dataSet.recordCount(); ++row) {
        QStringList cells;
        for (int index : indexes) cells << cellText(dataSet.valueAt(row, index));
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}
