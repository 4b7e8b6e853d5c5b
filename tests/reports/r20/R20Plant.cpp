/*
 * Writes the production data of a test plant into the SQLite database of an ErpFolder. The
 * constructor empties the production tables and adds a few fixed rows; the other methods then add
 * orders, items, boxes, quarters and weighings, with what a scenario leaves out filled in from a
 * table of defaults. Several methods read the product, line or company from rows already inserted,
 * so the calls follow the references: order, then item, then box; a lot before its weighing. Many
 * related rows share one number as their id, which lets a scenario name a whole chain by it.
 * commit comes after the last row.
 */
#include "R20Plant.h"

#include "erp/ErpFolder.h"
#include "platform/db/embedded/SqliteStatement.h"

#include <QHash>

namespace {

// Dates are stored as text with a midnight time. An invalid date would give an empty text and not
// NULL, so a caller with an optional date has to test it first.
QString day(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
}

// Every production table, with what its columns hold unless a scenario says otherwise; a table
// comes after the tables its rows refer to.
const QList<QPair<QString, Values>> &tableDefaults()
{
    // Serves two purposes: insert takes missing columns from it, and the constructor empties the
    // tables it lists. A table without defaults is therefore listed too, with an empty set, or its
    // rows would survive from one plant to the next.
    static const QList<QPair<QString, Values>> defaults = {
        {QStringLiteral("ZELTA_PCP.TABELA_PCP"),
         {{"ID_LINHA_PRODUCAO", 1}, {"DESCRICAO", "DESOSSA"}, {"ORIGEM", "P"}, {"DATA_PROGRAMACAO", day(kDia)},
          {"SITUACAO", "A"}}},
        {QStringLiteral("ZELTA_PCP.ITEM_TABELA_PCP"),
         {{"CODIGO_EMPRESA", 1}, {"DATA_PRODUCAO", day(kDia)}, {"DATA_ABATE", day(kAbate)}}},
        {QStringLiteral("ZELTA_PCP.LOTE_ENTRADA"),
         {{"CODIGO_EMPRESA", 1}, {"ESPECIE_MOVIMENTO", "PRO"}, {"DATA_PRODUCAO", day(kDia)},
          {"DATA_ABATE", day(kAbate)}, {"QUANTIDADE", 10}, {"PESO", 20}}},
        {QStringLiteral("ZELTA_PCP.ORDEM_PRODUCAO"), {{"ID_PROCEDENCIA", 1}, {"DATA", day(kDia)}}},
        {QStringLiteral("ZELTA_PCP.QUARTEIO"), {{"BANDA", 1}, {"DATA_QUARTEIO", day(kAbate)}}},
        {QStringLiteral("ZELTA_PCP.RECEPCAO_ITEM_RASTREADO"), {}},
        {QStringLiteral("ZELTA_PCP.LOTE_SEPARACAO"), {}},
        {QStringLiteral("ZELTA_PCP.PRE_ETIQUETA"), {{"DATA_IMPRESSAO", day(kDia)}}},
        {QStringLiteral("ZELTA_PCP.PRODUCAO_AUTOMATICA"), {{"DATA_PESAGEM", day(kDia)}}},
        {QStringLiteral("ZELTA_PEC.LOTE_ABATE"),
         {{"CODIGO_EMPRESA", 1}, {"DATA_ABATE", day(kAbate)}, {"QUANTIDADE_ANIMAIS", 1}}},
        {QStringLiteral("ZELTA_PEC.REGISTRO_ABATE"), {{"DATA_ABATE", day(kAbate)}, {"PESO_CARCACA", 280}}},
        {QStringLiteral("ZELTA_PEC.HISTORICO_ABERTURA_CAMARA"),
         {{"CODIGO_EMPRESA", 1}, {"NUMERO_CAMARA", 1}, {"DATA_ABERTURA", day(kDia)}, {"MATURACAO", 0}}},
        {QStringLiteral("ZELTA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM"), {}},
        {QStringLiteral("ZELTA_PEC.PESAGEM_DESOSSA"),
         {{"PESO", 50}, {"DATA_MOVIMENTO", kDia.toString(QStringLiteral("yyyy-MM-dd 08:00:00"))}}},
        {QStringLiteral("ZELTA_VEN.ORDEM_VENDA"),
         {{"CODIGO_EMPRESA", 1}, {"DATA_EMISSAO", day(kDia.addDays(-7))}, {"CLIENTE", "CLIENTE"}}},
        {QStringLiteral("ZELTA_VEN.RECEPCAO_PRODUTO"),
         {{"CODIGO_EMPRESA", 1}, {"DATA_RECEPCAO", day(kAbate)}, {"NOTA_FISCAL", "NF-1"}}},
        {QStringLiteral("ZELTA_VEN.ITEM_RECEPCAO_PRODUTO"), {}},
    };
    return defaults;
}

// The given values win, and a default is added just for a column they don't name. Defaults
// QUANTIDADE 10 and PESO 20 with a given QUANTIDADE 1 result in 1 and 20. Callers nest it: a
// method's own columns act as defaults under the scenario's extra ones.
Values merged(const Values &defaults, const Values &values)
{
    Values all = values;
    for (const auto &[column, value] : defaults) {
        // Compares names, not contents: a column given with a null value counts as given, which is
        // how a scenario forces NULL over a default.
        const bool given = std::any_of(values.begin(), values.end(), [&](const auto &v) { return v.first == column; });
        if (!given) all.append({column, value});
    }
    return all;
}

}  // namespace

