// The groups of the main report and the column grid of the outputs: headings, detail line,
// destination totals and order totals. Detail and totals are 7 pt; the headings 7 pt bold italic on
// a grey background.
#include "reports/r20/R20Layout.h"
#include "reports/r20/R20LayoutParts.h"

namespace r20 {

using namespace layout;

namespace {

// Places the order groups, detail fields and totals of the main report on one set of column edges,
// so that headings, values and sums line up. MontaGrupos creates the groups that MontaTotais later
// takes footers from and passes to its sums as reset points, so it has to run first. MontaDetalhe
// needs only the detail band and the data set. The elements are kept in members because the print
// handlers switch some of them and the spreadsheet reads fields, formats and total captions back
// from them.
const Font kGridFont{7};
const Font kTotalFont{7, true};
const Font kHeadingFont{7, true, true};

// Columns of the grid, mm from the left margin.
struct Column {
    // Both values are edges, not a start and a width: textBox subtracts them, so kPeso, 109.0 to
    // 123.6, gives a box 14.6 mm wide.
    double left, right;
};
// Headings and detail fields take their edges from these constants, so moving a column here moves
// both; the wider total boxes share only the right edges.
constexpr Column kProduto{0.5, 11.9}, kDescricao{12.7, 59.5}, kRastreabilidade{59.8, 86.3}, kPecas{86.8, 93.9},
    kVolume{94.7, 108.5}, kPeso{109.0, 123.6}, kOp{123.8, 137.8}, kConservacao{138.6, 156.1}, kDestino{156.4, 185.0};

}  // namespace

// Groups are added outermost first, and that order is their nesting: the spreadsheet looks for
// breaks in the same sequence, where a new OP is level 0 and closes everything, while a new
// DESTINO alone is level 4 and closes just the destination.
void TR20Layout::MontaGrupos()
{
    Report &r = *ppRelatorio;
    ppGroup1 = r.addGroup(QStringLiteral("OP"), QStringLiteral("ppGroup1"));
    ppGroup1->setNewPage(true);
    // Breaks on the same field as ppGroup1, so both open together; the outer one carries the page
    // break and the order's totals, this one the header with entries and column headings.
    ppGroup3 = r.addGroup(QStringLiteral("OP"), QStringLiteral("ppGroup3"));
    ppGroup4 = r.addGroup(QStringLiteral("HABILITACAO"), QStringLiteral("ppGroup4"));
    GroupLOTE = r.addGroup(QStringLiteral("ID_LOTE_SEPARACAO"), QStringLiteral("GroupLOTE"));
    ppGroup5 = r.addGroup(QStringLiteral("DESTINO"), QStringLiteral("ppGroup5"));
    // The outline beside the preview's pages and the PDF's bookmarks: each order, and under it its
    // habilitations, where they start.
    ppGroup1->setOutlineCaption([this] {
        // The field is read when the caption is asked for, not while the layout is built, so it
        // follows the data set's current row.
        return QStringLiteral("O.P. ") + PipelineRelatorio->fieldByName(QStringLiteral("OP")).asString();
    });
    ppGroup4->setOutlineCaption([this] {
        const QString habilitacao = PipelineRelatorio->fieldByName(QStringLiteral("HABILITACAO")).asString().trimmed();
        // A blank or all-space habilitation gets a placeholder, since an empty caption would leave
        // an outline entry with nothing to read.
        return habilitacao.isEmpty() ? QStringLiteral("(sem habilitação)") : habilitacao;
    });

    // Level 2: the order's entries, then the column headings of its outputs.
    ppGroupHeaderBand3 = ppGroup3->header();
    ppGroupHeaderBand3->setObjectName(QStringLiteral("ppGroupHeaderBand3"));
    // Room for the entries region (9.0), a gap of 0.4 and the headings (6.7): 16.1 mm before
    // anything stretches.
    ppGroupHeaderBand3->setHeight(16.1);
    ppGroupHeaderBand3->setMayGrow(true);
    rgnSubReports = new Region(ppGroupHeaderBand3, QStringLiteral("rgnSubReports"));
    rgnSubReports->setGeometry(0, 0, kWidth, 9.0);
    rgnSubReports->setStretch(true);
    // One box, two sub-reports: ppGroupHeaderBand3BeforeGenerate shows exactly one of them.
    ppSubReport1 = new SubReport(rgnSubReports, QStringLiteral("ppSubReport1"));
    // Has the same rectangle as the sub-report below, so the two would print over each other if
    // both were visible.
    ppSubReport1->setGeometry(0, 0, kWidth, 9.0);
    ppSubRptRelEntrTotalPorHabilit = new SubReport(rgnSubReports, QStringLiteral("ppSubRptRelEntrTotalPorHabilit"));
    ppSubRptRelEntrTotalPorHabilit->setGeometry(0, 0, kWidth, 9.0);

    ppRegion1 = new Region(ppGroupHeaderBand3, QStringLiteral("ppRegion1"));
    ppRegion1->setGeometry(0, 9.4, kWidth, 6.7);
    // The entries region stretches with its content; without this shift the headings would stay at
    // 9.4 mm and be overprinted by a long list of entries.
    ppRegion1->setShiftRelativeTo(rgnSubReports);
    ppShape12 = shape(ppRegion1, QStringLiteral("ppShape12"), 0, 0, kWidth, 6.7, kHeadingGrey);
    ppShape12->setReprintOnOverflow(true);
    const double headingTop = 1.9;
    label(ppRegion1, QStringLiteral("ppLblTitProduto"), QStringLiteral("Produto"), 2.6, kDescricao.left, headingTop,
          kHeadingFont);
    label(ppRegion1, QStringLiteral("ppLblTitDescricao"), QStringLiteral("Descrição"), kDescricao.left, kDescricao.right,
          headingTop, kHeadingFont);
    // This heading takes two lines, at 0.4 and 3.3 mm, around the 1.9 mm of the single-line ones;
    // a 7 pt box is about 2.96 mm high, so the second ends near 6.3, inside the 6.7 mm region.
    label(ppRegion1, QStringLiteral("ppLblTitCodigo"), QStringLiteral("Código de"), kRastreabilidade.left,
          kRastreabilidade.right, 0.4, kHeadingFont, Qt::AlignHCenter);
    label(ppRegion1, QStringLiteral("ppLblTitRastreabilidade"), QStringLiteral("Rastreabilidade"),
          kRastreabilidade.left, kRastreabilidade.right, 3.3, kHeadingFont, Qt::AlignHCenter);
    // The two headings over the counts are a little wider than their columns: their boxes reach to
    // the next heading, so that neither is cut.
    label(ppRegion1, QStringLiteral("ppLblTitPecas"), QStringLiteral("Peças"), kPecas.left, kVolume.left, headingTop,
          kHeadingFont);
    label(ppRegion1, QStringLiteral("ppLblTitVolume"), QStringLiteral("Volume (cx)"), kVolume.left, kPeso.left,
          headingTop, kHeadingFont);
    label(ppRegion1, QStringLiteral("ppLblTitPeso"), QStringLiteral("Peso"), kPeso.left, kPeso.right, headingTop,
          kHeadingFont, Qt::AlignRight);
    label(ppRegion1, QStringLiteral("ppLblTitOp"), QStringLiteral("O.P."), kOp.left, kOp.right, headingTop,
          kHeadingFont, Qt::AlignRight);
    label(ppRegion1, QStringLiteral("ppLblTitConservacao"), QStringLiteral("Conservação"), kConservacao.left,
          kConservacao.right, headingTop, kHeadingFont);
    label(ppRegion1, QStringLiteral("ppLblTitDestino"), QStringLiteral("Destino"), kDestino.left, kDestino.right,
          headingTop, kHeadingFont);

    // Level 3: the habilitation.
    ppGroupHeaderBand4 = ppGroup4->header();
    ppGroupHeaderBand4->setObjectName(QStringLiteral("ppGroupHeaderBand4"));
    ppGroupHeaderBand4->setHeight(4.5);
    ppGroupHeaderBand4->setMayGrow(true);
    ppDBText4 = data<DBText>(ppGroupHeaderBand4, QStringLiteral("ppDBText4"), PipelineRelatorio,
                             QStringLiteral("HABILITACAO"), 0, 100.8, 0.9, kHeadingFont);

    // Level 4: the US lot, shown only when the lots are asked for (ppRelatorioBeforePrint).
    ppGroupHeaderBand6 = GroupLOTE->header();
    ppGroupHeaderBand6->setObjectName(QStringLiteral("ppGroupHeaderBand6"));
    ppGroupHeaderBand6->setHeight(5.6);
    // Kept in a member because ppGroupHeaderBand6BeforePrint hides the caption for rows without a
    // lot; the band itself is switched separately, for the whole run.
    ppLabel22 = label(ppGroupHeaderBand6, QStringLiteral("ppLabel22"), QStringLiteral("Lote EUA:"), 4.0, 16.1, 1.3,
                      kTotalFont, Qt::AlignRight);  // a little wider than designed, so that the caption is whole
    ppDBText2 = data<DBText>(ppGroupHeaderBand6, QStringLiteral("ppDBText2"), PipelineRelatorio,
                             QStringLiteral("ID_LOTE_SEPARACAO"), 16.7, 16.7 + 78.8, 1.3, kGridFont);
}

// The spreadsheet takes its output columns from these elements, so changing a field or format here
// changes the sheet too.
void TR20Layout::MontaDetalhe()
{
    Band *band = ppDetailBand1;
    band->setHeight(4.2);
    band->setMayGrow(true);  // as tall as the taller of the two memos
    const double top = 0.6;
    // Names and fields pass through fromLatin1, so they must stay within Latin-1. Text columns
    // leave the format empty; only the counts and the weight pass one.
    auto text = [&](const char *name, const char *field, Column column, Qt::Alignment alignment,
                    const QString &format = {}) {
        return data<DBText>(band, QString::fromLatin1(name), PipelineRelatorio, QString::fromLatin1(field), column.left,
                            column.right, top, kGridFont, alignment, format);
    };
    auto memo = [&](const char *name, const char *field, Column column) {
        auto *m = data<DBMemo>(band, QString::fromLatin1(name), PipelineRelatorio, QString::fromLatin1(field),
                               column.left, column.right, top, kGridFont);
        // Long text makes the memo taller, and the band follows only because it may grow as well.
        m->setStretch(true);
        return m;
    };
    ppDBText25 = text("ppDBText25", "CODIGO_PRODUTO", kProduto, Qt::AlignRight);
    ppDBMemoDescProduto = memo("ppDBMemoDescProduto", "DESCRICAO_PRODUTO", kDescricao);
    ppDBText12 = text("ppDBText12", "CODIGO_RASTREABILIDADE", kRastreabilidade, Qt::AlignHCenter);
    // The QUANTIDADE, VOLUME and PESO fields must keep matching those summed in MontaTotais: the
    // spreadsheet finds a sum's column by field name and throws when none matches.
    ppDBText5 = text("ppDBText5", "QUANTIDADE", kPecas, Qt::AlignRight, kInteger);
    ppDBText8 = text("ppDBText8", "VOLUME", kVolume, Qt::AlignRight, kInteger);
    ppDBText9 = text("ppDBText9", "PESO", kPeso, Qt::AlignRight, kWeight);
    ppDBText11 = text("ppDBText11", "OP", kOp, Qt::AlignRight);
    ppDBText29 = text("ppDBText29", "CONSERVACAO", kConservacao, Qt::AlignLeft);
    ppdbMemoDestino = memo("ppdbMemoDestino", "DESTINO", kDestino);
}

// Needs ppGroup1 and ppGroup5 from MontaGrupos, both for their footers and as the points where the
// sums start again.
void TR20Layout::MontaTotais()
{
    // Each sum ends at the right edge of its column.
    const Column quantidade{76.7, kPecas.right}, volume{91.3, kVolume.right};

    // Level 5 footer: the destination's totals.
    ppGroupFooterBand5 = ppGroup5->footer();
    ppGroupFooterBand5->setObjectName(QStringLiteral("ppGroupFooterBand5"));
    ppGroupFooterBand5->setHeight(4.8);
    ppShape2 = shape(ppGroupFooterBand5, QStringLiteral("ppShape2"), 0, 0, kWidth, 4.8, kHeadingGrey);
    ppLabel3 = label(ppGroupFooterBand5, QStringLiteral("ppLabel3"), QStringLiteral("TOTAL DO DESTINO:"), 5.0, 50.0, 0.9,
                     kTotalFont);
    // Totals can have more digits than a single line, so the box starts further left: 76.7 to 93.9
    // is 17.2 mm against 7.1 for the detail column. Resetting on ppGroup5 restarts the sum at
    // outer breaks too, so one destination under two habilitations gets two totals.
    ppDBCalc3 = sum(ppGroupFooterBand5, QStringLiteral("ppDBCalc3"), PipelineRelatorio, QStringLiteral("QUANTIDADE"),
                    ppGroup5, quantidade.left, quantidade.right, 0.9, kTotalFont, kInteger);
    ppDBCalc1 = sum(ppGroupFooterBand5, QStringLiteral("ppDBCalc1"), PipelineRelatorio, QStringLiteral("VOLUME"),
                    ppGroup5, volume.left, volume.right, 0.9, kTotalFont, kInteger);
    ppDBCalc2 = sum(ppGroupFooterBand5, QStringLiteral("ppDBCalc2"), PipelineRelatorio, QStringLiteral("PESO"), ppGroup5,
                    kPeso.left, kPeso.right, 0.9, kTotalFont, kWeight);

    // Level 1 footer: the order's totals, between two lines.
    ppGroupFooterBand1 = ppGroup1->footer();
    ppGroupFooterBand1->setObjectName(QStringLiteral("ppGroupFooterBand1"));
    ppGroupFooterBand1->setHeight(5.3);
    ppLine9 = hline(ppGroupFooterBand1, QStringLiteral("ppLine9"), 0, kWidth, 0);
    ppLabel28 = label(ppGroupFooterBand1, QStringLiteral("ppLabel28"), QStringLiteral("TOTAL"), 0, 20.0, 1.1,
                      kTotalFont);
    // Resets on the order, so it runs on across the destinations: two of 10 and 15 pieces print 25
    // here.
    ppDBCalc8 = sum(ppGroupFooterBand1, QStringLiteral("ppDBCalc8"), PipelineRelatorio, QStringLiteral("QUANTIDADE"),
                    ppGroup1, quantidade.left, quantidade.right, 1.1, kTotalFont, kInteger);
    ppDBCalc9 = sum(ppGroupFooterBand1, QStringLiteral("ppDBCalc9"), PipelineRelatorio, QStringLiteral("VOLUME"),
                    ppGroup1, volume.left, volume.right, 1.1, kTotalFont, kInteger);
    // Starts at 106.4 instead of the column's 109.0, which gives the order's weight the same 17.2
    // mm as the other two sums.
    ppDBCalc10 = sum(ppGroupFooterBand1, QStringLiteral("ppDBCalc10"), PipelineRelatorio, QStringLiteral("PESO"),
                     ppGroup1, 106.4, kPeso.right, 1.1, kTotalFont, kWeight);
    // The line is 0.3 mm high, so at 5.0 it ends exactly at the band's 5.3 mm; moving it down
    // needs a taller band.
    ppLine10 = hline(ppGroupFooterBand1, QStringLiteral("ppLine10"), 0, kWidth, 5.0);
}

}  // namespace r20
