// ZELTA_FIS: the group's companies (with their logos) and the destination countries.
#include "erp/sample/CompanyLogo.h"
#include "erp/sample/SampleModule.h"
#include "platform/db/WallClock.h"

namespace erp::sample {

namespace {

// Decides what LOGOTIPO receives: BMP bytes, NULL, or PNG bytes of the same kind of drawing.
enum class Logo { Bitmap, None, NotABitmap };

// One row of EMPRESA before its derived values. The state registration, the check digits, the logo
// bytes and the registration date are not kept here but computed in generate().
struct Company {
    int code;
    const char *razaoSocial;
    const char *nomeFantasia;
    const char *cnpjBase;  // 12 digits; the check digits are computed
    qint64 sif;            // 0: none
    const char *endereco;
    const char *cidade;
    const char *uf;
    bool ativa;
    Logo logo;
    // Read only when a logo is drawn, so the companies without one leave it 0.
    QRgb color;
};

// Company 3 is one the demo account may not use; 4 has no logo; 5 keeps its logo as PNG, which
// reports cannot print; 6 is closed.
const Company kCompanies[] = {
    {1, "FRIGORÍFICO ZELTA S.A.", "ZELTA CAMPO GRANDE", "123456780001", 1234, "RODOVIA BR-163, KM 12",
     "CAMPO GRANDE", "MS", true, Logo::Bitmap, 0xff8b1a1a},
    {2, "FRIGORÍFICO ZELTA S.A.", "ZELTA BARRA DO GARÇAS", "123456780002", 2345, "AVENIDA MINISTRO JOÃO ALBERTO, 4500",
     "BARRA DO GARÇAS", "MT", true, Logo::Bitmap, 0xff1a4f8b},
    {3, "ZELTA ALIMENTOS LTDA", "ZELTA GOIÂNIA", "234567890001", 3456, "RODOVIA GO-060, KM 5", "GOIÂNIA", "GO", true,
     Logo::Bitmap, 0xff2e7d32},
    {4, "ZELTA COMERCIAL LTDA", "ZELTA COMERCIAL", "345678900001", 0, "RUA DA CONSOLAÇÃO, 1200", "SÃO PAULO", "SP",
     true, Logo::None, 0},
    {5, "ZELTA COUROS LTDA", "ZELTA COUROS", "456789010001", 4567, "RODOVIA BR-153, KM 130", "ARAGUAÍNA", "TO", true,
     Logo::NotABitmap, 0xff6d4c41},
    {6, "FRIGORÍFICO ZELTA S.A.", "ZELTA CÁCERES (DESATIVADA)", "123456780003", 5678, "RODOVIA BR-070, KM 3",
     "CÁCERES", "MT", false, Logo::None, 0},
};

struct Country {
    int id;
    const char *descricao;
    const char *sigla;
};

const Country kCountries[] = {
    {1, "BRASIL", "BRA"},          {2, "CHINA", "CHN"},        {3, "ESTADOS UNIDOS", "USA"},
    {4, "CHILE", "CHL"},           {5, "HONG KONG", "HKG"},    {6, "ARÁBIA SAUDITA", "SAU"},
    {7, "EGITO", "EGY"},           {8, "ITÁLIA", "ITA"},       {9, "PAÍSES BAIXOS", "NLD"},
    {10, "EMIRADOS ÁRABES UNIDOS", "ARE"}, {11, "FILIPINAS", "PHL"}, {12, "RÚSSIA", "RUS"},
};

// CNPJ check digits (modulo 11 with weights 2..9 from the right).
QString cnpj(const char *base)
{
    // Starts as the 12-digit base and grows by one digit in each round, to 14.
    QString digits = QLatin1String(base);
    // The first check digit has to be appended before the second round, because the second one is
    // computed over 13 digits including the first.
    for (int round = 0; round < 2; ++round) {
        int sum = 0, weight = 2;
        // Runs from the last digit to the first, as the weights are counted from the right; after
        // 9 they start again at 2.
        for (qsizetype i = digits.size() - 1; i >= 0; --i) {
            sum += digits.at(i).digitValue() * weight;
            weight = weight == 9 ? 2 : weight + 1;
        }
        const int rest = sum % 11;
        // A rest of 0 or 1 would give 11 or 10, which is not a single digit, so both become 0. For
        // the base 123456780001 the first sum is 222, rest 2, digit 9; with the 9 appended the sum
        // is 237, rest 6, digit 5. The number ends in 0001 95.
        digits += QString::number(rest < 2 ? 0 : 11 - rest);
    }
    return digits;
}

// Fills the two tables independently of each other: neither refers to the other's ids, so their
// order does not matter. Unset values are written as NULL through an empty QVariant.
class CompanySample : public SampleModule {
public:
    QString name() const override { return QStringLiteral("empresas"); }

    void generate(SampleContext &context) const override
    {
        TableWriter countries(context.db, QStringLiteral("ZELTA_FIS.PAIS"),
                              {QStringLiteral("ID_PAIS"), QStringLiteral("DESCRICAO"), QStringLiteral("SIGLA")});
        for (const Country &country : kCountries)
            countries.add({country.id, QString::fromUtf8(country.descricao), QLatin1String(country.sigla)});

        TableWriter companies(context.db, QStringLiteral("ZELTA_FIS.EMPRESA"),
                              {QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                               QStringLiteral("NOME_FANTASIA"), QStringLiteral("CNPJ"),
                               QStringLiteral("INSCRICAO_ESTADUAL"), QStringLiteral("SIF"),
                               QStringLiteral("ENDERECO"), QStringLiteral("CIDADE"), QStringLiteral("UF"),
                               QStringLiteral("ATIVA"), QStringLiteral("LOGOTIPO"), QStringLiteral("DATA_CADASTRO")});
        for (const Company &company : kCompanies) {
            // Stays empty for Logo::None, so that company's logo column is NULL and not a
            // zero-length value.
            QVariant logo;
            if (company.logo != Logo::None) {
                // The company code serves as the drawing's variant: companies 1, 2 and 3 get two,
                // three and four stripes.
                const QImage image = drawCompanyLogo(QColor::fromRgb(company.color), company.code);
                logo = encodeImage(image, company.logo == Logo::Bitmap ? "BMP" : "PNG");
            }
            // The state registration is the code times 1111111, padded to nine digits: company 1
            // gets 001111111. The registration date moves one month per code from January 2010, so
            // company 1 has 4 February and company 6 has 4 July, each at 09:00.
            companies.add({company.code, QString::fromUtf8(company.razaoSocial), QString::fromUtf8(company.nomeFantasia),
                           cnpj(company.cnpjBase), QStringLiteral("%1").arg(company.code * 1111111, 9, 10, QLatin1Char('0')),
                           company.sif > 0 ? QVariant(company.sif) : QVariant(), QString::fromUtf8(company.endereco),
                           QString::fromUtf8(company.cidade), QLatin1String(company.uf), company.ativa ? 1 : 0, logo,
                           platform::db::wallClock(QDate(2010, 1, 4).addMonths(company.code), QTime(9, 0))});
        }
    }
};

}  // namespace

// The caller owns the module; its class cannot be named outside this source file.
std::unique_ptr<SampleModule> makeCompanySample()
{
    return std::make_unique<CompanySample>();
}

}  // namespace erp::sample
