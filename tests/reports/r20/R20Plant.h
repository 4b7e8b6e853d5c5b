#pragma once
// The production rows of one scenario, written straight into a sample ERP folder (master data from
// the generator: companies, lines, products, habilitations, countries). Every table has defaults for
// its columns, so a scenario writes only what it is about; ids are the scenario's own.
//
// What the scenarios rely on from the master data:
//   lines 1 (company 1, SIF 1234, "CAMPO GRANDE - MS"), 2 (company 1, no SIF, no place),
//         3 (company 1, slaughter), 5 (company 2, no SIF, "BARRA DO GARÇAS - MT"), 7 (company 3)
//   companies 1 (SIF 1234, CAMPO GRANDE-MS), 2 (SIF 2345, BARRA DO GARÇAS-MT), 3 (SIF 3456), 4 (no SIF);
//         parameters: 1 by side, 2 not by side, 3 and 4 none. The test account may not see company 3.
//   families 1 traseiro, 2 ponta de agulha, 3 dianteiro (references 1, 2, 3); 4, 5 without reference
//   habilitations 1 UE, 2 EUA, 3 CHN, 4 CHL, 5 LG, 6 MI; countries 2 CHINA, 3 ESTADOS UNIDOS, 8 ITÁLIA
// and the sales orders this fixture adds (kVenda*).
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <memory>

namespace erp {
class ErpFolder;
}

using Values = QList<QPair<QString, QVariant>>;  // column, value: overrides the table's defaults

// The scenarios' report day and the day its carcasses were slaughtered.
inline const QDate kDia(2024, 3, 5);
inline const QDate kAbate(2024, 3, 4);

// Sales orders: habilitation / country.
enum : int {
    kVendaUe = 901,      // UE / ITÁLIA
    kVendaEua = 902,     // EUA / ESTADOS UNIDOS
    kVendaMi = 903,      // MI (habilitation "MERCADO INTERNO") / no country
    kVendaSemDestino = 904,  // no habilitation / no country
    kVendaChina = 905,   // CHN / CHINA
};

// Product code of the US lot example (a product of family 1).
inline constexpr int kProdutoEua = 1234;

// The fixture's own line: company 4 (no parameters, no SIF; the test account may see it), line SIF 4444,
// inactive, so the line list does not show it.
inline constexpr int kLinhaSemParametros = 8;

class R20Plant {
public:
    // Empties every production table of the folder and adds the fixture's sales orders and product.
    explicit R20Plant(const QString &folder);
    ~R20Plant();     // drops what was not committed
    void commit();

    void insert(const QString &table, const Values &values);

    // Production orders and what they produce.
    void order(int op, int linha = 1, const QVariant &familia = 1, const Values &extra = {});
    void item(int item, int op, int codigoProduto, const QVariant &ordemVenda = {}, const Values &extra = {});
    void box(int lote, int item, const Values &extra = {});  // an output lot of the item's order
    void separationLot(int id, int codigoProduto, const QDate &data, int sequencia);  // invalid date: none
    void labelBox(int lote, const QVariant &loteSeparacao);  // the automatic scales' pre-label of a box
    // The box weighed by the automatic scales once more, with another pre-label (id `etiqueta`).
    void labelAgain(int lote, int etiqueta, const QVariant &loteSeparacao);

    // Slaughter and quartering.
    void slaughterLot(int id, const QVariant &destino, const Values &extra = {});
    void carcass(int registro, int loteAbate, const Values &extra = {});
    void quarter(int lote, int codigoProduto, const QVariant &registro, int banda = 1, const Values &extra = {});
    void chamberOpening(int registro, int maturacao);

    // A quarter received from another plant, with its reception (id = lot), habilitation and tracked
    // record; registered at quartering when `quartered`.
    void receivedQuarter(int lote, int codigoProduto, int destino, bool quartered, const Values &loteExtra = {},
                         const Values &trackedExtra = {});
    void untrack(int lote);  // the received quarter's item loses its tracked record

    // The deboning room: an entry record of an order and a quarter weighed into it (product and
    // carcass from the quarter's lot unless given).
    void entryRecord(int id, int op, int procedencia = 1, const Values &extra = {});
    void weighing(int id, int entryRecord, int lote, const Values &extra = {});

private:
    QVariant lookup(const QString &sql, const QVariant &key) const;
    std::unique_ptr<erp::ErpFolder> m_erp;
};