// Brings the folder to a known state, whatever an earlier plant left in it: production rows out,
// then one extra line, one extra product and five sales orders in. The other products and
// production lines of the folder are kept, and the methods below look products up among them.
R20Plant::R20Plant(const QString &folder) : m_erp(std::make_unique<erp::ErpFolder>(folder))
{
    m_erp->begin();
    const auto &tables = tableDefaults();
    for (auto it = tables.rbegin(); it != tables.rend(); ++it)  // rows that refer to others go first
        platform::db::embedded::execSql(m_erp->handle(), QStringLiteral("DELETE FROM %1").arg(it->first));
    // This product and the line below live in tables that aren't emptied, so their old rows are
    // removed by key before being inserted again. It happens after the loop, when the production
    // rows that could refer to them are gone.
    platform::db::embedded::execSql(m_erp->handle(), QStringLiteral("DELETE FROM ZELTA_VEN.PRODUTO WHERE CODIGO_PRODUTO = %1").arg(kProdutoEua));
    platform::db::embedded::execSql(m_erp->handle(), QStringLiteral("DELETE FROM ZELTA_PCP.LINHA_PRODUCAO WHERE ID_LINHA_PRODUCAO = %1").arg(kLinhaSemParametros));
    // Neither this table nor the product table has defaults, so the row holds exactly what is
    // written here. Its company is 4, unlike the 1 of the defaults, which shows whether a company
    // was really taken from the line.
    insert(QStringLiteral("ZELTA_PCP.LINHA_PRODUCAO"),
           {{"ID_LINHA_PRODUCAO", kLinhaSemParametros}, {"CODIGO_EMPRESA", 4}, {"DESCRICAO", "DESOSSA"},
            {"TIPO_PROCESSO", "D"}, {"SIF", 4444}, {"LOCAL_PRODUCAO", "SÃO PAULO - SP"}, {"ATIVA", 0}});
    insert(QStringLiteral("ZELTA_VEN.PRODUTO"),
           {{"SEQUENCIAL_PRODUTO", 9000 + kProdutoEua}, {"CODIGO_PRODUTO", kProdutoEua},
            {"DESCRICAO", "CONTRAFILÉ EUA"}, {"ID_TIPO_CONSERVACAO", 1}, {"ID_GRUPO", 101},
            {"CODIGO_MATERIAL", 500000 + 2004}});
    // An empty QVariant is stored as NULL: kVendaMi has a destination but no country,
    // kVendaSemDestino has neither.
    const struct {
        int id;
        QVariant destino, pais;
    } sales[] = {{kVendaUe, 1, 8}, {kVendaEua, 2, 3}, {kVendaMi, 6, {}}, {kVendaSemDestino, {}, {}}, {kVendaChina, 3, 2}};
    // The company, the customer and an issue date seven days before kDia come from the defaults.
    for (const auto &sale : sales)
        insert(QStringLiteral("ZELTA_VEN.ORDEM_VENDA"), {{"ID_ORDEM_VENDA", sale.id}, {"NUMERO", QString::number(sale.id)},
                                                         {"ID_DESTINO_ABATE", sale.destino}, {"PAIS_DESTINO", sale.pais}});
}

