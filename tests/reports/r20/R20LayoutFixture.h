/*
 * Runs the report layout on rows held in memory. Values of Saida and Entrada become rows whose
 * cells match the column lists by position, and R20MemoryRun loads them into the data sets its
 * layout reads. While it runs, the layout calls back: reabreEntradas reads the OP of the main data
 * set's current row and reloads both entries data sets from hashes keyed by OP, so an order's
 * entries must be in the hashes before the layout asks for them. The run also records these
 * callbacks, for a test to check. fillSamplePlant fills the hashes, the outputs and the printed
 * filters from a seeded random sequence.
 */
#pragma once
// The R20 layout run on data given in code, without a database: the three data sets with the columns
// of the report's queries, the entries of each production order swapped in by reabreEntradas as the
// run's per-order re-query does, the filter form's printed filters, and a counted logo. Also a day of the demo
// plant's shape (many destinations and habilitations, US lots, memos that wrap, about two pages per
// order), for the benchmark and the preview window's tests.
#include "erp/sample/CompanyLogo.h"
#include "erp/sample/SampleRandom.h"
#include "platform/db/Query.h"
#include "reports/r20/R20Layout.h"

#include <QDateTime>
#include <QHash>
#include <memory>

namespace r20test {

using platform::db::Column;
using platform::db::FieldType;
using platform::db::ResultDataSet;
using platform::db::ResultSet;

// A row of cds_Relatorio: an output group of a production order.
struct Saida {
    qint64 op = 1;
    QString habilitacao = QStringLiteral("MI");
    QString lote;  // ID_LOTE_SEPARACAO, empty without a lot
    QString destino = QStringLiteral("MERCADO INTERNO");
    qint64 codigoProduto = 2001;
    QString descricaoProduto = QStringLiteral("PICANHA BOVINA RESFRIADA");
    // Zero is allowed, for products that aren't counted in pieces: relatorioRow then gives an
    // average of 0 instead of dividing.
    double quantidade = 10;
    qint64 volume = 1;
    double peso = 18.5;
    QString conservacao = QStringLiteral("RESFRIADO");
    QString codigoRastreabilidade = QStringLiteral("1234-020324");
    QDate dataProducao{2024, 3, 4};
    QString sif = QStringLiteral("Serviço de Inspeção Federal - SIF 1234 - CAMPO GRANDE - MS");
    QString processo = QStringLiteral("Rastreabilidade - Síntese de Produção (Desossa)");
    QString nomeUsuario = QStringLiteral("R20DEMO");
};

// A row of the entries data sets (cds_RelEntradas, or cds_RelEntrTotalPorHabilit with its habilitation).
struct Entrada {
    QString descricao = QStringLiteral("TRASEIRO SERROTE");
    // Plant number and slaughter date as ddMMyy, in agreement with the defaults of sif (1234) and
    // dataAbate (2 March 2024); a test that changes one of them has to change this text itself.
    QString rastreabilidade = QStringLiteral("1234-020324");
    QDate dataAbate{2024, 3, 2};
    QDate dataProducao{2024, 3, 4};
    QTime hora{0, 0};  // of both dates, as an ERP whose dates carry a time of day holds them
    QString certificado = QStringLiteral("CSI-0000026");
    QString habilitacao = QStringLiteral("MI");
    qint64 total = 10;
    double peso = 650.5;
    qint64 sif = 1234;
};

// A DATE as the data layer holds it: the reading, in UTC.
inline QVariant day(const QDate &date, const QTime &time = QTime(0, 0)) { return QDateTime(date, time, Qt::UTC); }

// Columns and types as the data layer gives them for the report's queries.
inline QList<Column> relatorioColumns()
{
    const FieldType S = FieldType::String, I = FieldType::Int64, D = FieldType::Double, T = FieldType::DateTime;
    // The order is a contract with relatorioRow, which gives its cells by position: a column added
    // or moved here needs the same change there. MEDIA_PECAS is a string, as it carries a number
    // already formatted with a decimal comma.
    return {{"SIF", S},         {"CODIGO_RASTREABILIDADE", S}, {"REFERENCIA_RASTREABILIDADE", I},
            {"VOLUME", I},      {"PESO", D},                   {"MEDIA_VOLUME", D},
            {"MEDIA_PECAS", S}, {"DATA_PRODUCAO", T},          {"CODIGO_PRODUTO", I},
            {"DESCRICAO_PRODUTO", S}, {"CONSERVACAO", S},      {"HABILITACAO", S},
            {"TIPO_PROCESSO", S}, {"PROCESSO", S},             {"NOME_USUARIO", S},
            {"QUANTIDADE", D},  {"OP", I},                     {"DESTINO", S},
            {"ID_LOTE_SEPARACAO", S}};
}

// Builds the cells in the order of relatorioColumns and derives both averages from the weight.
// With the defaults, 18.5 over 1 volume gives MEDIA_VOLUME 18.5, and 18.5 over 10 pieces gives
// MEDIA_PECAS "1,85".
inline QVariantList relatorioRow(const Saida &s)
{
    // A quantity of zero or less gives 0, printed as "0,00", which keeps an infinite or undefined
    // number out of the text.
    const double mediaPecas = s.quantidade > 0 ? s.peso / s.quantidade : 0;
    // The reference (1) and the process type ("D") are the same for every row; a volume of 0 gives
    // an average of 0.0.
    return {s.sif, s.codigoRastreabilidade, 1, s.volume, s.peso, s.volume ? s.peso / s.volume : 0.0,
            QString::number(mediaPecas, 'f', 2).replace('.', ','), day(s.dataProducao), s.codigoProduto,
            s.descricaoProduto, s.conservacao, s.habilitacao, QStringLiteral("D"), s.processo, s.nomeUsuario,
            s.quantidade, s.op, s.destino, s.lote};
}

// Columns of the entries by piece type. OP comes second here and is missing from the habilitation
// list, so the two kinds of row can't share one builder; reabreEntradas appends its cells in this
// order.
inline QList<Column> entradasColumns()
{
    const FieldType S = FieldType::String, I = FieldType::Int64, D = FieldType::Double, T = FieldType::DateTime;
    return {{"DESCRICAO", S}, {"OP", I},    {"RASTREABILIDADE", S}, {"DATA_ABATE", T}, {"DATA_PRODUCAO", T},
            {"CERTIFICADO_SANITARIO", S}, {"TOTAL", I}, {"PESO", D}, {"SIF", I}};
}

// Has no OP and puts HABILITACAO before TOTAL; the second loop of reabreEntradas follows this
// order.
inline QList<Column> entradasPorHabilitacaoColumns()
{
    const FieldType S = FieldType::String, I = FieldType::Int64, D = FieldType::Double, T = FieldType::DateTime;
    return {{"DESCRICAO", S}, {"RASTREABILIDADE", S}, {"DATA_ABATE", T}, {"DATA_PRODUCAO", T},
            {"CERTIFICADO_SANITARIO", S}, {"HABILITACAO", S}, {"TOTAL", I}, {"PESO", D}, {"SIF", I}};
}

// The layout over in-memory data sets, wired as the filter form wires it.
class R20MemoryRun {
public:
    // Opens the three data sets before the layout is built on them. The layout keeps pointers to
    // members and its callbacks capture this, so the object has to stay at one address for as long
    // as the layout is used.
    R20MemoryRun()
    {
        // An empty list still sets the columns, so the main data set opens with its fields known
        // and no rows.
        setSaidas({});
        for (ResultDataSet *ds : {&cds_RelEntradas, &cds_RelEntrTotalPorHabilit}) ds->open();
        layout = std::make_unique<r20::TR20Layout>(&cds_Relatorio, &cds_RelEntradas, &cds_RelEntrTotalPorHabilit);
        // Read when the layout asks, so filters changed after construction still count.
        layout->filtrosImpressos = [this] { return impressos; };
        layout->reabreEntradas = [this] { reabreEntradas(); };
        layout->logotipo = [this] {
            ++logoCalls;
            return logo;
        };
    }

