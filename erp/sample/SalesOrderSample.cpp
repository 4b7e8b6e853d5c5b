// ZELTA_VEN: the sales orders the deboning room packs for. Every Monday each producing company
// takes one order per market: a habilitation (slaughter destination) and a destination country, or
// the home market, where a habilitation or a country may be missing.
#include "erp/sample/PlantModel.h"
#include "erp/sample/SampleModule.h"

namespace erp::sample {

namespace {

struct Market {
    int destino;  // ZELTA_PEC.DESTINO_ABATE; 0: none
    int pais;     // ZELTA_FIS.PAIS; 0: none (home market)
    const char *cliente;
};

const Market kMarkets[] = {
    {1, 8, "CARNI ITALIANE SPA"},        {1, 9, "HOLLAND MEAT BV"},          {2, 3, "US BEEF IMPORTERS INC"},
    {3, 2, "SHANGHAI FOOD TRADING"},     {3, 5, "HK PRIME MEATS LTD"},       {4, 4, "FRIGORIFICO ANDINO SA"},
    {5, 6, "AL WATANIA FOODS"},          {5, 7, "CAIRO MEAT COMPANY"},       {5, 11, "MANILA COLD STORAGE"},
    {6, 0, "REDE SUPERMERCADOS BOM PRECO"}, {0, 0, "ACOUGUE CENTRAL LTDA"},
};

const int kProducingCompanies[] = {1, 2, 3};

class SalesOrderSample : public SampleModule {
public:
    QString name() const override { return QStringLiteral("vendas"); }

    void generate(SampleContext &context) const override
    {
        const SampleOptions &options = context.options;
        if (options.days <= 0) return;
        TableWriter orders(context.db, QStringLiteral("ZELTA_VEN.ORDEM_VENDA"),
                           {QStringLiteral("ID_ORDEM_VENDA"), QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("NUMERO"),
                            QStringLiteral("DATA_EMISSAO"), QStringLiteral("CLIENTE"),
                            QStringLiteral("ID_DESTINO_ABATE"), QStringLiteral("PAIS_DESTINO")});
        const QDate first = options.lastDay.addDays(1 - options.days);
        qint64 id = 0;
        for (QDate monday = first.addDays(1 - first.dayOfWeek()); monday <= options.lastDay; monday = monday.addDays(7)) {
            for (int empresa : kProducingCompanies) {
                int number = 0;
                for (const Market &market : kMarkets) {
                    orders.add({++id, empresa,
                                QStringLiteral("%1/%2-%3").arg(monday.toString(QStringLiteral("yyMMdd"))).arg(empresa).arg(++number),
                                dayText(monday), QString::fromUtf8(market.cliente),
                                market.destino ? QVariant(market.destino) : QVariant(),
                                market.pais ? QVariant(market.pais) : QVariant()});
                }
            }
        }
    }
};

}  // namespace

std::unique_ptr<SampleModule> makeSalesOrderSample()
{
    return std::make_unique<SalesOrderSample>();
}

}  // namespace erp::sample