// Defaulted in this file, where ErpFolder is a complete type, as the unique_ptr needs to delete
// it.
R20Plant::~R20Plant() = default;

// Closes what the constructor began. The class calls begin just once, so a scenario inserts its
// rows before this call.
void R20Plant::commit()
{
    m_erp->commit();
}

// The one way rows get in. The table's defaults are merged under the values, then a statement is
// built with as many marks as columns. A table missing from the list simply has no defaults.
void R20Plant::insert(const QString &table, const Values &values)
{
    Values defaults;
    for (const auto &[name, tableValues] : tableDefaults()) {
        if (name == table) defaults = tableValues;
    }
    const Values all = merged(defaults, values);
    QStringList columns, marks;
    QVariantList bound;
    // Names, marks and values grow in the same pass, so the nth value is bound to the nth column.
    for (const auto &[column, value] : all) {
        columns << column;
        marks << QStringLiteral("?");
        bound << value;
    }
    // Values are bound, but the table and column names become part of the SQL text, so they have
    // to be valid identifiers.
    platform::db::embedded::SqliteStatement(m_erp->handle(), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                              .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))))
        .run(bound);
}

// Turns a missing prerequisite into an error at the call that needs it, with the query and key in
// the message; otherwise a NULL reference would be stored and show up later as a row absent from
// the report.
QVariant R20Plant::lookup(const QString &sql, const QVariant &key) const
{
    const QVariant value = platform::db::embedded::queryValue(m_erp->handle(), sql, {key});
    if (value.isNull()) throw std::runtime_error(("fixture: nothing for " + sql + " / " + key.toString()).toStdString());
    return value;
}

// The order's id and line are passed as defaults under extra, so a scenario can override even
// those. familia may be null.
void R20Plant::order(int op, int linha, const QVariant &familia, const Values &extra)
{
    insert(QStringLiteral("ZELTA_PCP.TABELA_PCP"),
           merged({{"ID_TABELA_PCP", op}, {"ID_LINHA_PRODUCAO", linha}, {"ID_FAMILIA", familia}}, extra));
}

// Needs the order and the product to exist, or lookup throws. The product is stored by its
// sequential number, not by the code the scenario uses.
void R20Plant::item(int item, int op, int codigoProduto, const QVariant &ordemVenda, const Values &extra)
{
    // The code is text in the ERP ("02007"): looked up by its number.
    const QVariant sequencial = lookup(
        QStringLiteral("SELECT SEQUENCIAL_PRODUTO FROM ZELTA_VEN.PRODUTO WHERE CAST(CODIGO_PRODUTO AS INTEGER) = ?"),
        codigoProduto);
    // Taken from the order's line, so item and line agree on the company: an order on
    // kLinhaSemParametros gives 4, where the table's default would give 1.
    const QVariant empresa = lookup(QStringLiteral("SELECT L.CODIGO_EMPRESA FROM ZELTA_PCP.TABELA_PCP T JOIN "
                                                   "ZELTA_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO "
                                                   "WHERE T.ID_TABELA_PCP = ?"),
                                    op);
    // Three layers, the strongest first: extra, the values derived here, the table's defaults.
    insert(QStringLiteral("ZELTA_PCP.ITEM_TABELA_PCP"),
           merged({{"ID_ITEM_TABELA_PCP", item}, {"ID_TABELA_PCP", op}, {"SEQUENCIAL_PRODUTO", sequencial},
                   {"ID_ORDEM_VENDA", ordemVenda}, {"CODIGO_EMPRESA", empresa}},
                  extra));
}

