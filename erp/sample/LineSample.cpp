// ZELTA_PCP: the plants' production lines, and the provenances of the raw material they work.
#include "erp/sample/SampleModule.h"

namespace erp::sample {

namespace {

// The 0 of sif and the nullptr of local are markers that generate() turns into null values, so a
// line without its own SIF or place does not get a 0 or an empty text.
struct Line {
    int id;
    int empresa;
    const char *descricao;
    char tipoProcesso;       // D deboning, M slaughter
    qint64 sif;              // 0: the company's
    const char *local;       // nullptr: none
    bool ativa;
};

// ProductionSample passes ids 3 and 6 as literals to the slaughter floors of companies 1 and 2, so
// renumbering those rows means changing it too.
const Line kLines[] = {
    {1, 1, "DESOSSA 1", 'D', 1234, "CAMPO GRANDE - MS", true},
    {2, 1, "DESOSSA 2", 'D', 0, nullptr, true},
    {3, 1, "ABATE", 'M', 1234, "CAMPO GRANDE - MS", true},
    {4, 1, "DESOSSA ANTIGA", 'D', 0, nullptr, false},
    {5, 2, "DESOSSA", 'D', 0, "BARRA DO GARÇAS - MT", true},
    {6, 2, "ABATE", 'M', 0, "BARRA DO GARÇAS - MT", true},
    {7, 3, "DESOSSA", 'D', 3456, "GOIÂNIA - GO", true},
};

// The position in this list decides ID_PROCEDENCIA: the first text gets 1, the third 3. Append new
// ones at the end, since an insertion renumbers those after it.
const char *const kProvenances[] = {"ABATE PRÓPRIO", "RECEBIMENTO DE OUTRA UNIDADE", "COMPRA DE TERCEIROS"};

class LineSample : public SampleModule {
public:
    QString name() const override { return QStringLiteral("linhas"); }

    void generate(SampleContext &context) const override
    {
        TableWriter lines(context.db, QStringLiteral("ZELTA_PCP.LINHA_PRODUCAO"),
                          {QStringLiteral("ID_LINHA_PRODUCAO"), QStringLiteral("CODIGO_EMPRESA"),
                           QStringLiteral("DESCRICAO"), QStringLiteral("TIPO_PROCESSO"), QStringLiteral("SIF"),
                           QStringLiteral("LOCAL_PRODUCAO"), QStringLiteral("ATIVA")});
        // The process letter goes in as a one-character text, not as a character code, and ativa
        // as 1 or 0.
        for (const Line &line : kLines)
            lines.add({line.id, line.empresa, QString::fromUtf8(line.descricao), QString(QLatin1Char(line.tipoProcesso)),
                       line.sif > 0 ? QVariant(line.sif) : QVariant(),
                       line.local ? QVariant(QString::fromUtf8(line.local)) : QVariant(), line.ativa ? 1 : 0});

        TableWriter provenances(context.db, QStringLiteral("ZELTA_PCP.PROCEDENCIA"),
                                {QStringLiteral("ID_PROCEDENCIA"), QStringLiteral("DESCRICAO")});
        int id = 0;
        // The increment comes before the use, so the ids start at 1.
        for (const char *descricao : kProvenances)
            provenances.add({++id, QString::fromUtf8(descricao)});
    }
};

}  // namespace

std::unique_ptr<SampleModule> makeLineSample()
{
    return std::make_unique<LineSample>();
}

}  // namespace erp::sample
