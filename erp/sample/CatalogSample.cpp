// The product catalogue: preservation types (ZELTA_VEN), families and groups (ZELTA_PCP), materials
// (ZELTA_MAT) and the products themselves (ZELTA_VEN), from the carcass quarters that enter deboning
// to the boxed cuts that leave it; and the raw materials of each family and group (ZELTA_PCP).
#include "erp/sample/SampleModule.h"

#include <QHash>

namespace erp::sample {

namespace {

// The values are the ids written to TIPO_CONSERVACAO and repeated in each product row, so a new
// kind needs both an enumerator here and a row in generate().
enum Conservacao { Resfriado = 1, Congelado = 2 };

// A family's id is what kGroups and kRawMaterials refer to; changing one here means changing it in
// both tables.
struct Family {
    int id;
    const char *descricao;
    int referencia;  // 0: not traced
};

const Family kFamilies[] = {
    {1, "TRASEIRO", 1}, {2, "PONTA DE AGULHA", 2}, {3, "DIANTEIRO", 3}, {4, "MIÚDOS", 0}, {5, "RECORTES", 0},
};

// familia must be an id from kFamilies, since it is written as it stands into GRUPO.ID_FAMILIA.
struct Group {
    int id;
    int familia;
    const char *descricao;
};

// The first digit of a group's id repeats its family: 110, 101 and 102 belong to family 1, and 501
// to family 5.
const Group kGroups[] = {
    {110, 1, "QUARTO TRASEIRO"},      {101, 1, "CORTES NOBRES DO TRASEIRO"}, {102, 1, "CORTES DO TRASEIRO"},
    {210, 2, "PONTA DE AGULHA"},      {201, 2, "CORTES DA PONTA DE AGULHA"}, {310, 3, "QUARTO DIANTEIRO"},
    {301, 3, "CORTES DO DIANTEIRO"},  {401, 4, "MIÚDOS"},                    {501, 5, "RECORTES E APARAS"},
};

// Product codes are text; a few carry leading zeros, as codes typed in by the plant do. The production
// parts find a product by the number its code holds (TO_NUMBER), which no two codes share.
struct Product {
    // Must read as a decimal number, because generate() derives the material code and the lookup
    // key from it with toInt(), which gives 0 for other text.
    const char *codigo;
    const char *descricao;
    // An id from kGroups; the product reaches its family only through this group.
    int grupo;
    Conservacao conservacao;
    double pesoCaixa;  // 0: sold by the piece, no standard box
};

// A product's position in this table becomes its SEQUENCIAL_PRODUTO, counted from 1. New products
// belong at the end, as a row put in between renumbers all the products after it.
const Product kProducts[] = {
    {"1001", "TRASEIRO SERROTE", 110, Resfriado, 0},
    {"1002", "TRASEIRO CAPOTE", 110, Resfriado, 0},
    {"1003", "PONTA DE AGULHA", 210, Resfriado, 0},
    {"1004", "DIANTEIRO", 310, Resfriado, 0},
    {"2001", "PICANHA BOVINA RESFRIADA", 101, Resfriado, 18},
    {"2002", "PICANHA BOVINA CONGELADA", 101, Congelado, 18},
    {"2003", "FILÉ MIGNON BOVINO RESFRIADO", 101, Resfriado, 20},
    {"2004", "CONTRAFILÉ BOVINO RESFRIADO", 101, Resfriado, 25},
    {"2005", "ALCATRA BOVINA RESFRIADA", 102, Resfriado, 25},
    {"2006", "MAMINHA BOVINA RESFRIADA", 102, Resfriado, 20},
    {"02007", "COXÃO MOLE BOVINO CONGELADO", 102, Congelado, 27},
    {"2008", "COXÃO DURO BOVINO CONGELADO", 102, Congelado, 27},
    {"2009", "PATINHO BOVINO CONGELADO", 102, Congelado, 27},
    {"2010", "LAGARTO BOVINO RESFRIADO", 102, Resfriado, 25},
    {"2101", "FRALDINHA BOVINA RESFRIADA", 201, Resfriado, 20},
    {"2102", "COSTELA BOVINA CONGELADA", 201, Congelado, 27},
    {"2201", "ACÉM BOVINO CONGELADO", 301, Congelado, 27},
    {"2202", "PALETA BOVINA CONGELADA", 301, Congelado, 27},
    {"2203", "PEITO BOVINO CONGELADO", 301, Congelado, 27},
    {"02204", "CUPIM BOVINO RESFRIADO", 301, Resfriado, 20},
    {"2205", "MÚSCULO BOVINO CONGELADO", 301, Congelado, 27},
    {"02301", "FÍGADO BOVINO CONGELADO", 401, Congelado, 20},
    {"2302", "RABO BOVINO CONGELADO", 401, Congelado, 20},
    {"2401", "APARAS BOVINAS 80/20 CONGELADAS", 501, Congelado, 27},
};

// Code "02007" has the number 2007 and so the material code 502007; the leading zero plays no
// part.
constexpr int kMaterialOffset = 500000;  // a product's material code: this plus the number of its code

// Raw materials: the quarters weighed into deboning, and the trimmings a reprocessing order takes.
struct RawMaterial {
    // Must match a product in kProducts. A number that is not there would be looked up as sequence
    // 0 when the group's raw material is written.
    int codigo;  // the number of its product code
    int familia;
    int grupo;
};

// Family and group repeat what the product's own row says: 2401 is in group 501, which belongs to
// family 5. Keep them in step when a product moves to another group.
const RawMaterial kRawMaterials[] = {
    {1001, 1, 110}, {1002, 1, 110}, {1003, 2, 210}, {1004, 3, 310}, {2401, 5, 501},
};

// Writes the catalogue from the referenced tables to the referring ones: preservation types,
// families and groups, then materials and products, then the raw material links. The object has no
// state of its own; the product numbering lives inside one generate() call and starts at 1 each
// time.
class CatalogSample : public SampleModule {
public:
    QString name() const override { return QStringLiteral("catalogo"); }