// Copies order, line, product and company from the item, so a box can't disagree with it unless
// extra says so. Without more, it holds quantity 10 and weight 20 from the defaults.
void R20Plant::box(int lote, int item, const Values &extra)
{
    platform::db::embedded::SqliteStatement select(m_erp->handle(),
                                QStringLiteral("SELECT I.ID_TABELA_PCP, T.ID_LINHA_PRODUCAO, I.SEQUENCIAL_PRODUTO, "
                                               "I.CODIGO_EMPRESA FROM ZELTA_PCP.ITEM_TABELA_PCP I JOIN ZELTA_PCP.TABELA_PCP T "
                                               "ON T.ID_TABELA_PCP = I.ID_TABELA_PCP WHERE I.ID_ITEM_TABELA_PCP = ?"));
    select.bindAll({item});
    // No row means that the item, or the order it's joined to, wasn't inserted before.
    if (!select.step()) throw std::runtime_error("fixture: no item " + std::to_string(item));
    insert(QStringLiteral("ZELTA_PCP.LOTE_ENTRADA"),
           merged({{"ID_LOTE_ENTRADA", lote}, {"ID_TABELA_PCP", select.value(0)}, {"ID_ITEM_TABELA_PCP", item},
                   {"ID_LINHA_PRODUCAO", select.value(1)}, {"SEQUENCIAL_PRODUTO", select.value(2)},
                   {"CODIGO_EMPRESA", select.value(3)}},
                  extra));
}

// An invalid date is stored as NULL, for a lot without a date. The product has to exist, or lookup
// throws.
void R20Plant::separationLot(int id, int codigoProduto, const QDate &data, int sequencia)
{
    insert(QStringLiteral("ZELTA_PCP.LOTE_SEPARACAO"),
           {{"ID_LOTE_SEPARACAO", id},
            {"SEQUENCIAL_PRODUTO",
             lookup(QStringLiteral("SELECT SEQUENCIAL_PRODUTO FROM ZELTA_VEN.PRODUTO WHERE CODIGO_PRODUTO = ?"), codigoProduto)},
            {"DATA_LOTE", data.isValid() ? QVariant(day(data)) : QVariant()},
            {"SEQUENCIA_LOTE", sequencia}});
}

// Links a box to its separation lot through a label and an automatic production record, both
// numbered like the box. A null loteSeparacao gives a labelled box without a lot.
void R20Plant::labelBox(int lote, const QVariant &loteSeparacao)
{
    insert(QStringLiteral("ZELTA_PCP.PRE_ETIQUETA"), {{"ID_PRE_ETIQUETA", lote}, {"ID_LOTE_SEPARACAO", loteSeparacao}});
    insert(QStringLiteral("ZELTA_PCP.PRODUCAO_AUTOMATICA"),
           {{"ID_PRODUCAO_AUTOMATICA", lote}, {"ID_PRE_ETIQUETA", lote}, {"ID_LOTE_ENTRADA", lote}});
}

// Adds a second chain to a box that has one. labelBox(50, …) uses 50 for the three ids;
// labelAgain(50, 51, …) adds label 51 and record 51, still pointing to box 50. etiqueta therefore
// has to be a number no other label uses.
void R20Plant::labelAgain(int lote, int etiqueta, const QVariant &loteSeparacao)
{
    insert(QStringLiteral("ZELTA_PCP.PRE_ETIQUETA"), {{"ID_PRE_ETIQUETA", etiqueta}, {"ID_LOTE_SEPARACAO", loteSeparacao}});
    insert(QStringLiteral("ZELTA_PCP.PRODUCAO_AUTOMATICA"),
           {{"ID_PRODUCAO_AUTOMATICA", etiqueta}, {"ID_PRE_ETIQUETA", etiqueta}, {"ID_LOTE_ENTRADA", lote}});
}

