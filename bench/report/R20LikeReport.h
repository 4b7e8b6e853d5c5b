/*
 * Builds made-up rows in memory and a report layout bound to them, so no database is involved. The
 * constructor first fills the main data set and then lays out the bands; the caller generates from
 * the public report member. While pages are made, a handler on the inner order group's header
 * reads the order number from the main data set's current row and refills the entries data set,
 * which the sub-report then prints. The values depend only on the order and row numbers, so each
 * build gives the same data.
 */
#pragma once
// A synthetic report shaped like R20: page header with a logo and the filter lines, groups by
// production order (new page), habilitation and destination, an entries sub-report per order fetched
// again for each order, a 9-column detail with stretching memos, totals per destination and per order,
// and a page footer with signatures, user, issue date and page number. About 35 to 45 detail lines a
// page, two pages per order. Used by the benchmark and, with few orders, by the preview window's tests.
#include "platform/db/Query.h"
#include "platform/report/Report.h"

#include <QBuffer>
#include <QDateTime>
#include <QLinearGradient>
#include <QPainter>
#include <memory>

namespace r20like {

using namespace platform::report;
using platform::db::Column;
using platform::db::FieldType;
using platform::db::ResultDataSet;
using platform::db::ResultSet;

// Drawing text needs a QGuiApplication, so one must exist before a report is constructed, as
// build() calls this for the header.
inline QByteArray logoPng()
{
    // A new QImage has undefined pixels; the gradient fill below covers the whole rectangle.
    QImage logo(480, 150, QImage::Format_RGB32);
    QPainter p(&logo);
    QLinearGradient g(0, 0, 480, 150);
    g.setColorAt(0, QColor(150, 20, 30));
    g.setColorAt(1, QColor(240, 200, 120));
    p.fillRect(logo.rect(), g);
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("Liberation Sans"), 40, QFont::Bold));
    p.drawText(logo.rect(), Qt::AlignCenter, QStringLiteral("FRIGORÍFICO"));
    // Painting has to end before the image is saved, as the painter would otherwise still be
    // active on it.
    p.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    return png;
}

// The handlers installed by build() capture this, so the object must stay at the same address for
// as long as its report is generated.
class R20LikeReport {
public:
    // fillMain() divides by this to split an order into 2 habilitations of 3 destinations each;
    // changing it moves those boundaries and the totals.
    static constexpr int RowsPerOrder = 64;
    static constexpr int EntriesPerOrder = 6;

    // The number of orders sets the size: 10 orders give 640 main rows. Zero leaves the main data
    // set with its columns but no rows.
    explicit R20LikeReport(int orders) : main(std::make_unique<ResultDataSet>()), entries(std::make_unique<ResultDataSet>())
    {
        fillMain(orders);
        build();
    }

