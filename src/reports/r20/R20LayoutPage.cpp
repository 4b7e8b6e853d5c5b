// The page header and the page footer of the R20 report.
#include "reports/r20/R20Layout.h"
#include "reports/r20/R20LayoutParts.h"

namespace r20 {

using namespace layout;

void TR20Layout::MontaCabecalho()
{
    Band *band = ppHeaderBand1;
    band->setHeight(49.2);
    band->setMayGrow(true);

    ppImage1 = new Image(band, QStringLiteral("ppImage1"));  // the logo, loaded before the first run
    ppImage1->setGeometry(2.1, 2.1, 47.9, 16.1);
    ppDBText6 = data<DBText>(band, QStringLiteral("ppDBText6"), PipelineRelatorio, QStringLiteral("PROCESSO"), 53.4,
                             kWidth, 3.4, {14, true}, Qt::AlignRight);
    ppLine4 = hline(band, QStringLiteral("ppLine4"), 0, kWidth, 18.8);

    // The filter summary, set by ppRelatorioBeforePrint. Each line grows to the right with its text;
    // the left edges are staggered so that the colons of the six prefixes stand in one column, at
    // about 30 mm.
    const Font filterFont{9, false, true};
    auto filterLine = [&](const char *name, const char *caption, double left, double top) {
        Label *l = label(band, QString::fromLatin1(name), QString::fromUtf8(caption), left, 150, top, filterFont);
        l->setAutoSize(true);
        return l;
    };
    ppLabel20 = filterLine("ppLabel20", "Linha de Produção:", 2.1, 19.3);
    ppLabel24 = filterLine("ppLabel24", "Data Produção:", 7.5, 23.3);
    ppLabel16 = filterLine("ppLabel16", "Ordem Produção:", 4.5, 27.3);
    pplbldestino = filterLine("pplbldestino", "Destino: ", 17.9, 31.2);
    pplblTipoPeca = filterLine("pplblTipoPeca", "Tipo Peça: ", 14.4, 35.2);
    ppLblProduto = filterLine("ppLblProduto", "Produto: ", 17.6, 39.2);

    // The report code's box ends at the right margin, where the lines above and below it end.
    ppShape31 = shape(band, QStringLiteral("ppShape31"), kWidth - 10.6, 37.0, 10.6, 5.3, kCodeGrey);
    ppLabel25 = label(band, QStringLiteral("ppLabel25"), QStringLiteral("R20"), kWidth - 10.6, kWidth - 0.5, 37.3,
                      {11, true}, Qt::AlignRight);

    ppLine12 = hline(band, QStringLiteral("ppLine12"), 0, kWidth, 43.9);
    ppDBText13 = data<DBText>(band, QStringLiteral("ppDBText13"), PipelineRelatorio, QStringLiteral("SIF"), 0, kWidth,
                              46.0, {8, false, true});
}

void TR20Layout::MontaRodape()
{
    Band *band = ppFooterBand1;
    band->setHeight(24.1);
    const Font signatureFont{8, false, true};
    const Font footerFont{9};

    // Hidden signatures keep their room: the footer's height never changes.
    ppLineAssinatura1 = hline(band, QStringLiteral("ppLineAssinatura1"), 0, 56.9, 13.2);
    ppLabelAssinatura1 = label(band, QStringLiteral("ppLabelAssinatura1"), QStringLiteral("Inspetor da Rastreabilidade"),
                               10.1, 46.9, 13.2, signatureFont, Qt::AlignHCenter);
    ppLineAssinatura2 = hline(band, QStringLiteral("ppLineAssinatura2"), 125.4, 182.3, 13.2);
    ppLabelAssinatura2 = label(band, QStringLiteral("ppLabelAssinatura2"),
                               QStringLiteral("Supervisor da Rastreabilidade"), 134.1, 173.3, 13.2, signatureFont,
                               Qt::AlignHCenter);

    ppLine6 = hline(band, QStringLiteral("ppLine6"), 0, kWidth, 19.3);
    ppLabel21 = label(band, QStringLiteral("ppLabel21"), QStringLiteral("R20 - Biblioteca de relatórios do ERP"), 0,
                      62.0, 19.8, footerFont);
    ppNomeUsuario = label(band, QStringLiteral("ppNomeUsuario"), QStringLiteral("Usuario:"), 64.3, 77.8, 19.8,
                          footerFont, Qt::AlignRight);
    ppDBText10 = data<DBText>(band, QStringLiteral("ppDBText10"), PipelineRelatorio, QStringLiteral("NOME_USUARIO"),
                              79.4, 130.0, 19.8, footerFont);
    ppDBText10->setAutoSize(true);
    ppLabelEmissao = label(band, QStringLiteral("ppLabelEmissao"), QStringLiteral("Emissão:"), 131.2, 144.7, 19.8,
                           footerFont);
    ppSystemVariableEmissao = textBox<SystemVariable>(band, QStringLiteral("ppSystemVariableEmissao"), 145.0, 165.0,
                                                      19.8, footerFont, Qt::AlignLeft);
    ppSystemVariableEmissao->setVariable(SystemVariable::Variable::Date);
    // The page number ends at 181.0 mm whatever its digits; "Pag.:" stands at 170.4 mm while the
    // number leaves it room and moves left, half a blank before the number, when it does not (from
    // two digits on).
    ppLabel23 = label(band, QStringLiteral("ppLabel23"), QStringLiteral("Pag.:"), 170.4, 178.0, 19.8, footerFont);
    ppSystemVariable2 = textBox<SystemVariable>(band, QStringLiteral("ppSystemVariable2"), 177.45, 181.0, 19.8,
                                                footerFont, Qt::AlignRight);
    ppSystemVariable2->setVariable(SystemVariable::Variable::PageNumber);
}

}  // namespace r20