// The id also serves as the lot number; a null destino makes a lot without a destination.
void R20Plant::slaughterLot(int id, const QVariant &destino, const Values &extra)
{
    insert(QStringLiteral("ZELTA_PEC.LOTE_ABATE"),
           merged({{"ID_LOTE_ABATE", id}, {"NUMERO_LOTE", id}, {"ID_DESTINO_ABATE", destino}}, extra));
}

// The record's number is its slaughter sequence too, so carcasses numbered upwards are also in
// slaughter order. The lot comes first, as the row refers to it.
void R20Plant::carcass(int registro, int loteAbate, const Values &extra)
{
    insert(QStringLiteral("ZELTA_PEC.REGISTRO_ABATE"),
           merged({{"ID_REGISTRO_ABATE", registro}, {"ID_LOTE_ABATE", loteAbate}, {"SEQUENCIA_ABATE", registro}}, extra));
}

// Adds the entry lot of one quarter and the row that ties it to a carcass and side. Quantity 1 and
// weight 60 replace the box-like defaults of 10 and 20; a null registro leaves the quarter without
// a carcass.
void R20Plant::quarter(int lote, int codigoProduto, const QVariant &registro, int banda, const Values &extra)
{
    insert(QStringLiteral("ZELTA_PCP.LOTE_ENTRADA"),
           merged({{"ID_LOTE_ENTRADA", lote},
                   {"ID_LINHA_PRODUCAO", 3},
                   {"SEQUENCIAL_PRODUTO",
                    lookup(QStringLiteral("SELECT SEQUENCIAL_PRODUTO FROM ZELTA_VEN.PRODUTO WHERE CODIGO_PRODUTO = ?"),
                           codigoProduto)},
                   {"QUANTIDADE", 1},
                   {"PESO", 60}},
                  extra));
    insert(QStringLiteral("ZELTA_PCP.QUARTEIO"),
           {{"ID_QUARTEIO", lote}, {"ID_LOTE_ENTRADA", lote}, {"ID_REGISTRO_ABATE", registro}, {"BANDA", banda}});
}

// The carcass number is also the id of the opening and of its item, so a carcass can have one
// opening made this way. Chamber and opening date come from the defaults.
void R20Plant::chamberOpening(int registro, int maturacao)
{
    insert(QStringLiteral("ZELTA_PEC.HISTORICO_ABERTURA_CAMARA"),
           {{"ID_HISTORICO_ABERTURA_CAMARA", registro}, {"MATURACAO", maturacao}});
    insert(QStringLiteral("ZELTA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM"),
           {{"ID_HISTORICO_ABERTURA_CAM_ITEM", registro}, {"ID_HISTORICO_ABERTURA_CAMARA", registro},
            {"ID_REGISTRO_ABATE", registro}});
}