    // Declared before report so that they outlive it: members are destroyed in reverse order, and
    // the report's items are given raw pointers to both data sets.
    std::unique_ptr<ResultDataSet> main;
    // Has no result until fetchEntries() first runs, and then holds the entries of one order at a
    // time.
    std::unique_ptr<ResultDataSet> entries;
    Report report;

private:
    // Rows come out in unbroken blocks by order, then habilitation, then destination, the same
    // nesting as the groups in build(). Keep that order when changing the data, or a group would
    // be split into several.
    void fillMain(int orders)
    {
        ResultSet r;
        for (const char *name : {"SIF", "CODIGO_RASTREABILIDADE", "VOLUME", "PESO", "CODIGO_PRODUTO",
                                 "DESCRICAO_PRODUTO", "CONSERVACAO", "HABILITACAO", "PROCESSO", "NOME_USUARIO",
                                 "QUANTIDADE", "OP", "DESTINO", "ID_LOTE_SEPARACAO"})
            r.columns.append(Column{QString::fromLatin1(name), FieldType::String});
        const QStringList habilitations = {"UNIÃO EUROPEIA", "MERCADO INTERNO"};
        const QStringList destinations = {"ALEMANHA", "PAÍSES BAIXOS", "ITÁLIA"};
        const QStringList products = {"FILÉ MIGNON RESFRIADO EMBALADO A VÁCUO", "CONTRAFILÉ", "ALCATRA COMPLETA COM MAMINHA",
                                      "PICANHA", "COXÃO MOLE", "LAGARTO", "MÚSCULO DIANTEIRO CONGELADO"};
        for (int op = 1; op <= orders; ++op) {
            for (int i = 0; i < RowsPerOrder; ++i) {
                // Integer division: rows 0 to 31 give 0 and rows 32 to 63 give 1.
                const int h = i * 2 / RowsPerOrder;
                // i * 6 / 64 counts six blocks, starting at rows 0, 11, 22, 32, 43 and 54; % 3
                // repeats the three destinations in the second habilitation. The fourth block
                // starts at row 32, exactly where the habilitation changes.
                const int d = (i * 6 / RowsPerOrder) % 3;
                // Each order starts one product further on: order 1 at index 1, order 2 at index
                // 2, wrapping after 7.
                const int product = (op + i) % products.size();
                // Values follow the order of the column names above. Order 12, row 5 gets the code
                // BR0000120005 and OP 100012. Over an order's 64 rows the quantities add up to
                // 1591, the volumes to 829 and the weights to 22028, whatever the order, which
                // gives figures to compare the printed totals with.
                r.rows.append({QStringLiteral("SIF 1234 - FRIGORÍFICO MODELO LTDA"),
                               QStringLiteral("BR%1%2").arg(op, 6, 10, QLatin1Char('0')).arg(i, 4, 10, QLatin1Char('0')),
                               10 + i % 7, 245.75 + i * 3.125, 1000 + product, products[product],
                               i % 3 ? QStringLiteral("RESFRIADO") : QStringLiteral("CONGELADO"), habilitations[h],
                               QStringLiteral("DESOSSA DE BOVINOS"), QStringLiteral("OPERADOR"), 20 + i % 11,
                               100000 + op, destinations[d], QVariant()});
            }
        }
        // Numbers as numbers, as the data layer delivers them.
        for (auto &row : r.rows) {
            row[2] = row[2].toInt();
            row[3] = row[3].toDouble();
            row[4] = row[4].toInt();
            row[10] = row[10].toInt();
            row[11] = row[11].toInt();
        }
        // These positions, like those in the loop above, count along the name list: 2 VOLUME, 3
        // PESO, 4 CODIGO_PRODUTO, 10 QUANTIDADE, 11 OP. A column inserted before them shifts them
        // all.
        r.columns[2].type = r.columns[4].type = r.columns[10].type = r.columns[11].type = FieldType::Int32;
        r.columns[3].type = FieldType::Double;
        main->setResult(r);
        main->open();
    }

    // The entries of the current order, as the group handler fetches them again.
    void fetchEntries()
    {
        // The main data set must stand on a row of the order being printed. The number read is the
        // full one, such as 100001, so the first entry's traceability becomes 1051000010.
        const int op = main->valueAt(main->currentRow(), main->fieldIndex("OP")).toInt();
        ResultSet r;
        for (const char *name : {"DESCRICAO", "OP", "RASTREABILIDADE", "DATA_ABATE", "DATA_PRODUCAO",
                                 "CERTIFICADO_SANITARIO", "TOTAL", "PESO", "SIF"})
            r.columns.append(Column{QString::fromLatin1(name), FieldType::String});
        // Positions 6 and 7 are TOTAL and PESO, the two columns the sub-report's summary
        // calculates on.
        r.columns[6].type = FieldType::Int32;
        r.columns[7].type = FieldType::Double;
        const QDateTime day(QDate(2024, 5, 2), QTime(0, 0));
        for (int i = 0; i < EntriesPerOrder; ++i)
            r.rows.append({i % 2 ? QStringLiteral("TRASEIRO SERROTE") : QStringLiteral("DIANTEIRO"), op,
                           QStringLiteral("105%1%2").arg(op).arg(i), day, day.addDays(1),
                           QStringLiteral("CERT-%1/%2").arg(op).arg(i), 40 + i, 3250.5 + i * 10.25, 1234});
        // The same data set object is closed, refilled and reopened, so the pointers the
        // sub-report's items hold stay valid from one order to the next.
        entries->close();
        entries->setResult(r);
        entries->open();
    }

