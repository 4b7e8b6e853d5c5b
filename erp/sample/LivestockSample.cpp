// ZELTA_PEC: the habilitations (slaughter destinations) and each company's parameters.
#include "erp/sample/SampleModule.h"

namespace erp::sample {

namespace {

// Only classificacao may be nullptr, which generate() writes as a null value. The sigla is read as
// Latin-1 and must stay plain ASCII, while descricao is read as UTF-8 and may carry accents.
struct Destination {
    int id;
    const char *descricao;
    const char *sigla;
    int prioridade;
    bool classificado;
    const char *classificacao;
};

// The ids are repeated as plain numbers in kReceptionDestinations (receptions) and kMarkets (sales
// orders). Renumbering a row here without changing both would silently give those rows another
// destination. Id 0 must stay unused, because kMarkets takes it for no destination.
const Destination kDestinations[] = {
    {1, "UNIÃO EUROPÉIA", "UE", 1, true, "UE"},
    {2, "ESTADOS UNIDOS", "EUA", 2, true, "EUA"},
    {3, "CHINA", "CHN", 3, true, "CHN"},
    {4, "CHILE", "CHL", 4, false, "CHL"},
    {5, "LISTA GERAL", "LG", 5, false, "LG"},
    {6, "MERCADO INTERNO", "MI", 9, false, nullptr},
};

// The two flags are kept as the integers the table stores and are written unconverted.
struct Parameters {
    int empresa;
    int dataEmissaoRelatorio;
    int utilizaDesclassificacaoBanda;
};

// Companies 3, 4 and 6 have no parameters row.
const Parameters kParameters[] = {{1, 1, 1}, {2, 0, 0}, {5, 1, 0}};

class LivestockSample : public SampleModule {
public:
    QString name() const override { return QStringLiteral("pecuaria"); }

    void generate(SampleContext &context) const override
    {
        TableWriter destinations(context.db, QStringLiteral("ZELTA_PEC.DESTINO_ABATE"),
                                 {QStringLiteral("ID_DESTINO_ABATE"), QStringLiteral("DESCRICAO"),
                                  QStringLiteral("SIGLA"), QStringLiteral("PRIORIDADE"),
                                  QStringLiteral("CLASSIFICADO_ABATE"), QStringLiteral("CLASSIFICACAO_RASTREABILIDADE")});
        for (const Destination &d : kDestinations)
            destinations.add({d.id, QString::fromUtf8(d.descricao), QLatin1String(d.sigla), d.prioridade,
                              d.classificado ? 1 : 0, d.classificacao ? QVariant(QLatin1String(d.classificacao)) : QVariant()});

        TableWriter parameters(context.db, QStringLiteral("ZELTA_PEC.PARAMETROS"),
                               {QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("DATA_EMISSAO_RELATORIO"),
                                QStringLiteral("UTILIZA_DESCLASSIFICACAO_BANDA")});
        // A company absent from kParameters gets no row at all rather than a row of zeros, so a
        // query that joins this table must allow for its absence.
        for (const Parameters &p : kParameters)
            parameters.add({p.empresa, p.dataEmissaoRelatorio, p.utilizaDesclassificacaoBanda});
    }
};

}  // namespace

std::unique_ptr<SampleModule> makeLivestockSample()
{
    return std::make_unique<LivestockSample>();
}

}  // namespace erp::sample