// Adds a quarter that came from outside: the reception, its item, the tracked record and the entry
// lot, all numbered lote, in the order of their references. loteExtra changes the entry lot,
// trackedExtra the tracked record.
void R20Plant::receivedQuarter(int lote, int codigoProduto, int destino, bool quartered, const Values &loteExtra,
                               const Values &trackedExtra)
{
    const QVariant sequencial =
        lookup(QStringLiteral("SELECT SEQUENCIAL_PRODUTO FROM ZELTA_VEN.PRODUTO WHERE CODIGO_PRODUTO = ?"), codigoProduto);
    insert(QStringLiteral("ZELTA_VEN.RECEPCAO_PRODUTO"), {{"ID_RECEPCAO_PRODUTO", lote}, {"ID_DESTINO_ABATE", destino}});
    insert(QStringLiteral("ZELTA_VEN.ITEM_RECEPCAO_PRODUTO"),
           {{"ID_ITEM_RECEPCAO_PRODUTO", lote}, {"ID_RECEPCAO_PRODUTO", lote}, {"SEQUENCIAL_PRODUTO", sequencial},
            {"SIF", 4321}});
    insert(QStringLiteral("ZELTA_PCP.RECEPCAO_ITEM_RASTREADO"),
           merged({{"ID_RECEPCAO_ITEM_RASTREADO", lote}, {"ID_RECEPCAO_PRODUTO", lote}, {"ID_ITEM_RECEPCAO_PRODUTO", lote},
                   {"SIF", 4321}, {"MATURACAO_SANITARIA", 0}},
                  trackedExtra));
    // "REC" replaces the default "PRO", and both dates move back: produced on kAbate, slaughtered
    // the day before. No line is set, so it stays out unless loteExtra gives one.
    insert(QStringLiteral("ZELTA_PCP.LOTE_ENTRADA"),
           merged({{"ID_LOTE_ENTRADA", lote}, {"SEQUENCIAL_PRODUTO", sequencial}, {"ESPECIE_MOVIMENTO", "REC"},
                   {"DATA_PRODUCAO", day(kAbate)}, {"DATA_ABATE", day(kAbate.addDays(-1))}, {"QUANTIDADE", 1},
                   {"PESO", 60}, {"CODIGO_SIF", 4321}, {"ID_ITEM_RECEPCAO_PRODUTO", lote}},
                  loteExtra));
    // This row names no carcass, so weighing finds a null one for the lot.
    if (quartered)
        insert(QStringLiteral("ZELTA_PCP.QUARTEIO"), {{"ID_QUARTEIO", lote}, {"ID_LOTE_ENTRADA", lote}, {"BANDA", 1}});
}

// Relies on receivedQuarter giving the reception item the number of the lot. The reception, its
// item and the entry lot stay, which leaves a received quarter without tracking; a number without
// a record deletes nothing.
void R20Plant::untrack(int lote)
{
    platform::db::embedded::SqliteStatement(m_erp->handle(),
                         QStringLiteral("DELETE FROM ZELTA_PCP.RECEPCAO_ITEM_RASTREADO WHERE ID_ITEM_RECEPCAO_PRODUTO = ?"))
        .run({lote});
}

// The certificate is made from the id without padding, so record 26 has "CSI-26" unless extra
// gives another.
void R20Plant::entryRecord(int id, int op, int procedencia, const Values &extra)
{
    insert(QStringLiteral("ZELTA_PCP.ORDEM_PRODUCAO"),
           merged({{"ID_ORDEM_PRODUCAO", id}, {"ID_TABELA_PCP", op}, {"ID_PROCEDENCIA", procedencia},
                   {"NUMERO_CERTIFICADO", QStringLiteral("CSI-%1").arg(id)}},
                  extra));
}

// Takes product and carcass from the lot, which must exist. Unless extra says otherwise, it weighs
// 50 at 08:00 on kDia, a time of day that the midnight dates of the other tables don't have.
void R20Plant::weighing(int id, int entryRecord, int lote, const Values &extra)
{
    const QVariant sequencial =
        lookup(QStringLiteral("SELECT SEQUENCIAL_PRODUTO FROM ZELTA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = ?"), lote);
    // Read without lookup, because a null carcass is a valid case here: a received quarter, or a
    // lot that was never quartered.
    const QVariant registro = platform::db::embedded::queryValue(
        m_erp->handle(), QStringLiteral("SELECT ID_REGISTRO_ABATE FROM ZELTA_PCP.QUARTEIO WHERE ID_LOTE_ENTRADA = ?"), {lote});
    insert(QStringLiteral("ZELTA_PEC.PESAGEM_DESOSSA"),
           merged({{"ID_PESAGEM_DESOSSA", id}, {"ID_ORDEM_PRODUCAO", entryRecord}, {"ID_LOTE_ENTRADA", lote},
                   {"ID_REGISTRO_ABATE", registro}, {"SEQUENCIAL_PRODUTO", sequencial}},
                  extra));
}