    // The base of label() and data(): creates the item under its parent and sets place, font and
    // alignment. The parent may also be a Region, and then left and top are written relative to
    // that region.
    template <class T>
    T *text(QObject *band, const QString &name, double left, double top, double width, double height,
            double size, bool bold = false, bool italic = false, Qt::Alignment align = Qt::AlignLeft)
    {
        auto *t = new T(band, name);
        t->setGeometry(left, top, width, height);
        t->setFont(QStringLiteral("Arial"), size, bold, italic);
        t->setAlignment(align);
        return t;
    }
    // The height follows from the font size: size 9 gives 4.05 and size 7 gives 3.15, which fits
    // the 4.2 detail band below a top of 0.3.
    Label *label(QObject *band, const QString &caption, double left, double top, double width, double size,
                 bool bold = false, bool italic = false, Qt::Alignment align = Qt::AlignLeft)
    {
        auto *l = text<Label>(band, {}, left, top, width, size * 0.45, size, bold, italic, align);
        l->setCaption(caption);
        return l;
    }
    // The field name doubles as the item's name, so names such as PESO occur in several bands; a
    // search by name has to start from the right band.
    template <class T>
    T *data(QObject *band, platform::db::DataSet *ds, const QString &field, double left, double top, double width,
            double size, bool bold = false, bool italic = false, Qt::Alignment align = Qt::AlignLeft,
            const QString &format = {})
    {
        auto *t = text<T>(band, field, left, top, width, size * 0.45, size, bold, italic, align);
        t->setDataField(ds, field);
        t->setDisplayFormat(format);
        return t;
    }
    // The default width of 184.6 is the full printed width, also used by the grey backgrounds and
    // the regions.
    void line(QObject *band, double top, double left = 0, double width = 184.6)
    {
        auto *l = new Line(band);
        l->setGeometry(left, top, width, 0.3);
    }
    Shape *shape(QObject *band, double left, double top, double width, double height, QColor color)
    {
        auto *s = new Shape(band);
        s->setGeometry(left, top, width, height);
        s->setBrushColor(color);
        return s;
    }

