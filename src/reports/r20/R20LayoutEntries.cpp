// The two entries sub-reports of ppGroupHeaderBand3: the order's entries (ppSubReport1) and its
// entries by piece type and habilitation (ppSubRptRelEntrTotalPorHabilit). Both print inline in the
// band, over the entries data sets that the run queries again for each order.
#include "reports/r20/R20Layout.h"
#include "reports/r20/R20LayoutParts.h"

namespace r20 {

using namespace layout;

namespace {

const Font kEntryFont{8};
const Font kEntryHeadingFont{8, true, true};
const Font kEntrySumFont{7, true};

// One column heading: its edges in mm from the band's left, and its texts as plain literals.
// titleBand() reads the name as Latin-1 but the caption as UTF-8, which captions such as "Peças"
// need.
struct Heading {
    const char *name;
    const char *caption;
    double left, right;
    Qt::Alignment alignment;
};

// A grey title band holding the headings of the columns.
void titleBand(Band *band, const QString &shapeName, double height, double headingTop,
               std::initializer_list<Heading> headings)
{
    // The same height goes to the band and to the shape, so the grey fills the band from top to
    // bottom.
    band->setHeight(height);
    shape(band, shapeName, 0, 0, kWidth, height, kHeadingGrey);
    for (const Heading &h : headings)
        label(band, QString::fromLatin1(h.name), QString::fromUtf8(h.caption), h.left, h.right, headingTop,
              kEntryHeadingFont, h.alignment);
}

}  // namespace

// Fills the child report of ppSubReport1, which must exist by now. Each element is bound to
// ppBDEPipeline1 once; the data set's rows are replaced for every order, while the elements and
// their binding stay.
void TR20Layout::MontaSubRelatorioEntradas()
{
    ppChildReport1 = ppSubReport1->report();
    ppChildReport1->setObjectName(QStringLiteral("ppChildReport1"));
    ppChildReport1->setDataSet(ppBDEPipeline1);
    platform::db::DataSet *ds = ppBDEPipeline1;

    ppTitleBand1 = ppChildReport1->title();
    ppTitleBand1->setObjectName(QStringLiteral("ppTitleBand1"));
    // The column edges are written here and again in the detail fields below, so moving a column
    // means changing both. Rastreabilidade, for one, runs from 52.4 to 78.1 in each. For
    // right-aligned columns the right edge is what lines up: O.P. starts at 44.7 here and at 38.3
    // in the detail, but they end at 50.8 and 50.7.
    titleBand(ppTitleBand1, QStringLiteral("ppShapeEntradas"), 8.7, 4.0,
              {{"ppLblEntradas", "Entradas", 0.3, 34.2, Qt::AlignLeft},
               {"ppLblEntrOp", "O.P.", 44.7, 50.8, Qt::AlignRight},
               {"ppLblEntrRastreabilidade", "Rastreabilidade", 52.4, 78.1, Qt::AlignLeft},
               {"ppLblEntrCertificado", "Certificado", 79.1, 112.7, Qt::AlignLeft},
               {"ppLblEntrDataAbate", "Data Abate", 113.8, 130.2, Qt::AlignLeft},
               {"ppLblEntrEmbalagem", "Embalagem", 131.0, 147.7, Qt::AlignLeft},
               {"ppLblEntrPecas", "Peças", 149.0, 158.3, Qt::AlignRight},
               {"ppLblEntrPeso", "Peso", 159.0, 175.4, Qt::AlignRight},
               {"ppLblEntrSif", "SIF", 177.0, kWidth, Qt::AlignRight}});

    ppDetailBand2 = ppChildReport1->detail();
    ppDetailBand2->setObjectName(QStringLiteral("ppDetailBand2"));
    ppDetailBand2->setHeight(4.2);
    // The 4.2 mm suit a short row. The description and the certificate are memos whose text may
    // need more, so the band is allowed to grow.
    ppDetailBand2->setMayGrow(true);
    const double top = 0.4;
    // Fixes the band, data set, top and font for the plain fields of a row, so that they share one
    // line. The two memos call data() directly because they are of another element type.
    auto text = [&](const char *name, const char *field, double left, double right,
                    Qt::Alignment alignment = Qt::AlignLeft, const QString &format = {}) {
        return data<DBText>(ppDetailBand2, QString::fromLatin1(name), ds, QString::fromLatin1(field), left, right, top,
                            kEntryFont, alignment, format);
    };
    // Its size is set for each row by ppDetailBand2BeforePrint.
    ppDBMemoDescricaoMP = data<DBMemo>(ppDetailBand2, QStringLiteral("ppDBMemoDescricaoMP"), ds,
                                       QStringLiteral("DESCRICAO"), 0.3, 37.1, top, {8, true});
    ppDBText19 = text("ppDBText19", "OP", 38.3, 50.7, Qt::AlignRight);
    // Asks for the order number again when a row runs over, so that the continued part still shows
    // its order.
    ppDBText19->setReprintOnOverflow(true);
    ppDBText7 = text("ppDBText7", "RASTREABILIDADE", 52.4, 78.1);
    ppDBMemo1 = data<DBMemo>(ppDetailBand2, QStringLiteral("ppDBMemo1"), ds, QStringLiteral("CERTIFICADO_SANITARIO"),
                             79.1, 112.7, top, kEntryFont);
    ppDBText1 = text("ppDBText1", "DATA_ABATE", 113.8, 130.2, Qt::AlignLeft, kDay);
    // The production date stands under the heading "Embalagem".
    ppDBText17 = text("ppDBText17", "DATA_PRODUCAO", 131.0, 147.7, Qt::AlignLeft, kDay);
    ppDBText14 = text("ppDBText14", "TOTAL", 149.0, 158.3, Qt::AlignRight, kInteger);
    ppDBText18 = text("ppDBText18", "PESO", 159.0, 175.4, Qt::AlignRight, kWeight);
    ppDBText15 = text("ppDBText15", "SIF", 175.7, kWidth, Qt::AlignRight);  // at the margin, under the grey title

    // Totals over all the order's entries, without a caption.
    ppSummaryBand1 = ppChildReport1->summary();
    ppSummaryBand1->setObjectName(QStringLiteral("ppSummaryBand1"));
    ppSummaryBand1->setHeight(5.8);
    hline(ppSummaryBand1, QStringLiteral("ppLineEntradas"), 0, kWidth, 0.4);
    // The null group makes the sum run over the whole child report; ppDBCalc4 passes ppGroup2
    // instead to total one group.
    ppDBCalc11 = sum(ppSummaryBand1, QStringLiteral("ppDBCalc11"), ds, QStringLiteral("TOTAL"), nullptr, 149.0, 158.3,
                     1.4, kEntrySumFont, kInteger);
    // Ends at 175.4 like the PESO field above it, but starts 1.3 mm further left (157.7 against
    // 159.0), which leaves a longer total more room.
    ppDBCalc12 = sum(ppSummaryBand1, QStringLiteral("ppDBCalc12"), ds, QStringLiteral("PESO"), nullptr, 157.7, 175.4,
                     1.4, kEntrySumFont, kWeight);
}

// Fills the child report of ppSubRptRelEntrTotalPorHabilit, which must exist by now, over its own
// data set. Unlike the plain entries it has a HABILITACAO column, no certificate, and a level of
// totals between the rows and the summary.
void TR20Layout::MontaSubRelatorioHabilitacao()
{
    ppChildReport2 = ppSubRptRelEntrTotalPorHabilit->report();
    ppChildReport2->setObjectName(QStringLiteral("ppChildReport2"));
    ppChildReport2->setDataSet(ppRelEntrTotalPorHabilit);
    platform::db::DataSet *ds = ppRelEntrTotalPorHabilit;
    // Columns, mm from the left margin.
    constexpr double pecasLeft = 144.7, pecasRight = 155.8, pesoLeft = 158.2, pesoRight = 173.5;

    ppTitleBand2 = ppChildReport2->title();
    ppTitleBand2->setObjectName(QStringLiteral("ppTitleBand2"));
    // Peças and Peso take their edges from the constants above, shared with the detail and most of
    // the sums. The other columns repeat their numbers in the detail fields and must be changed in
    // both places.
    titleBand(ppTitleBand2, QStringLiteral("ppShapeEntrHabilitacao"), 7.7, 3.2,
              {{"ppLblHabEntradas", "Entradas", 0.0, 45.0, Qt::AlignLeft},
               {"ppLblHabRastreabilidade", "Rastreabilidade", 48.9, 73.5, Qt::AlignLeft},
               {"ppLblHabHabilitacao", "Habilitação", 77.3, 94.5, Qt::AlignLeft},
               {"ppLblHabDataAbate", "Data Abate", 101.1, 117.8, Qt::AlignLeft},
               {"ppLblHabEmbalagem", "Embalagem", 124.1, 140.8, Qt::AlignLeft},
               {"ppLblHabPecas", "Peças", pecasLeft, pecasRight, Qt::AlignRight},
               {"ppLblHabPeso", "Peso", pesoLeft, pesoRight, Qt::AlignRight},
               {"ppLblHabSif", "SIF", 175.4, 184.1, Qt::AlignRight}});

    // One group per piece type, kept on one page, with its totals.
    ppGroup2 = ppChildReport2->addGroup(QStringLiteral("DESCRICAO"), QStringLiteral("ppGroup2"));
    // Nothing here sorts the rows: the order in which DESCRICAO values arrive comes from the data
    // set alone.
    ppGroup2->setKeepTogether(true);
    ppGroup2->header()->setObjectName(QStringLiteral("ppGroupHeaderBand2"));
    // No element is placed in this header; it only leaves 0.3 mm above each group.
    ppGroup2->header()->setHeight(0.3);
    ppGroupFooterBand2 = ppGroup2->footer();
    ppGroupFooterBand2->setObjectName(QStringLiteral("ppGroupFooterBand2"));
    ppGroupFooterBand2->setHeight(4.8);
    hline(ppGroupFooterBand2, QStringLiteral("ppLineHabGrupo"), 0, kWidth, 0);
    // The sums end where the detail's figures end, so that they stand under them.
    ppDBCalc4 = sum(ppGroupFooterBand2, QStringLiteral("ppDBCalc4"), ds, QStringLiteral("TOTAL"), ppGroup2, 138.6,
                    pecasRight, 1.0, kEntrySumFont, kInteger);
    // Passing ppGroup2 limits the sum to the rows of one DESCRICAO.
    ppDBCalc5 = sum(ppGroupFooterBand2, QStringLiteral("ppDBCalc5"), ds, QStringLiteral("PESO"), ppGroup2, pesoLeft,
                    pesoRight, 1.0, kEntrySumFont, kWeight);

    ppDetailBand3 = ppChildReport2->detail();
    ppDetailBand3->setObjectName(QStringLiteral("ppDetailBand3"));
    // No growth is requested here, unlike in ppDetailBand2: the row holds no memos.
    ppDetailBand3->setHeight(4.5);
    const double top = 0.55;
    // The counterpart of the helper in MontaSubRelatorioEntradas(), bound to this band, data set
    // and top.
    auto text = [&](const char *name, const char *field, double left, double right,
                    Qt::Alignment alignment = Qt::AlignLeft, const QString &format = {}) {
        return data<DBText>(ppDetailBand3, QString::fromLatin1(name), ds, QString::fromLatin1(field), left, right, top,
                            kEntryFont, alignment, format);
    };
    // Created without the helper because its font differs from kEntryFont.
    ppDBText38 = data<DBText>(ppDetailBand3, QStringLiteral("ppDBText38"), ds, QStringLiteral("DESCRICAO"), 0.0, 45.0,
                              top, {8, true, true});
    // The field takes its size from its text rather than from the 45 mm given above; the next
    // column starts at 48.9.
    ppDBText38->setAutoSize(true);
    ppDBText40 = text("ppDBText40", "RASTREABILIDADE", 48.9, 73.5);
    ppDBText45 = text("ppDBText45", "HABILITACAO", 77.3, 94.5);
    ppDBText41 = text("ppDBText41", "DATA_ABATE", 101.1, 117.8, Qt::AlignLeft, kDay);
    // As in the other sub-report, "Embalagem" heads the production date.
    ppDBText42 = text("ppDBText42", "DATA_PRODUCAO", 124.1, 140.8, Qt::AlignLeft, kDay);
    ppDBText43 = text("ppDBText43", "TOTAL", pecasLeft, pecasRight, Qt::AlignRight, kInteger);
    ppDBText44 = text("ppDBText44", "PESO", pesoLeft, pesoRight, Qt::AlignRight, kWeight);
    ppDBText3 = text("ppDBText3", "SIF", 175.4, 184.1, Qt::AlignRight);

    ppSummaryBand2 = ppChildReport2->summary();
    ppSummaryBand2->setObjectName(QStringLiteral("ppSummaryBand2"));
    ppSummaryBand2->setHeight(7.4);
    // This line and the one at 5.6 enclose the grand totals, which start at 1.5; the band's 7.4 mm
    // leave 1.8 below the second line.
    hline(ppSummaryBand2, QStringLiteral("ppLineHabTotal1"), 0, kWidth, 0);
    // One size above kEntrySumFont, so the grand totals stand out from the group sums.
    const Font totalFont{8, true};
    ppLabel27 = label(ppSummaryBand2, QStringLiteral("ppLabel27"), QStringLiteral("TOTAL GERAL"), 0, 40.0, 1.5,
                      {8, true, true});
    // With no group given, the sum covers all the groups: footers showing 12 and 8 pieces lead to
    // 20 here.
    ppDBCalc6 = sum(ppSummaryBand2, QStringLiteral("ppDBCalc6"), ds, QStringLiteral("TOTAL"), nullptr, 138.6, pecasRight,
                    1.5, totalFont, kInteger);
    // Starts 1.3 mm left of pesoLeft (156.9 against 158.2) but keeps pesoRight, so the figure
    // still ends under the group sums.
    ppDBCalc7 = sum(ppSummaryBand2, QStringLiteral("ppDBCalc7"), ds, QStringLiteral("PESO"), nullptr, 156.9, pesoRight,
                    1.5, totalFont, kWeight);
    hline(ppSummaryBand2, QStringLiteral("ppLineHabTotal2"), 0, kWidth, 5.6);
}

}  // namespace r20