    void generate(SampleContext &context) const override
    {
        TableWriter conservacao(context.db, QStringLiteral("ZELTA_VEN.TIPO_CONSERVACAO"),
                                {QStringLiteral("ID_TIPO_CONSERVACAO"), QStringLiteral("DESCRICAO")});
        conservacao.add({int(Resfriado), QStringLiteral("RESFRIADO")});
        conservacao.add({int(Congelado), QStringLiteral("CONGELADO")});

        TableWriter families(context.db, QStringLiteral("ZELTA_PCP.FAMILIA"),
                             {QStringLiteral("ID_FAMILIA"), QStringLiteral("DESCRICAO"),
                              QStringLiteral("REFERENCIA_RASTREABILIDADE")});
        // A reference of 0 is written as NULL, so untraced families such as MIÚDOS carry no number
        // at all.
        for (const Family &family : kFamilies)
            families.add({family.id, QString::fromUtf8(family.descricao),
                          family.referencia ? QVariant(family.referencia) : QVariant()});

        TableWriter groups(context.db, QStringLiteral("ZELTA_PCP.GRUPO"),
                           {QStringLiteral("ID_GRUPO"), QStringLiteral("ID_FAMILIA"), QStringLiteral("DESCRICAO")});
        for (const Group &group : kGroups)
            groups.add({group.id, group.familia, QString::fromUtf8(group.descricao)});

        // This writer and the next are used side by side: one pass over kProducts adds a material
        // and then the product that refers to it.
        TableWriter materials(context.db, QStringLiteral("ZELTA_MAT.MATERIAL"),
                              {QStringLiteral("CODIGO_MATERIAL"), QStringLiteral("DESCRICAO")});
        TableWriter products(context.db, QStringLiteral("ZELTA_VEN.PRODUTO"),
                             {QStringLiteral("SEQUENCIAL_PRODUTO"), QStringLiteral("CODIGO_PRODUTO"),
                              QStringLiteral("DESCRICAO"), QStringLiteral("ID_TIPO_CONSERVACAO"),
                              QStringLiteral("ID_GRUPO"), QStringLiteral("CODIGO_MATERIAL"),
                              QStringLiteral("PESO_PADRAO_CAIXA")});
        int sequencial = 0;
        // Maps the number of a product code to its sequence. The key is the number and not the
        // text, so the integer codes in kRawMaterials find their products whatever zeros the text
        // carries.
        QHash<int, int> sequencialOf;
        for (const Product &product : kProducts) {
            const QString descricao = QString::fromUtf8(product.descricao);
            const QString codigo = QString::fromLatin1(product.codigo);
            const int numero = codigo.toInt();
            materials.add({kMaterialOffset + numero, descricao});
            // CODIGO_PRODUTO keeps the text with its leading zeros, while CODIGO_MATERIAL is built
            // from the number. A box weight of 0 becomes NULL, as for the whole quarters.
            products.add({++sequencial, codigo, descricao, int(product.conservacao), product.grupo,
                          kMaterialOffset + numero, product.pesoCaixa > 0 ? QVariant(product.pesoCaixa) : QVariant()});
            sequencialOf.insert(numero, sequencial);
        }

        TableWriter familyMaterials(context.db, QStringLiteral("ZELTA_PCP.FAMILIA_MATERIA_PRIMA"),
                                    {QStringLiteral("CODIGO_MATERIAL"), QStringLiteral("ID_FAMILIA")});
        TableWriter groupMaterials(context.db, QStringLiteral("ZELTA_PCP.GRUPO_MATERIA_PRIMA"),
                                   {QStringLiteral("SEQUENCIAL_PRODUTO"), QStringLiteral("ID_GRUPO")});
        // One raw material goes into two tables under different keys: the family link uses the
        // material code, the group link the product sequence. For 2401 these are 502401 with
        // family 5, and 24 with group 501, as it is the 24th product. This loop needs sequencialOf
        // complete, so it must follow the product loop.
        for (const RawMaterial &raw : kRawMaterials) {
            familyMaterials.add({kMaterialOffset + raw.codigo, raw.familia});
            groupMaterials.add({sequencialOf.value(raw.codigo), raw.grupo});
        }
    }
};

}  // namespace

// The class is local to this source file, so other code gets it through this function and owns the
// result.
std::unique_ptr<SampleModule> makeCatalogSample()
{
    return std::make_unique<CatalogSample>();
}

}  // namespace erp::sample