    void build()
    {
        // The part after the semicolon is for negative numbers. Weights show three decimals, which
        // the row step of 3.125 needs: row 63 weighs 442.625.
        const QString integer = QStringLiteral("#,0;-#,0"), weight = QStringLiteral("#,0.000;-#,0.000");
        const QColor grey(239, 239, 239);
        Report &r = report;
        r.setDataSet(main.get());

        Band *header = r.pageHeader();
        header->setHeight(49.2);
        auto *logo = new Image(header, QStringLiteral("ppImage1"));
        logo->setGeometry(2.1, 2.1, 47.9, 16.1);
        logo->loadFromData(logoPng());
        data<DBText>(header, main.get(), "PROCESSO", 53.4, 3.4, 131.2, 14, true, false, Qt::AlignRight);
        line(header, 18.8);
        // The three lists run in parallel, one entry for each filter line, and the loop's 6 must
        // match their length. Lines with a longer heading start further left.
        const double lefts[] = {2.1, 7.4, 4.2, 16.9, 13.8, 16.9};
        const double tops[] = {19.3, 23.3, 27.3, 31.2, 35.2, 39.2};
        const QStringList captions = {"Linha de Produção: 3 - DESOSSA", "Data Produção: 01/05/2024 A 31/05/2024",
                                      "Ordem Produção: <Todas>", "Destino: <Todos>",
                                      "Tipo Peça:  Traseiro /  Ponta de Agulha /  Dianteiro", "Produto: <Todos>"};
        for (int i = 0; i < 6; ++i) label(header, captions[i], lefts[i], tops[i], 150, 9, false, true)->setAutoSize(true);
        shape(header, 174.4, 37.0, 10.6, 5, QColor(238, 238, 238));
        label(header, "R20", 174.4, 37.4, 10.3, 11, true, false, Qt::AlignRight);
        line(header, 43.9);
        data<DBText>(header, main.get(), "SIF", 0, 46.0, 184.6, 8, false, true);

        Band *footer = r.pageFooter();
        footer->setHeight(24.1);
        line(footer, 13.2, 0, 56.9);
        label(footer, "Inspetor da Rastreabilidade", 10.1, 13.8, 36.8, 8, false, true, Qt::AlignHCenter);
        line(footer, 13.2, 125.4, 56.9);
        label(footer, "Supervisor da Rastreabilidade", 134.1, 13.8, 39.2, 8, false, true, Qt::AlignHCenter);
        line(footer, 19.3);
        label(footer, "Sistema de gestão", 0, 19.8, 50, 9);
        label(footer, "Usuario:", 64.3, 19.8, 13.5, 9, false, false, Qt::AlignRight);
        data<DBText>(footer, main.get(), "NOME_USUARIO", 79.4, 19.8, 30, 9)->setAutoSize(true);
        label(footer, "Emissão:", 131.2, 19.8, 13, 9);
        // Keeps the variable that SystemVariable starts out with; the page number item below is
        // the one that sets its own.
        text<SystemVariable>(footer, "emissao", 145.0, 19.8, 22, 4, 9);
        label(footer, "Pag.:", 170.4, 19.8, 8, 9);
        auto *page = text<SystemVariable>(footer, "pagina", 173.0, 19.8, 8.0, 4, 9, false, false, Qt::AlignRight);
        page->setVariable(SystemVariable::Variable::PageNumber);

        // Two groups share the field OP and so break together. The outer one starts the page and
        // carries the order totals in its footer, the inner one carries the entries and column
        // headings in its header.
        Group *orders = r.addGroup("OP", "ppGroup1");
        orders->setNewPage(true);
        Group *orderHeader = r.addGroup("OP", "ppGroup3");
        Group *habilitation = r.addGroup("HABILITACAO", "ppGroup4");
        Group *destination = r.addGroup("DESTINO", "ppGroup5");

        // Totals per order.
        Band *orderFooter = orders->footer();
        orderFooter->setHeight(5.3);
        line(orderFooter, 0);
        label(orderFooter, "TOTAL", 0, 1, 20, 7, true);
        // Shared by the order and destination footers, which differ in the group that resets the
        // totals. The local Column hides the data layer's type of that name inside the lambda.
        auto sums = [&](Band *band, Group *reset, double top) {
            struct Column { const char *field; double left, width; QString format; };
            // The boxes are wider than the detail columns but end at the same right edge, so the
            // figures line up: 76.7 + 17.2 = 93.9 for QUANTIDADE, as 86.8 + 7.1 in the detail.
            // Move both together.
            for (const Column &c : {Column{"QUANTIDADE", 76.7, 17.2, integer}, Column{"VOLUME", 91.3, 17.2, integer},
                                    Column{"PESO", 106.4, 17.2, weight}}) {
                auto *calc = data<DBCalc>(band, main.get(), c.field, c.left, top, c.width, 7, true, false, Qt::AlignRight, c.format);
                calc->setResetGroup(reset);
            }
        };
        sums(orderFooter, orders, 1);
        line(orderFooter, 5.0);

        // Entries sub-report and column headings.
        Band *entriesBand = orderHeader->header();
        entriesBand->setHeight(16.1);
        entriesBand->setMayGrow(true);
        // Has to happen before the band is generated, because the sub-report inside it reads the
        // entries; otherwise it would print those of the order before.
        entriesBand->setBeforeGenerate([this](Band *) { fetchEntries(); });
        auto *region = new Region(entriesBand, QStringLiteral("rgnSubReports"));
        region->setGeometry(0, 0, 184.6, 9);
        // The 9 given is only a start: a title of 8.7, six rows of 4.2 and a summary of 5.8
        // already take 39.7. So both the region and the band have to grow.
        region->setStretch(true);
        auto *sub = new SubReport(region, QStringLiteral("ppSubReport1"));
        sub->setGeometry(0, 0, 184.6, 9);
        ChildReport *child = sub->report();
        child->setDataSet(entries.get());
        child->title()->setHeight(8.7);
        shape(child->title(), 0, 0, 184.6, 8.7, grey);
        struct Heading { const char *caption; double left, width; Qt::Alignment align; };
        for (const Heading &h : {Heading{"Entradas", 0.3, 33.9, Qt::AlignLeft}, Heading{"O.P.", 44.7, 6.1, Qt::AlignRight},
                                 Heading{"Rastreabilidade", 52.4, 25, Qt::AlignLeft}, Heading{"Certificado", 79.1, 30, Qt::AlignLeft},
                                 Heading{"Data Abate", 113.8, 16, Qt::AlignLeft}, Heading{"Embalagem", 131, 16, Qt::AlignLeft},
                                 Heading{"Peças", 149, 9.3, Qt::AlignRight}, Heading{"Peso", 159, 16.4, Qt::AlignRight},
                                 Heading{"SIF", 177, 8.2, Qt::AlignRight}})
            label(child->title(), QString::fromUtf8(h.caption), h.left, 4.0, h.width, 8, true, true, h.align);
        Band *entryRow = child->detail();
        entryRow->setHeight(4.2);
        entryRow->setMayGrow(true);
        auto *description = data<DBMemo>(entryRow, entries.get(), "DESCRICAO", 0.3, 0.2, 36.8, 8, true);
        // One memo item serves every row, so the size is set both ways each time, or it would stay
        // small after the first long text. DIANTEIRO has 9 characters and keeps 8; TRASEIRO
        // SERROTE has 16 and gets 6. Column 0 is DESCRICAO in fetchEntries().
        entryRow->setBeforePrint([this, description](Band *) {
            const QString text = entries->valueAt(entries->currentRow(), 0).toString();
            description->setFontSize(text.size() > 10 ? 6 : 8);
        });
        data<DBText>(entryRow, entries.get(), "OP", 38.3, 0.2, 12.4, 8, false, false, Qt::AlignRight)->setReprintOnOverflow(true);
        data<DBText>(entryRow, entries.get(), "RASTREABILIDADE", 52.4, 0.2, 25.7, 8);
        data<DBMemo>(entryRow, entries.get(), "CERTIFICADO_SANITARIO", 79.1, 0.2, 33.6, 8);
        data<DBText>(entryRow, entries.get(), "DATA_ABATE", 113.8, 0.2, 16.4, 8);
        data<DBText>(entryRow, entries.get(), "DATA_PRODUCAO", 131.0, 0.2, 16.7, 8);
        data<DBText>(entryRow, entries.get(), "TOTAL", 149.0, 0.2, 9.3, 8, false, false, Qt::AlignRight, integer);
        data<DBText>(entryRow, entries.get(), "PESO", 159.0, 0.2, 16.4, 8, false, false, Qt::AlignRight, weight);
        data<DBText>(entryRow, entries.get(), "SIF", 175.7, 0.2, 9.5, 8, false, false, Qt::AlignRight);
        child->summary()->setHeight(5.8);
        line(child->summary(), 0.3);
        // The six entries add up to 255 pieces and a weight of 19656.75 in every order, since
        // neither value depends on the order number.
        data<DBCalc>(child->summary(), entries.get(), "TOTAL", 149.0, 1.2, 9.3, 7, true, false, Qt::AlignRight, integer);
        data<DBCalc>(child->summary(), entries.get(), "PESO", 157.7, 1.2, 17.7, 7, true, false, Qt::AlignRight, weight);

        auto *headings = new Region(entriesBand, QStringLiteral("ppRegion1"));
        headings->setGeometry(0, 9.5, 184.6, 6.4);
        // Ties the headings to the end of the sub-report's region; at their fixed top of 9.5 they
        // would lie over the entries once that region has grown.
        headings->setShiftRelativeTo(region);
        shape(headings, 0, 0, 184.6, 6.4, grey)->setReprintOnOverflow(true);
        for (const Heading &h : {Heading{"Produto", 2.6, 10, Qt::AlignLeft}, Heading{"Descrição", 12.7, 40, Qt::AlignLeft},
                                 Heading{"Peças", 86.8, 8, Qt::AlignLeft}, Heading{"Volume (cx)", 94.7, 14, Qt::AlignLeft},
                                 Heading{"Peso", 109, 14.6, Qt::AlignRight}, Heading{"O.P.", 123.8, 14, Qt::AlignRight},
                                 Heading{"Conservação", 138.6, 17, Qt::AlignLeft}, Heading{"Destino", 156.4, 28, Qt::AlignLeft}})
            label(headings, QString::fromUtf8(h.caption), h.left, 1.8, h.width, 7, true, true, h.align);
        // This heading takes two lines, at 0.3 and 3.2, where the others have one at 1.8, so it is
        // left out of the list above.
        label(headings, "Código de", 59.8, 0.3, 26.5, 7, true, true, Qt::AlignHCenter);
        label(headings, "Rastreabilidade", 59.8, 3.2, 26.5, 7, true, true, Qt::AlignHCenter);

        Band *habHeader = habilitation->header();
        habHeader->setHeight(4.5);
        habHeader->setMayGrow(true);
        data<DBText>(habHeader, main.get(), "HABILITACAO", 0, 0.5, 100.8, 7, true, true);

        Band *destFooter = destination->footer();
        destFooter->setHeight(4.8);
        shape(destFooter, 0, 0, 184.6, 4.8, grey);
        label(destFooter, "TOTAL DO DESTINO:", 5.0, 0.8, 40, 7, true);
        // Resetting on the destination group gives six totals per order, because each destination
        // appears once under each habilitation.
        sums(destFooter, destination, 0.8);

        Band *detail = r.detail();
        detail->setHeight(4.2);
        // The product description and the destination are memos, so a long text can make a row
        // taller than 4.2, and the number of rows on a page varies.
        detail->setMayGrow(true);
        data<DBText>(detail, main.get(), "CODIGO_PRODUTO", 0.5, 0.3, 11.4, 7, false, false, Qt::AlignRight);
        data<DBMemo>(detail, main.get(), "DESCRICAO_PRODUTO", 12.7, 0.3, 46.8, 7);
        data<DBText>(detail, main.get(), "CODIGO_RASTREABILIDADE", 59.8, 0.3, 26.5, 7, false, false, Qt::AlignHCenter);
        data<DBText>(detail, main.get(), "QUANTIDADE", 86.8, 0.3, 7.1, 7, false, false, Qt::AlignRight, integer);
        data<DBText>(detail, main.get(), "VOLUME", 94.7, 0.3, 13.8, 7, false, false, Qt::AlignRight, integer);
        data<DBText>(detail, main.get(), "PESO", 109.0, 0.3, 14.6, 7, false, false, Qt::AlignRight, weight);
        data<DBText>(detail, main.get(), "OP", 123.8, 0.3, 14.0, 7, false, false, Qt::AlignRight);
        data<DBText>(detail, main.get(), "CONSERVACAO", 138.6, 0.3, 17.5, 7);
        data<DBMemo>(detail, main.get(), "DESTINO", 156.4, 0.3, 28.6, 7);
    }
};

}  // namespace r20like