    // Replaces the main rows, keeping the order given: nothing sorts them here, so the caller
    // passes them grouped and sorted as the query would return them. The data set is closed first,
    // so the new result is never put into an open one.
    void setSaidas(const QList<Saida> &saidas)
    {
        ResultSet result;
        result.columns = relatorioColumns();
        for (const Saida &s : saidas) result.rows.append(relatorioRow(s));
        cds_Relatorio.close();
        cds_Relatorio.setResult(result);
        cds_Relatorio.open();
    }

    // As the run's re-query: both entries data sets closed, then opened again for the current row's OP.
    void reabreEntradas()
    {
        // The order comes from the cursor of the main data set, not from an argument, so the
        // cursor must already be on a row of the order wanted.
        const qint64 op = cds_Relatorio.fieldByName(QStringLiteral("OP")).value().toLongLong();
        ResultSet byType, byHabilitation;
        byType.columns = entradasColumns();
        byHabilitation.columns = entradasPorHabilitacaoColumns();
        // An OP without entries gives an empty list, so the data set is opened with its columns
        // and no rows instead of keeping those of the previous order.
        for (const Entrada &e : entradas.value(op))
            byType.rows.append({e.descricao, op, e.rastreabilidade, day(e.dataAbate, e.hora), day(e.dataProducao, e.hora),
                                e.certificado, e.total, e.peso, e.sif});
        for (const Entrada &e : entradasPorHabilitacao.value(op))
            byHabilitation.rows.append({e.descricao, e.rastreabilidade, day(e.dataAbate, e.hora),
                                        day(e.dataProducao, e.hora), e.certificado, e.habilitacao, e.total, e.peso, e.sif});
        cds_RelEntradas.close();
        cds_RelEntradas.setResult(byType);
        cds_RelEntradas.open();
        cds_RelEntrTotalPorHabilit.close();
        cds_RelEntrTotalPorHabilit.setResult(byHabilitation);
        cds_RelEntrTotalPorHabilit.open();
        // Appended on every call, repeats included, so a test sees both how often and in what
        // sequence the orders were reopened.
        reopenedFor.append(op);
    }

    platform::report::Report &report() { return *layout->ppRelatorio; }

    ResultDataSet cds_Relatorio, cds_RelEntradas, cds_RelEntrTotalPorHabilit;
    // Looked up at the moment of the re-query; a test may fill it after construction.
    QHash<qint64, QList<Entrada>> entradas;                // per OP
    QHash<qint64, QList<Entrada>> entradasPorHabilitacao;  // per OP
    r20::R20FiltrosImpressos impressos;
    QImage logo = erp::sample::drawCompanyLogo(QColor(0x8b, 0x1a, 0x1a), 1);
    // Counts the layout's requests for the logo, whichever image is set.
    int logoCalls = 0;
    QList<qint64> reopenedFor;
    // Declared last so that it's destroyed first, while the data sets it points to and the members
    // its callbacks use still exist.
    std::unique_ptr<r20::TR20Layout> layout;
};

// A day of the demo plant: `orders` production orders from OP 1001, each with its entries by piece
// type and by habilitation, and its outputs over several habilitations, US lots and destinations
// (about fifty lines, two pages an order). The same seed gives the same day.
inline void fillSamplePlant(R20MemoryRun &run, int orders, quint64 seed = 20240304)
{
    // A habilitation with its destinations; usLots splits a destination into several separation
    // lots.
    struct Market {
        const char *habilitacao;
        QStringList destinos;
        bool usLots;
    };
    const QList<Market> markets = {
        {"MI", {QStringLiteral("MERCADO INTERNO")}, false},
        {"UNIÃO EUROPÉIA", {QStringLiteral("ITÁLIA"), QStringLiteral("PAÍSES BAIXOS")}, false},
        {"CHINA", {QStringLiteral("CHINA"), QStringLiteral("HONG KONG")}, false},
        {"CHILE", {QStringLiteral("CHILE")}, false},
        {"ESTADOS UNIDOS", {QStringLiteral("ESTADOS UNIDOS")}, true},
        {"LISTA GERAL",
         {QStringLiteral("ARÁBIA SAUDITA"), QStringLiteral("EGITO"), QStringLiteral("EMIRADOS ÁRABES UNIDOS"),
          QStringLiteral("FILIPINAS")},
         false},
    };
    // caixa is the nominal weight of one volume, from which the line's weight is drawn.
    struct Product {
        qint64 codigo;
        const char *descricao;
        bool congelado;
        double caixa;
    };
    const QList<Product> products = {
        {2001, "PICANHA BOVINA RESFRIADA", false, 18},   {2002, "PICANHA BOVINA CONGELADA", true, 18},
        {2003, "FILÉ MIGNON BOVINO RESFRIADO", false, 20}, {2004, "CONTRAFILÉ BOVINO RESFRIADO", false, 25},
        {2005, "ALCATRA BOVINA RESFRIADA", false, 25},   {2006, "MAMINHA BOVINA RESFRIADA", false, 20},
        {2007, "COXÃO MOLE BOVINO CONGELADO", true, 27}, {2008, "COXÃO DURO BOVINO CONGELADO", true, 27},
        {2009, "PATINHO BOVINO CONGELADO", true, 27},    {2010, "LAGARTO BOVINO RESFRIADO", false, 25},
        {2302, "RABO BOVINO CONGELADO", true, 20},       {2401, "APARAS BOVINAS 80/20 CONGELADAS", true, 27},
    };
    // The "1002 - " prefix and the word SERROTE are there for the habilitation rows below, which
    // cut the one and replace the other.
    const QStringList pieces = {QStringLiteral("TRASEIRO SERROTE"), QStringLiteral("1002 - TRASEIRO CAPOTE"),
                                QStringLiteral("PONTA DE AGULHA"), QStringLiteral("DIANTEIRO")};
    const QStringList sifs = {QStringLiteral("Serviço de Inspeção Federal - SIF 1234 - CAMPO GRANDE - MS"),
                              QStringLiteral("Serviço de Inspeção Federal - SIF 2345 - BARRA DO GARÇAS - MT")};
    const QDate producao(2024, 3, 4);

    // One generator serves the whole day, so the sequence of draws is part of the result: a draw
    // added, removed or moved changes everything drawn after it for the same seed.
    erp::sample::SampleRandom random(seed);
    QList<Saida> saidas;
    for (int o = 0; o < orders; ++o) {
        const qint64 op = 1001 + o;
        // Orders alternate between the two plants: 1001 takes the first, 1002 the second, 1003 the
        // first again.
        const QString sif = sifs[o % sifs.size()];
        // The four characters after "SIF ", such as "1234"; a plant number of another length would
        // break this cut.
        const QString plant = sif.mid(sif.indexOf(QLatin1String("SIF ")) + 4, 4);
        for (const Market &market : markets) {
            const QString habilitacao = QString::fromUtf8(market.habilitacao);
            for (const QString &destino : market.destinos) {
                const int lots = market.usLots ? int(random.between(2, 4)) : 1;
                for (int lot = 0; lot < lots; ++lot) {
                    QList<Saida> block;  // one destination (and lot), sorted by product as the query sorts
                    // US lots get fewer lines, as the destination is already repeated for two or
                    // more lots.
                    const int lines = int(random.between(market.usLots ? 1 : 2, market.usLots ? 2 : 5));
                    for (int l = 0; l < lines; ++l) {
                        const Product &p = products[int(random.between(0, products.size() - 1))];
                        Saida s;
                        s.op = op;
                        s.habilitacao = habilitacao;
                        s.destino = destino;
                        // For the first order and lot this gives "030324200001": the order's last
                        // digit, then the lot number padded to four. The order digit repeats after
                        // ten orders, so lots of 1001 and 1011 can share a number.
                        s.lote = market.usLots ? QStringLiteral("0303242%1%2").arg(o % 10).arg(lot + 1, 4, 10, QLatin1Char('0')) : QString();
                        s.codigoProduto = p.codigo;
                        s.descricaoProduto = QString::fromUtf8(p.descricao);
                        s.conservacao = p.congelado ? QStringLiteral("CONGELADO") : QStringLiteral("RESFRIADO");
                        s.volume = random.between(1, 24);
                        // Varies around the nominal weight and is rounded to three decimals: 10
                        // volumes of 18 with a draw of 0.5 (factor 1.0) weigh 180.
                        s.peso = std::round(s.volume * p.caixa * (0.9 + 0.2 * random.real()) * 1000) / 1000;
                        // Product 2401 has no piece count, which brings the zero case of
                        // relatorioRow into the sample.
                        s.quantidade = p.codigo == 2401 ? 0 : double(s.volume * random.between(4, 12));
                        // "0324" is joined afterwards because Qt reads up to two digits in a place
                        // marker: written in the pattern, "%20324" would mean marker 20. A draw of
                        // 2 gives "1234-020324".
                        s.codigoRastreabilidade = QStringLiteral("%1-%2").arg(plant).arg(random.between(1, 3), 2, 10, QLatin1Char('0')) + QStringLiteral("0324");
                        s.dataProducao = producao;
                        s.sif = sif;
                        block.append(s);
                    }
                    // Stable, so lines of the same product keep the order in which they were drawn
                    // and the day stays repeatable.
                    std::stable_sort(block.begin(), block.end(), [](const Saida &a, const Saida &b) {
                        return a.codigoProduto < b.codigoProduto;
                    });
                    saidas.append(block);
                }
            }
        }
        QList<Entrada> byType, byHabilitation;
        const int entries = int(random.between(3, 8));
        for (int e = 0; e < entries; ++e) {
            Entrada entry;
            entry.descricao = pieces[int(random.between(0, pieces.size() - 1))];
            entry.dataAbate = producao.addDays(-random.between(1, 3));
            entry.rastreabilidade = plant + QLatin1Char('-') + entry.dataAbate.toString(QStringLiteral("ddMMyy"));
            // The order number padded to seven digits, shared by the order's entries: 1001 gives
            // "CSI-0001001".
            entry.certificado = QStringLiteral("CSI-%1").arg(op, 7, 10, QLatin1Char('0'));
            entry.total = random.between(1, 140);
            entry.peso = std::round(entry.total * (60 + 10 * random.real()) * 1000) / 1000;
            entry.sif = plant.toLongLong();
            byType.append(entry);
            // Copied before its text changes, so both lists describe the same pieces with equal
            // totals and weights.
            Entrada habilitated = entry;
            // Keeps what follows the last " - ", or the whole text without one, then swaps the
            // word: "1002 - TRASEIRO CAPOTE" and "TRASEIRO SERROTE" both end as "TRASEIRO CAPOTE".
            habilitated.descricao = entry.descricao.section(QStringLiteral(" - "), -1).replace(
                QStringLiteral("SERROTE"), QStringLiteral("CAPOTE"));
            habilitated.habilitacao = QStringList{"MI", "CHN", "LG", "EUA"}[int(random.between(0, 3))];
            byHabilitation.append(habilitated);
        }
        auto byDescription = [](const Entrada &a, const Entrada &b) { return a.descricao < b.descricao; };
        std::stable_sort(byType.begin(), byType.end(), byDescription);
        std::stable_sort(byHabilitation.begin(), byHabilitation.end(), byDescription);
        // Replaces entries the run already holds for this OP; those of orders outside the
        // generated range stay.
        run.entradas.insert(op, byType);
        run.entradasPorHabilitacao.insert(op, byHabilitation);
    }
    run.setSaidas(saidas);
    run.impressos.linhaProducao = QStringLiteral("<Todas>");
    run.impressos.filtros.dataInicio = run.impressos.filtros.dataFim = producao;
    run.impressos.lblOrdemProducao = QStringLiteral("<Todas>");
    run.impressos.lblDestinos = QStringLiteral("<Todos>");
    run.impressos.filtros.quebraLoteEua = true;
    run.impressos.imprimiDataEmissao = true;
}

}  // namespace r20test
