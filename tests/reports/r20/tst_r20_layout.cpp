// The R20 layout and its print-time handlers, on data given in code: the filter summary of the page
// header, what a second run keeps, one page group per production order, the lot band, the switch of
// the entries sub-reports, the entry description's size, the totals against the lines they add up,
// and a day of the demo plant read for overlapping or clipped texts.
#include "R20LayoutFixture.h"
#include "support/PdfOutline.h"

#include "platform/report/DisplayFormat.h"
#include "platform/report/Device.h"
#include "platform/report/PagePainter.h"
#include "platform/report/PdfDevice.h"
#include "platform/report/TextMetrics.h"

#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace r20test;
using namespace platform::report;

namespace {

// Measures are millimetres on an A4 page, 210 by 297. Positions in the tests are written relative
// to the column and moved onto the paper by adding Margin, so the column runs from 12.7 to 197.3.
constexpr double Margin = 12.7;
constexpr double Right = Margin + 184.6;     // the column's right edge on the paper
constexpr double PageNumberRight = Margin + 181.0;
// The footer is 24.1 mm high and stands on the bottom margin, which puts its top at 260.2 mm. Its
// last row, at +19.8, is therefore at 280.0 mm on each page.
constexpr double FooterTop = 297 - 12.7 - 24.1;

// Lets a report run without output: pages handed over are dropped, and the tests read the document
// the report keeps.
class NullDevice : public Device {
public:
    void addPage(const Document &, int) override {}
};

// The document is taken after the run because it is the run that fills it. Calling this twice with
// the same `run` prints the same report object again, which is how the second-run test works.
std::shared_ptr<const Document> generate(R20MemoryRun &run)
{
    NullDevice device;
    run.report().generate(device);
    return run.report().document();
}

// The limit itself counts as near. A NaN on either side compares false, so a figure that number()
// could not read, or that was not found, fails the check instead of passing it.
bool near(double a, double b, double tolerance = 0.05) { return std::abs(a - b) <= tolerance; }

// A default Item has page 0, which no real item has. Searches that find nothing, such as
// find(...).value(0), hand back that default, and callers test `page` to tell the two apart.
struct Item {
    int page = 0;  // 1-based
    PageItem item;
    FontSpec font;
    double right = 0;  // where the text ends, mm
};

// Every text item of the document, with its font and right edge, in page and painting order.
QList<Item> textItems(const Document &doc)
{
    TextMetrics metrics;
    QList<Item> items;
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const PageItem &item : doc.page(p).items) {
            if (item.kind != ItemKind::Text) continue;
            const FontSpec &font = doc.fonts.at(item.font);
            // The right edge is the origin plus the measured advance of the text, not the edge of
            // its box. A text longer than its box thus shows a `right` beyond the box, which the
            // long order list relies on.
            items.append({p + 1, item, font, item.origin.x() + metrics.width(font, item.text)});
        }
    return items;
}

QList<Item> find(const Document &doc, const QString &text)
{
    // Only whole texts match, so "TOTAL" does not find "TOTAL DO DESTINO:". The order of
    // textItems() is kept, which gives first(), last() and value(1) their meaning in the tests.
    QList<Item> found;
    for (const Item &i : textItems(doc))
        if (i.item.text == text) found.append(i);
    return found;
}

// The text standing at `left` mm on row `top` mm of a page (empty when none).
QString textAt(const Document &doc, int page, double left, double top)
{
    // The place compared is the corner of the item's box, within 0.05 mm, and the first item there
    // wins. An empty result is how the tests see that a switched-off element was not printed.
    for (const Item &i : textItems(doc))
        if (i.page == page && near(i.item.rect.top(), top) && near(i.item.rect.left(), left)) return i.item.text;
    return {};
}

// The first and last pixel columns with ink of one text item of `doc` painted alone, as the screen
// paints it at `scale` pixels per mm on a 96 dpi screen.
std::pair<int, int> inkColumns(const Document &doc, const PageItem &item, double scale)
{
    Document alone;
    Page page;
    PageItem copy = item;
    // A font is held as an index into its own document's list, so the copied item needs the index
    // of the same font in the new document; the old number could point elsewhere or nowhere.
    copy.font = alone.fontIndex(doc.fonts.at(item.font));
    page.items.append(copy);
    alone.addPage(page);
    QImage image(qCeil(210 * scale), qCeil(297 * scale), QImage::Format_RGB32);
    // 96 dots per inch are 96 / 0.0254, or about 3780 dots per metre. Set explicitly, the
    // resolution does not depend on the machine running the test.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    // A new QImage has undefined contents, and the scan below takes any dark pixel for ink.
    image.fill(Qt::white);
    QPainter painter(&image);
    PagePainter(alone).paint(painter, 0, QPointF(0, 0), scale);
    painter.end();
    // The box is widened to whole pixels, down at the top and up at the bottom, and kept inside
    // the image, since pixel() must not be asked for a row outside it.
    const int top = qFloor(item.rect.top() * scale), bottom = std::min(image.height() - 1, qCeil(item.rect.bottom() * scale));
    int first = -1, last = -1;
    // Goes column by column and leaves a column at its first ink pixel. `first` is set once and
    // `last` moves along; an item that paints no ink gives {-1, -1}.
    for (int x = 0; x < image.width(); ++x)
        for (int y = top; y <= bottom; ++y)
            if (qGray(image.pixel(x, y)) < 224) {  // ink, more than the faintest edge of antialiasing
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

double number(const QString &text)
{
    QString plain = text;
    // The thousands points have to go before the comma becomes a point: "12.345,679" turns into
    // "12345,679" and then "12345.679". In the other order the decimal point would be removed as
    // well.
    plain.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = plain.toDouble(&ok);
    return ok ? value : qQNaN();
}

// Rows of outputs: an order with `rows` lines over the destinations given, in the query's order.
QList<Saida> outputs(qint64 op, const QStringList &destinos, int rowsPerDestination, const QString &habilitacao = "MI")
{
    QList<Saida> rows;
    for (const QString &destino : destinos)
        for (int i = 0; i < rowsPerDestination; ++i) {
            Saida s;
            s.op = op;
            s.habilitacao = habilitacao;
            s.destino = destino;
            // Each destination starts again at product 2001. For order 1 the second line (i = 1)
            // is product 2002 with 10 + 3 + 1 = 14 pieces, volume 2 and weight 36.25 + 0.333 + 1 =
            // 37.583. The order number goes into the figures so that equal lines of different
            // orders differ.
            s.codigoProduto = 2001 + i;
            s.quantidade = 10 + i * 3 + op;
            s.volume = 1 + i % 4;
            s.peso = 18.125 * s.volume + i * 0.333 + op;
            rows.append(s);
        }
    return rows;
}

}  // namespace

// Each test function builds its own R20MemoryRun, sets data and filters on it, generates, and
// reads the resulting page model. Nothing is shared between them but the default locale.
class tst_R20Layout : public QObject {
    Q_OBJECT
private slots:
    // The expected figures are in Brazilian form, such as "650,500", which is also the form
    // number() reads.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void headerCaptions_data();
    void headerCaptions();
    void filterColonsStandInOneColumn();
    void secondRunKeepsCaptionsAndLogo_data();
    void secondRunKeepsCaptionsAndLogo();
    void elementsStandWhereDesigned_data();
    void elementsStandWhereDesigned();
    void footerSwitches_data();
    void footerSwitches();
    void eachOrderOnItsOwnPage();
    void emptyReportPrintsTheFrameOnly();
    void lotBand_data();
    void lotBand();
    void entriesSubReportSwitch_data();
    void entriesSubReportSwitch();
    void entryDatesPrintTheirDay_data();
    void entryDatesPrintTheirDay();
    void entryDescriptionSize();
    void totalsAreTheSumsOfTheirLines_data();
    void totalsAreTheSumsOfTheirLines();
    void samplePlantHasNoOverlapOrClipping_data();
    void samplePlantHasNoOverlapOrClipping();
    void pageNumberClearOfItsCaption();
    void longOrderListCutAtTheMargin();
    void outlineOfOrdersAndHabilitations();
};

// ---------------------------------------------------------------------------------------------
// Page header

void tst_R20Layout::headerCaptions_data()
{
    QTest::addColumn<QString>("linha");
    QTest::addColumn<int>("filtrarProducao");
    QTest::addColumn<int>("filtrarAbate");
    QTest::addColumn<QString>("ordens");
    QTest::addColumn<QString>("destinos");
    QTest::addColumn<QString>("pecas");  // ticked: T traseiro, P ponta de agulha, D dianteiro
    QTest::addColumn<bool>("capote");
    QTest::addColumn<double>("produto");
    // Compared as whole strings, spaces included. An empty string stands for a line that is not
    // printed, since textAt() returns the same for a place without text.
    QTest::addColumn<QStringList>("expected");  // the six lines, top to bottom

    const QString allTypes = "Tipo Peça:  Traseiro Serrote /  Ponta de Agulha /  Dianteiro";
    QTest::newRow("form defaults") << "<Todas>" << 1 << 0 << "" << "" << "TPD" << false << 0.0
                                   << QStringList{"Linha de Produção: <Todas>",
                                                  "Data Produção: 01/03/2024 A 05/03/2024", "Ordem Produção: <Todas>",
                                                  "Destino: <Todos>", allTypes, "Produto: <Todos>"};
    // With both date filters off the second line is empty, and the lines below it keep their
    // places.
    QTest::newRow("no date filter") << "3 - DESOSSA 1" << 0 << 0 << "" << "" << "TPD" << false << 0.0
                                    << QStringList{"Linha de Produção: 3 - DESOSSA 1", "", "Ordem Produção: <Todas>",
                                                   "Destino: <Todos>", allTypes, "Produto: <Todos>"};
    // The three leading spaces are the gap that separates the two ranges when both print; they
    // stay when the slaughter range stands alone.
    QTest::newRow("slaughter only") << "<Todas>" << 0 << 1 << "" << "" << "TPD" << false << 0.0
                                    << QStringList{"Linha de Produção: <Todas>",
                                                   "   Data Abate: 28/02/2024 A 03/03/2024", "Ordem Produção: <Todas>",
                                                   "Destino: <Todos>", allTypes, "Produto: <Todos>"};
    QTest::newRow("both ranges") << "<Todas>" << 1 << 1 << "" << "" << "TPD" << false << 0.0
                                 << QStringList{"Linha de Produção: <Todas>",
                                                "Data Produção: 01/03/2024 A 05/03/2024   Data Abate: 28/02/2024 A "
                                                "03/03/2024",
                                                "Ordem Produção: <Todas>", "Destino: <Todos>", allTypes,
                                                "Produto: <Todos>"};
    // Blank lines are skipped and each line is trimmed, carriage return included: " CHN \r\nMI\n"
    // becomes "CHN, MI" without an empty entry at the end.
    QTest::newRow("orders with a blank line") << "<Todas>" << 1 << 0 << "101\n\n205" << " CHN \r\nMI\n" << "TPD"
                                              << false << 0.0
                                              << QStringList{"Linha de Produção: <Todas>",
                                                             "Data Produção: 01/03/2024 A 05/03/2024",
                                                             "Ordem Produção: 101, 205", "Destino: CHN, MI", allTypes,
                                                             "Produto: <Todos>"};
    QTest::newRow("first order line blank") << "<Todas>" << 1 << 0 << "  \n205" << "\n" << "TPD" << false << 0.0
                                            << QStringList{"Linha de Produção: <Todas>",
                                                           "Data Produção: 01/03/2024 A 05/03/2024",
                                                           "Ordem Produção: 205", "Destino: <Todos>", allTypes,
                                                           "Produto: <Todos>"};
    // With the capote flag the hindquarter is named "Traseiro" instead of "Traseiro Serrote"; the
    // other two types do not change.
    QTest::newRow("capote") << "<Todas>" << 1 << 0 << "" << "" << "TPD" << true << 0.0
                            << QStringList{"Linha de Produção: <Todas>", "Data Produção: 01/03/2024 A 05/03/2024",
                                           "Ordem Produção: <Todas>", "Destino: <Todos>",
                                           "Tipo Peça:  Traseiro /  Ponta de Agulha /  Dianteiro", "Produto: <Todos>"};
    // The separator belongs to the hindquarter's own text, so it remains at the end when no other
    // type follows.
    QTest::newRow("hindquarter only") << "<Todas>" << 1 << 0 << "" << "" << "T" << false << 0.0
                                      << QStringList{"Linha de Produção: <Todas>",
                                                     "Data Produção: 01/03/2024 A 05/03/2024",
                                                     "Ordem Produção: <Todas>", "Destino: <Todos>",
                                                     "Tipo Peça:  Traseiro Serrote / ", "Produto: <Todos>"};
    // With no type ticked only the caption and its space are left, and the capote flag, though
    // set, adds nothing.
    QTest::newRow("no piece type, a product") << "<Todas>" << 1 << 0 << "" << "" << "" << true << 1234.0
                                              << QStringList{"Linha de Produção: <Todas>",
                                                             "Data Produção: 01/03/2024 A 05/03/2024",
                                                             "Ordem Produção: <Todas>", "Destino: <Todos>",
                                                             "Tipo Peça: ", "Produto: 1234 - CARNE"};
}

void tst_R20Layout::headerCaptions()
{
    QFETCH(QString, linha);
    QFETCH(int, filtrarProducao);
    QFETCH(int, filtrarAbate);
    QFETCH(QString, ordens);
    QFETCH(QString, destinos);
    QFETCH(QString, pecas);
    QFETCH(bool, capote);
    QFETCH(double, produto);
    QFETCH(QStringList, expected);

    R20MemoryRun run;
    run.setSaidas(outputs(1, {"MERCADO INTERNO"}, 1));
    r20::R20FiltrosImpressos &in = run.impressos;
    in.linhaProducao = linha;
    in.filtros.filtrarDataProducao = filtrarProducao;
    in.filtros.filtrarDataAbate = filtrarAbate;
    in.filtros.dataInicio = QDate(2024, 3, 1);
    in.filtros.dataFim = QDate(2024, 3, 5);
    in.filtros.dataAbateInicio = QDate(2024, 2, 28);
    in.filtros.dataAbateFim = QDate(2024, 3, 3);
    in.filtros.ordensProducao = ordens;
    // The "<Todas>" label is given only when the typed text is blank as a whole. "  \n205" is not,
    // so its label is empty and the caption has to come from the list.
    in.lblOrdemProducao = ordens.trimmed().isEmpty() ? "<Todas>" : "";
    in.filtros.destinos = destinos;
    in.lblDestinos = destinos.trimmed().isEmpty() ? "<Todos>" : "";
    in.filtros.traseiro = pecas.contains('T');
    in.filtros.pontaAgulha = pecas.contains('P');
    in.filtros.dianteiro = pecas.contains('D');
    in.ocorrenciaCapote = capote;
    in.filtros.produto = produto;
    in.produtoTexto = produto ? QString::number(produto) : QString("0");
    in.txtProduto = produto ? "CARNE" : "";

    auto doc = generate(run);
    // Box corners of the six lines, in mm from the margins. The left edges differ because the
    // captions have different lengths and their colons are meant to line up; the rows are about 4
    // mm apart.
    const double lefts[] = {2.1, 7.5, 4.5, 17.9, 14.4, 17.6};
    const double tops[] = {19.3, 23.3, 27.3, 31.2, 35.2, 39.2};
    QStringList lines;
    for (int i = 0; i < 6; ++i) lines << textAt(*doc, 1, Margin + lefts[i], Margin + tops[i]);
    QCOMPARE(lines, expected);
    for (const QString &line : expected) {
        if (line.isEmpty()) continue;
        const Item item = find(*doc, line).value(0);
        QCOMPARE(item.font.family, QString("Arial"));
        QCOMPARE(item.font.pointSize, 9.0);
        QVERIFY(item.font.italic && !item.font.bold);
    }
}

void tst_R20Layout::filterColonsStandInOneColumn()
{
    R20MemoryRun run;
    run.setSaidas(outputs(1, {"MERCADO INTERNO"}, 1));
    auto doc = generate(run);
    TextMetrics metrics;
    QList<double> colons;
    for (const QString prefix :
         {"Linha de Produção:", "Data Produção:", "Ordem Produção:", "Destino:", "Tipo Peça:", "Produto:"}) {
        Item line;
        for (const Item &i : textItems(*doc))
            if (i.page == 1 && i.item.text.startsWith(prefix)) line = i;
        QVERIFY2(line.page == 1, qPrintable(prefix));
        // Measuring the caption only up to its colon gives the colon's right edge whatever value
        // follows it, so the lines can be compared with each other.
        colons << line.item.origin.x() + metrics.width(line.font, prefix);
    }
    const auto [low, high] = std::minmax_element(colons.cbegin(), colons.cend());
    // The spread between the leftmost and the rightmost colon has to stay under 0.3 mm. The next
    // check places the column itself about 30 mm from the margin, as six equally misplaced lines
    // would pass this one.
    QVERIFY2(*high - *low < 0.3, qPrintable(QString("colons from %1 to %2 mm").arg(*low).arg(*high)));
    QVERIFY(near(*low - Margin, 30, 1.5));
}

void tst_R20Layout::secondRunKeepsCaptionsAndLogo_data()
{
    QTest::addColumn<QString>("logo");  // what the company's logo query gives
    QTest::newRow("picture") << "picture";
    QTest::newRow("none") << "none";
    QTest::newRow("failure") << "failure";
}

void tst_R20Layout::secondRunKeepsCaptionsAndLogo()
{
    QFETCH(QString, logo);
    R20MemoryRun run;
    run.setSaidas(outputs(1, {"MERCADO INTERNO"}, 2));
    run.impressos.filtros.ordensProducao = "1\n2";
    run.impressos.filtros.destinos = "MI";
    // Replaces the company's logo query and counts its calls. The three outcomes are a picture, an
    // empty image and an exception; the report has to print in each of them.
    run.layout->logotipo = [&]() -> QImage {
        ++run.logoCalls;
        if (logo == "failure") throw std::runtime_error("ORA-03113: end-of-file on communication channel");
        return logo == "picture" ? run.logo : QImage();
    };
    auto texts = [](const Document &doc) {
        QStringList list;
        for (const Item &i : textItems(doc)) list << i.item.text;
        return list;
    };
    auto images = [](const Document &doc) {
        int count = 0;
        for (const PageItem &item : doc.page(0).items) count += item.kind == ItemKind::Image;
        return count;
    };

    auto first = generate(run);
    // The texts are copied before the second run, so the comparison holds even if that run touches
    // the first document.
    const QStringList firstTexts = texts(*first);
    QVERIFY(firstTexts.contains("Ordem Produção: 1, 2"));
    QCOMPARE(images(*first), logo == "picture" ? 1 : 0);
    auto second = generate(run);
    QCOMPARE(texts(*second), firstTexts);  // the captions are rebuilt, not added to
    QCOMPARE(images(*second), images(*first));
    // One call over two runs, also when the query gave no picture or threw: the outcome of the
    // first attempt is kept and the query is not repeated.
    QCOMPARE(run.logoCalls, 1);
    if (logo == "picture") {
        const QList<PageItem> items = second->page(0).items;
        const PageItem image = *std::find_if(items.cbegin(), items.cend(),
                                             [](const PageItem &i) { return i.kind == ItemKind::Image; });
        QCOMPARE(image.rect, QRectF(Margin + 2.1, Margin + 2.1, 47.9, 16.1));
    }
}

// ---------------------------------------------------------------------------------------------
// Where the elements stand, and the footer's switches

void tst_R20Layout::elementsStandWhereDesigned_data()
{
    // Texts the test does not set itself, such as the SIF line, the user or product 2001, come
    // from the fixture's defaults.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("edge");  // "left", "right" or "centre" of the text
    QTest::addColumn<double>("x");       // mm from the column's left
    QTest::addColumn<double>("size");
    QTest::addColumn<QString>("style");  // "b" bold, "i" italic

    QTest::newRow("title") << "Rastreabilidade - Síntese de Produção (Desossa)" << "right" << 184.6 << 14.0 << "b";
    QTest::newRow("report code") << "R20" << "right" << 184.1 << 11.0 << "b";
    QTest::newRow("SIF line") << "Serviço de Inspeção Federal - SIF 1234 - CAMPO GRANDE - MS" << "left" << 0.0 << 8.0
                              << "i";
    QTest::newRow("entries heading") << "Certificado" << "left" << 79.1 << 8.0 << "bi";
    QTest::newRow("entries weight") << "650,500" << "right" << 175.4 << 8.0 << "";
    QTest::newRow("heading Peso") << "Peso" << "right" << 123.6 << 7.0 << "bi";
    // A centred text is given by the middle of its column: from 59.8 to 86.3 mm that is 73.05 mm.
    QTest::newRow("heading code") << "Rastreabilidade" << "centre" << (59.8 + 86.3) / 2 << 7.0 << "bi";
    QTest::newRow("habilitation") << "MI" << "left" << 0.0 << 7.0 << "bi";
    QTest::newRow("product code") << "2001" << "right" << 11.9 << 7.0 << "";
    QTest::newRow("traceability code") << "1234-030324" << "centre" << (59.8 + 86.3) / 2 << 7.0 << "";
    QTest::newRow("weight") << "19,125" << "right" << 123.6 << 7.0 << "";
    QTest::newRow("destination total") << "TOTAL DO DESTINO:" << "left" << 5.0 << 7.0 << "b";
    QTest::newRow("order total") << "TOTAL" << "left" << 0.0 << 7.0 << "b";
    QTest::newRow("inspector") << "Inspetor da Rastreabilidade" << "centre" << (10.1 + 46.9) / 2 << 8.0 << "i";
    QTest::newRow("supervisor") << "Supervisor da Rastreabilidade" << "centre" << (134.1 + 173.3) / 2 << 8.0 << "i";
    QTest::newRow("user caption") << "Usuario:" << "right" << 77.8 << 9.0 << "";
    QTest::newRow("user") << "R20DEMO" << "left" << 79.4 << 9.0 << "";
    QTest::newRow("page caption") << "Pag.:" << "left" << 170.4 << 9.0 << "";
    // The first "1" of the document is taken for the page number. The order below is 5, with 10
    // pieces and volume 2, so that none of these prints a "1" ahead of it.
    QTest::newRow("page number") << "1" << "right" << 181.0 << 9.0 << "";
}

void tst_R20Layout::elementsStandWhereDesigned()
{
    QFETCH(QString, text);
    QFETCH(QString, edge);
    QFETCH(double, x);
    QFETCH(double, size);
    QFETCH(QString, style);
    R20MemoryRun run;
    Saida s;
    s.op = 5;
    s.quantidade = 10;
    s.volume = 2;
    s.peso = 19.125;
    s.codigoRastreabilidade = "1234-030324";
    run.setSaidas({s});
    // One entry with default values for order 5, without which the entries' heading and weight
    // would have nothing to print.
    run.entradas[5] = {Entrada{}};
    auto doc = generate(run);
    const QList<Item> found = find(*doc, text);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    // "Peso" and "Rastreabilidade" head the entries' columns too; the grid's come after them.
    const Item &i = text == "Peso" || text == "Rastreabilidade" ? found.last() : found.first();
    // Reduces the three kinds of alignment to one position: the origin, the measured right edge,
    // or the middle between them. Margin is added in the comparison because the table counts from
    // the column's left.
    const double at = edge == "left" ? i.item.origin.x() : edge == "right" ? i.right : (i.item.origin.x() + i.right) / 2;
    QVERIFY2(near(at, Margin + x), qPrintable(QString("%1 at %2 mm").arg(edge).arg(at - Margin)));
    QCOMPARE(i.font.pointSize, size);
    QCOMPARE(i.font.bold, style.contains('b'));
    QCOMPARE(i.font.italic, style.contains('i'));
}

void tst_R20Layout::footerSwitches_data()
{
    QTest::addColumn<bool>("assinaturas");
    QTest::addColumn<bool>("emissao");
    // The two switches are set opposite to each other in both cases, so a footer that tied one to
    // the other would fail.
    QTest::newRow("signatures, no issue date") << true << false;
    QTest::newRow("issue date, no signatures") << false << true;
}

void tst_R20Layout::footerSwitches()
{
    QFETCH(bool, assinaturas);
    QFETCH(bool, emissao);
    R20MemoryRun run;
    // 80 lines of order 1 take two pages and order 2 starts the third, so the footer is checked on
    // a page where the order runs on as well as on one where it ends.
    run.setSaidas(outputs(1, {"CHINA", "MERCADO INTERNO"}, 40) + outputs(2, {"CHINA"}, 3));  // three pages
    run.impressos.filtros.assinaturas = assinaturas;
    run.impressos.imprimiDataEmissao = emissao;
    auto doc = generate(run);
    QCOMPARE(doc->pageCount(), 3);
    const QString today = QDate::currentDate().toString("dd/MM/yyyy");
    for (int page = 1; page <= 3; ++page) {
        int signatureLines = 0;
        // The signature rules are line items, not texts, and are counted by their height on the
        // page, 273.4 mm, with 0.3 mm of tolerance. There is one for each of the two signers.
        for (const PageItem &item : doc->page(page - 1).items)
            signatureLines += item.kind == ItemKind::Line && near(item.rect.top(), FooterTop + 13.2, 0.3) ? 1 : 0;
        QCOMPARE(signatureLines, assinaturas ? 2 : 0);
        const bool inspector = !textAt(*doc, page, Margin + 10.1, FooterTop + 13.2).isEmpty();
        QCOMPARE(inspector, assinaturas);
        QCOMPARE(textAt(*doc, page, Margin + 131.2, FooterTop + 19.8), emissao ? QString("Emissão:") : QString());
        QCOMPARE(textAt(*doc, page, Margin + 145.0, FooterTop + 19.8), emissao ? today : QString());
        // Whatever is hidden, the rest of the footer stays where it is.
        QCOMPARE(textAt(*doc, page, Margin + 79.4, FooterTop + 19.8), QString("R20DEMO"));
        QCOMPARE(textAt(*doc, page, Margin + 170.4, FooterTop + 19.8), QString("Pag.:"));
    }
}

// ---------------------------------------------------------------------------------------------
// Production orders, lots and entries

void tst_R20Layout::eachOrderOnItsOwnPage()
{
    R20MemoryRun run;
    // Order 7 runs over three pages; 8 and 9 fit on one each.
    run.setSaidas(outputs(7, {"CHINA", "HONG KONG", "MERCADO INTERNO"}, 30) + outputs(8, {"CHILE"}, 2) +
                  outputs(9, {"EGITO"}, 1, "LISTA GERAL"));
    for (qint64 op : {7, 8, 9}) {
        Entrada e;
        e.certificado = QString("CERT-%1").arg(op);
        run.entradas[op] = {e};
    }
    auto doc = generate(run);
    QCOMPARE(doc->pageCount(), 5);
    // The entries are fetched again once for each order, on its first row.
    QCOMPARE(run.reopenedFor, (QList<qint64>{7, 8, 9}));
    const QList<Item> starts = find(*doc, "Entradas");
    QCOMPARE(starts.size(), 3);  // the order's header is not repeated where the order runs on
    QList<int> startPages;
    for (const Item &i : starts) startPages << i.page;
    QCOMPARE(startPages, (QList<int>{1, 4, 5}));
    // Each order's certificate has to stand on the page where that order starts, which shows that
    // the entries were fetched for the right order.
    const QHash<qint64, int> entriesPage = {{7, 1}, {8, 4}, {9, 5}};
    for (qint64 op : {7, 8, 9}) QCOMPARE(find(*doc, QString("CERT-%1").arg(op)).value(0).page, entriesPage.value(op));
    // Every order line stands on a page of its own order, and the page numbers run on.
    const QHash<int, QString> orderOfPage = {{1, "7"}, {2, "7"}, {3, "7"}, {4, "8"}, {5, "9"}};
    // The order column is recognised by its place and font: 7 pt, not bold, ending 137.8 mm from
    // the margin. All lines there are checked, so a row carried onto another order's page would be
    // found.
    for (const Item &i : textItems(*doc)) {
        if (near(i.right, Margin + 137.8) && i.font.pointSize == 7 && !i.font.bold)
            QCOMPARE(i.item.text, orderOfPage.value(i.page));
    }
    // The page number is looked up by its right edge and row and not by its text, because small
    // numbers also occur in the grid.
    for (int page = 1; page <= 5; ++page) {
        QString number;
        for (const Item &i : textItems(*doc))
            if (i.page == page && near(i.right, PageNumberRight) && near(i.item.rect.top(), FooterTop + 19.8))
                number = i.item.text;
        QCOMPARE(number, QString::number(page));
    }
}

void tst_R20Layout::emptyReportPrintsTheFrameOnly()
{
    R20MemoryRun run;  // no output rows
    auto doc = generate(run);
    QCOMPARE(doc->pageCount(), 1);
    QVERIFY(run.reopenedFor.isEmpty());
    // The caption ends in its space because no line is set on this run. It shows that the page
    // header prints without any data, while the order's header, "Entradas", does not.
    QCOMPARE(find(*doc, "Linha de Produção: ").size(), 1);
    QCOMPARE(find(*doc, "Entradas").size(), 0);
    QCOMPARE(find(*doc, "1").size(), 1);  // the page number
}

void tst_R20Layout::lotBand_data()
{
    QTest::addColumn<bool>("quebraLoteEua");
    QTest::newRow("lots asked") << true;
    QTest::newRow("lots not asked") << false;
}

void tst_R20Layout::lotBand()
{
    QFETCH(bool, quebraLoteEua);
    R20MemoryRun run;
    // Both lines belong to the same destination but get different lots; the two lines added after
    // them have none. That gives three groups of destination and lot.
    QList<Saida> rows = outputs(1, {"ESTADOS UNIDOS"}, 2, "ESTADOS UNIDOS");
    rows[0].lote = "030324200501";
    rows[1].lote = "030324200502";
    rows += outputs(1, {"MERCADO INTERNO"}, 2, "MI");  // no lot
    run.setSaidas(rows);
    run.impressos.filtros.quebraLoteEua = quebraLoteEua;
    auto doc = generate(run);

    const QList<Item> captions = find(*doc, "Lote EUA:");
    QCOMPARE(captions.size(), quebraLoteEua ? 2 : 0);  // the band of the rows without a lot has no caption
    QCOMPARE(find(*doc, "030324200501").size(), quebraLoteEua ? 1 : 0);
    QCOMPARE(find(*doc, "030324200502").size(), quebraLoteEua ? 1 : 0);
    for (const Item &c : captions) {
        QVERIFY(near(c.right, Margin + 16.1));
        QCOMPARE(c.font.pointSize, 7.0);
        QVERIFY(c.font.bold);
    }
    if (quebraLoteEua) QCOMPARE(find(*doc, "030324200502").value(0).item.origin.x(), Margin + 16.7);
    // The band takes its room only when shown; the destination totals print per destination and lot.
    const Item habilitation = find(*doc, "MI").value(0);
    // outputs() starts each list at product 2001, so the second "2001" is the first line of the
    // second list.
    const Item firstLine = find(*doc, "2001").value(1);  // the first line of MI
    // (the habilitation's band is 4.5 mm; a line's text stands 0.3 mm higher in its band than it)
    QVERIFY(near(firstLine.item.rect.top() - habilitation.item.rect.top(), 4.5 - 0.3 + (quebraLoteEua ? 5.6 : 0), 0.01));
    // Three totals in both cases: the change of lot closes a destination's total even when the lot
    // band is hidden.
    QCOMPARE(find(*doc, "TOTAL DO DESTINO:").size(), 3);
}

void tst_R20Layout::entriesSubReportSwitch_data()
{
    QTest::addColumn<bool>("porHabilitacao");
    QTest::newRow("entries") << false;
    QTest::newRow("entries by habilitation") << true;
}

void tst_R20Layout::entriesSubReportSwitch()
{
    QFETCH(bool, porHabilitacao);
    R20MemoryRun run;
    run.setSaidas(outputs(1, {"CHINA"}, 2) + outputs(2, {"CHINA"}, 2));
    for (qint64 op : {1, 2}) {
        Entrada serrote, dianteiro;
        serrote.certificado = dianteiro.certificado = QString("CERT-%1").arg(op);
        dianteiro.descricao = "DIANTEIRO";
        dianteiro.total = 5 + op;
        // Both sets of entries are filled for each order, so whichever sub-report prints has data,
        // and the counts below show that the switch and not a lack of rows keeps the other one
        // away.
        run.entradas[op] = {dianteiro, serrote};
        Entrada capote = serrote, maturado = serrote, outro = serrote;
        capote.descricao = maturado.descricao = "TRASEIRO CAPOTE";
        // The certificate does not appear in the sub-report by habilitation, so the order number
        // goes into the habilitation there to tell the rows of the two orders apart.
        capote.habilitacao = QString("CHN%1").arg(op);
        maturado.habilitacao = "MI";
        maturado.total = 7;
        outro.descricao = "TRASEIRO CAPOTE MATURADO";
        outro.total = 20;
        run.entradasPorHabilitacao[op] = {capote, maturado, outro};
    }
    run.impressos.filtros.totalizarPorHabilitacao = porHabilitacao;
    auto doc = generate(run);
    QCOMPARE(doc->pageCount(), 2);

    // Exactly one of the two sub-reports prints, with the rows of its own order on its page.
    QCOMPARE(find(*doc, "Certificado").size(), porHabilitacao ? 0 : 2);
    QCOMPARE(find(*doc, "Habilitação").size(), porHabilitacao ? 2 : 0);
    QCOMPARE(find(*doc, "TOTAL GERAL").size(), porHabilitacao ? 2 : 0);
    QCOMPARE(find(*doc, "DIANTEIRO").size(), porHabilitacao ? 0 : 2);
    for (int op : {1, 2}) {
        // Two rows for each order carry its certificate in the plain sub-report, the DIANTEIRO one
        // and the one with the default description.
        QCOMPARE(find(*doc, QString("CERT-%1").arg(op)).size(), porHabilitacao ? 0 : 2);
        const QList<Item> own = find(*doc, porHabilitacao ? QString("CHN%1").arg(op) : QString("CERT-%1").arg(op));
        QVERIFY(!own.isEmpty());
        for (const Item &i : own) QCOMPARE(i.page, op);
    }
    if (porHabilitacao) {
        // Sums per piece type (10 + 7, then 20), and over the order (37).
        QStringList sums;
        // The sums are picked out by their right edge and by being bold without italics, which
        // leaves the rows and the headings out. They come in painting order: the two piece types,
        // then the order.
        for (const Item &i : textItems(*doc))
            if (i.page == 1 && near(i.right, Margin + 155.8) && i.font.bold && !i.font.italic) sums << i.item.text;
        QCOMPARE(sums, (QStringList{"17", "20", "37"}));
    }
    // The column headings of the outputs stand below the entries, however many there are.
    for (int page : {1, 2}) {
        // Takes the lowest text printed before the "Código de" heading in the sizes the entries
        // use; once the heading is found, later texts are ignored. The page header's texts in the
        // same size lie higher and do not change the maximum.
        double entriesBottom = 0;
        Item heading;
        for (const Item &i : textItems(*doc)) {
            if (i.page != page) continue;
            if (i.item.text == "Código de") heading = i;
            else if (!heading.page && (i.font.pointSize == 8 || (i.font.pointSize == 7 && !i.font.italic)))
                entriesBottom = std::max(entriesBottom, i.item.rect.bottom());
        }
        QVERIFY(heading.page == page);
        QVERIFY(heading.item.rect.top() > entriesBottom);
        // A gap under 4 mm also shows that the sub-report switched off leaves no empty room
        // behind.
        QVERIFY(heading.item.rect.top() - entriesBottom < 4);
    }
}

// The entries' dates print their day, also when the ERP holds them with a time of day: a date and
// time do not fit the column and were cut in the middle of the time ("16/12/2026 1").
void tst_R20Layout::entryDatesPrintTheirDay_data()
{
    QTest::addColumn<bool>("porHabilitacao");
    QTest::newRow("entries") << false;
    QTest::newRow("entries by habilitation") << true;
}

void tst_R20Layout::entryDatesPrintTheirDay()
{
    QFETCH(bool, porHabilitacao);
    R20MemoryRun run;
    run.setSaidas(outputs(1, {"CHINA"}, 1));
    Entrada e;
    // The time of day is given to the same entry for both sub-reports. Each of the entry's two
    // dates then has to print once, as a bare day.
    e.hora = QTime(10, 17, 5);
    run.entradas[1] = {e};
    run.entradasPorHabilitacao[1] = {e};
    run.impressos.filtros.totalizarPorHabilitacao = porHabilitacao;
    auto doc = generate(run);
    QCOMPARE(find(*doc, "02/03/2024").size(), 1);
    QCOMPARE(find(*doc, "04/03/2024").size(), 1);
    for (const Item &i : textItems(*doc)) QVERIFY2(!i.item.text.contains("10:17"), qPrintable(i.item.text));
}

void tst_R20Layout::entryDescriptionSize()
{
    R20MemoryRun run;
    run.setSaidas(outputs(1, {"CHINA"}, 1));
    QList<Entrada> rows;
    // Ten and eleven characters stand on the two sides of the limit: "0123456789" keeps 8 pt and
    // "01234567890" drops to 6 pt. The empty description has no expected text and is there to take
    // the size rule through an empty value.
    for (const char *descricao : {"0123456789", "01234567890", "DIANTEIRO", "", "2401 - APARAS BOVINAS"}) {
        Entrada e;
        e.descricao = QString::fromLatin1(descricao);
        rows << e;
    }
    run.entradas[1] = rows;
    auto doc = generate(run);
    const QHash<QString, double> expected = {
        {"0123456789", 8}, {"01234567890", 6}, {"DIANTEIRO", 8}, {"2401 - APARAS BOVINAS", 6}};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QList<Item> found = find(*doc, it.key());
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].font.pointSize, it.value());
        QVERIFY(found[0].font.bold);
        QCOMPARE(found[0].item.origin.x(), Margin + 0.3);
    }
}

// ---------------------------------------------------------------------------------------------
// Totals

void tst_R20Layout::totalsAreTheSumsOfTheirLines_data()
{
    QTest::addColumn<int>("linesPerDestination");
    QTest::addColumn<int>("pages");
    // Three lines for each destination fit order 1 on one page, and order 2 adds the second. With
    // 35 lines it has 105 over three destinations, so its totals have to carry across page breaks.
    QTest::newRow("one page") << 3 << 2;
    QTest::newRow("an order over several pages") << 35 << 4;
}

// Reads the page model top to bottom: the main grid's lines (7 pt) add up into the destination and
// the order totals (7 pt bold, figures ending at the same column edges); the entries' lines (8 pt)
// into their summary.
void tst_R20Layout::totalsAreTheSumsOfTheirLines()
{
    QFETCH(int, linesPerDestination);
    QFETCH(int, pages);
    R20MemoryRun run;
    // Order 1 has three destinations and order 2 has one, which gives the 4 destination totals and
    // 2 order totals counted at the end. The first destination needs at least three lines, as rows
    // 1 and 2 are altered below.
    QList<Saida> rows = outputs(1, {"ALEMANHA", "CHINA"}, linesPerDestination, "CHINA") +
                        outputs(1, {"MERCADO INTERNO"}, linesPerDestination, "MI") +
                        outputs(2, {"CHILE"}, 2, "CHILE");
    rows[1].quantidade = -3;  // a return in the middle of a destination
    // Large enough to print a thousands point and with a fourth decimal, so that the printed line
    // is rounded while the total is checked against it.
    rows[2].peso = 12345.6789;
    run.setSaidas(rows);
    for (qint64 op : {1, 2})
        for (int i = 0; i < 3; ++i) {
            Entrada e;
            // Order 1 gets 40 + 41 + 42 = 123 pieces and order 2 gets 40 + 42 + 44 = 126. As the
            // sums differ, a summary printed under the wrong order would not match.
            e.total = 40 + i * op;
            e.peso = 2500.125 + i * 10.5 * op;
            run.entradas[op] << e;
        }
    auto doc = generate(run);
    QCOMPARE(doc->pageCount(), pages);

    // Lines and totals of a column end at the same edge, so the right edge alone tells which
    // column a figure belongs to.
    const double gridEdges[] = {Margin + 93.9, Margin + 108.5, Margin + 123.6};  // pieces, boxes, weight
    const double entryEdges[] = {Margin + 158.3, Margin + 175.4};                 // pieces, weight
    QList<Item> items = textItems(*doc);
    // Sorting by page and baseline makes each total come after the lines above it, whatever the
    // order of painting. Items of one row compare equal within 0.01 mm, and the stable sort leaves
    // them as they were painted.
    std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) {
        return a.page != b.page ? a.page < b.page : a.item.origin.y() < b.item.origin.y() - 0.01;
    });
    double destination[3] = {}, order[3] = {}, entries[2] = {};
    int destinationTotals = 0, orderTotals = 0, entrySummaries = 0;
    // Looks on the caption's baseline for the bold figure at each column edge and compares it with
    // the running sum. A missing figure stays NaN and fails. The tolerance of 0.0006 leaves room
    // for three-decimal rounding. Each sum goes back to zero afterwards, so the next group starts
    // from nothing.
    auto checkRow = [&](const Item &caption, const double *edges, int count, double *expected, const char *what) {
        for (int c = 0; c < count; ++c) {
            double printed = qQNaN();
            for (const Item &i : items)
                if (i.page == caption.page && near(i.item.origin.y(), caption.item.origin.y(), 0.01) &&
                    near(i.right, edges[c]) && i.font.bold)
                    printed = number(i.item.text);
            QVERIFY2(near(printed, expected[c], 0.0006),
                     qPrintable(QString("%1, column %2, page %3: printed %4, lines add up to %5")
                                    .arg(what).arg(c).arg(caption.page).arg(printed).arg(expected[c])));
            expected[c] = 0;
        }
    };
    for (const Item &i : items) {
        if (i.font.pointSize == 7 && !i.font.bold && !i.font.italic) {
            for (int c = 0; c < 3; ++c)
                if (near(i.right, gridEdges[c])) {
                    // A line counts towards both sums at once. The destination's is emptied at
                    // every destination total, while the order's runs on until the order's
                    // "TOTAL".
                    destination[c] += number(i.item.text);
                    order[c] += number(i.item.text);
                }
        } else if (i.font.pointSize == 8 && !i.font.bold && !i.font.italic) {
            for (int c = 0; c < 2; ++c)
                if (near(i.right, entryEdges[c])) entries[c] += number(i.item.text);
        } else if (i.item.text == "TOTAL DO DESTINO:") {
            checkRow(i, gridEdges, 3, destination, "destination");
            ++destinationTotals;
        } else if (i.item.text == "TOTAL") {
            checkRow(i, gridEdges, 3, order, "order");
            ++orderTotals;
        } else if (i.font.pointSize == 7 && i.font.bold && near(i.right, entryEdges[0]) && i.item.origin.x() > Margin + 140) {
            // The entries' summary has no caption to search for, so its pieces figure is
            // recognised by font and right edge and serves as the row's reference; checkRow() then
            // reads both columns on that baseline.
            checkRow(i, entryEdges, 2, entries, "entries");
            ++entrySummaries;
        }
        // A failed QVERIFY2 inside the lambda leaves only the lambda, so the loop has to ask for
        // the failure itself and stop.
        if (QTest::currentTestFailed()) return;
    }
    QCOMPARE(destinationTotals, 4);
    QCOMPARE(orderTotals, 2);
    QCOMPARE(entrySummaries, 2);
    // Nothing was left out: the lines after the last totals add up to nothing more.
    QCOMPARE(destination[0] + destination[1] + destination[2] + order[0] + order[2], 0.0);
}

// ---------------------------------------------------------------------------------------------
// A day of the demo plant

void tst_R20Layout::samplePlantHasNoOverlapOrClipping_data()
{
    QTest::addColumn<bool>("porHabilitacao");
    QTest::newRow("entries") << false;
    QTest::newRow("entries by habilitation") << true;
}

// Texts on the same line never run into each other, and none is cut at its box.
void tst_R20Layout::samplePlantHasNoOverlapOrClipping()
{
    QFETCH(bool, porHabilitacao);
    R20MemoryRun run;
    fillSamplePlant(run, 6);
    run.impressos.filtros.totalizarPorHabilitacao = porHabilitacao;
    // All six orders and six destinations are typed in and both date ranges are on, so that the
    // header lines are long while the data are checked for collisions.
    run.impressos.filtros.ordensProducao = "1001\n1002\n1003\n1004\n1005\n1006";
    run.impressos.filtros.destinos = "MI\nCHN\nUE\nLG\nEUA\nCHL";
    run.impressos.linhaProducao = "3 - DESOSSA 1";
    run.impressos.filtros.filtrarDataAbate = 1;
    run.impressos.filtros.dataAbateInicio = run.impressos.filtros.dataAbateFim = QDate(2024, 3, 2);
    auto doc = generate(run);
    QVERIFY(doc->pageCount() >= 10);
    QList<Item> items = textItems(*doc);
    // The clip flag marks a text that is painted cut at its box.
    for (const Item &i : items)
        QVERIFY2(!(i.item.flags & PageItem::Clip), qPrintable(QString("clipped on page %1: %2").arg(i.page).arg(i.item.text)));
    std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) {
        if (a.page != b.page) return a.page < b.page;
        if (!near(a.item.origin.y(), b.item.origin.y(), 0.01)) return a.item.origin.y() < b.item.origin.y();
        return a.item.origin.x() < b.item.origin.x();
    });
    // After sorting by page, baseline and left edge, neighbours in the list are neighbours on the
    // line, so comparing each text with the one before it is enough. A change of page or of line
    // starts a new comparison.
    for (int k = 1; k < items.size(); ++k) {
        const Item &a = items[k - 1], &b = items[k];
        if (a.page != b.page || !near(a.item.origin.y(), b.item.origin.y(), 0.01)) continue;
        QVERIFY2(a.right < b.item.origin.x() + 0.01,
                 qPrintable(QString("page %1: \"%2\" runs into \"%3\"").arg(a.page).arg(a.item.text, b.item.text)));
    }
    // Nothing below the footer's last row or right of the margin.
    for (const Item &i : items) {
        // The lowest permitted edge is 297 - 12.7 = 284.3 mm. The right side is checked with the
        // measured end of the text, not with its box.
        QVERIFY(i.item.rect.bottom() < 297 - Margin + 0.01);
        QVERIFY2(i.right < Right + 0.01, qPrintable(i.item.text));
    }
}

// A thousand orders, a page each: on every page the number ends at 181.0 mm and "Pag.:" ends before
// it with a gap, in the page model and in the PDF's text as another program reads it.
void tst_R20Layout::pageNumberClearOfItsCaption()
{
    R20MemoryRun run;
    QList<Saida> rows;
    for (qint64 op = 1; op <= 1000; ++op) rows += outputs(op, {"CHILE"}, 1);
    run.setSaidas(rows);
    QTemporaryDir folder;
    const QString file = folder.filePath("mil.pdf");
    {
        // The device lives only inside this block and is gone before pdftotext opens the file
        // further down.
        PdfDevice pdf(file);
        QVERIFY(run.report().generate(pdf));
    }
    auto doc = run.report().document();
    QCOMPARE(doc->pageCount(), 1000);
    const double gap = 0.3;  // mm between the caption's advance and the number's
    // The pages lie on both sides of each change in the number of digits, where the number grows
    // to the left and the caption has to give way.
    for (int page : {1, 9, 10, 99, 100, 999, 1000}) {
        Item caption, number;
        for (const Item &i : textItems(*doc))
            if (i.page == page && near(i.item.rect.top(), FooterTop + 19.8)) {
                if (i.item.text == QLatin1String("Pag.:")) caption = i;
                // Order and page have the same number here, so the text alone would also match the
                // order column; the footer's row settles which one is meant.
                if (i.item.text == QString::number(page)) number = i;
            }
        QVERIFY2(near(number.right, PageNumberRight, 0.01), qPrintable(QString("page %1 ends at %2").arg(page).arg(number.right)));
        QVERIFY2(caption.right + gap < number.item.origin.x(), qPrintable(QString("page %1").arg(page)));
        QVERIFY(caption.item.origin.x() <= Margin + 170.4 + 0.01);  // moved left, never right
        // A one-digit number leaves enough room, so the caption has to stay exactly at its
        // designed place.
        if (page < 10) QVERIFY(near(caption.item.origin.x(), Margin + 170.4, 0.01));
    }
    // On the screen, at every zoom, the caption's ink ends before the number's begins.
    for (int page : {10, 100, 1000})
        for (int zoom = 10; zoom <= 200; zoom += 5) {
            // At 100 % this is 96 / 25.4, or about 3.78 pixels per mm; at 10 % it is 0.38, where a
            // gap of 0.3 mm is a fraction of a pixel and rounding can close it.
            const double scale = zoom / 100.0 * 96 / 25.4;  // pixels per mm on a 96 dpi screen
            int captionEnd = -1, numberStart = -1;
            for (const PageItem &item : doc->page(page - 1).items) {
                if (item.text != QLatin1String("Pag.:") && item.text != QString::number(page)) continue;
                if (!near(item.rect.top(), FooterTop + 19.8)) continue;
                const auto [first, last] = inkColumns(*doc, item, scale);
                if (item.text == QLatin1String("Pag.:")) captionEnd = last;
                else numberStart = first;
            }
            // Both ends start at -1, so a caption or a number that left no ink fails here too: no
            // column from 0 upwards lies before -1.
            QVERIFY2(captionEnd >= 0 && captionEnd < numberStart,
                     qPrintable(QString("page %1 at %2%: caption ink to %3, number from %4").arg(page).arg(zoom).arg(captionEnd).arg(numberStart)));
        }
    for (int page : {1, 10, 100, 1000}) {
        QProcess p;
        // -bbox writes each word with its box, -f and -l limit the output to this page, and "-"
        // sends it to standard output, where it is read below.
        p.start("pdftotext", {"-bbox", "-f", QString::number(page), "-l", QString::number(page), file, "-"});
        QVERIFY(p.waitForFinished(60000));
        const QString html = QString::fromUtf8(p.readAllStandardOutput());
        // <word xMin="..." yMin="..." xMax="..." yMax="...">text</word>, in points
        static const QRegularExpression word(R"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
        double captionRight = -1, numberLeft = -1, numberRight = -1;
        for (auto m = word.globalMatch(html); m.hasNext();) {
            const auto w = m.next();
            const double toMm = 25.4 / 72;
            if (w.captured(3) == QLatin1String("Pag.:")) captionRight = w.captured(2).toDouble() * toMm;
            // The order number on this page reads the same as the page number, so only a word
            // starting more than 160 mm into the column is accepted; the order column ends at
            // 137.8 mm.
            if (w.captured(3) == QString::number(page) && w.captured(1).toDouble() * toMm > Margin + 160) {
                numberLeft = w.captured(1).toDouble() * toMm;
                numberRight = w.captured(2).toDouble() * toMm;
            }
        }
        QVERIFY2(captionRight > 0 && numberLeft > 0, qPrintable(QString("page %1: %2").arg(page).arg(html.right(600))));
        QVERIFY2(captionRight < numberLeft, qPrintable(QString("page %1: %2 / %3").arg(page).arg(captionRight).arg(numberLeft)));
        QVERIFY2(near(numberRight, PageNumberRight, 0.05), qPrintable(QString("page %1 ends at %2").arg(page).arg(numberRight)));
    }
}

// 65 production orders typed: their line in the page header grows with its text as far as the right
// margin and is cut there, as a fixed box cuts its text; the lines with room are not cut.
void tst_R20Layout::longOrderListCutAtTheMargin()
{
    R20MemoryRun run;
    run.setSaidas(outputs(600, {"CHILE"}, 1));
    QStringList orders;
    // 65 numbers of three digits, joined with a comma and a space, make 323 characters, far more
    // than the line can hold at 9 pt.
    for (int op = 600; op < 665; ++op) orders << QString::number(op);
    run.impressos.filtros.ordensProducao = orders.join('\n');
    auto doc = generate(run);
    int lines = 0;
    for (const Item &i : textItems(*doc)) {
        if (i.page != 1 || !near(i.item.rect.top(), Margin + 27.3)) continue;
        ++lines;
        QVERIFY2(i.item.text.startsWith("Ordem Produção: 600, 601, 602"), qPrintable(i.item.text));
        QVERIFY(i.right > Right);  // the text is longer than the line...
        QVERIFY(i.item.flags & PageItem::Clip);  // ...and painted cut
        QVERIFY2(i.item.rect.right() <= Right + 0.01, qPrintable(QString::number(i.item.rect.right())));
    }
    // Exactly one text on that row: the list is cut, not broken into several items.
    QCOMPARE(lines, 1);
    for (const Item &i : textItems(*doc))
        if (i.item.text.startsWith("Linha de Produção: ")) QVERIFY(!(i.item.flags & PageItem::Clip));
}

// The class is declared in full above, so its last method may be defined after the main function.
QTEST_MAIN(tst_R20Layout)
// The outline holds every production order and under it its habilitations, in the report's order,
// each on the page where it starts; the PDF's bookmarks hold the same, read back with qpdf.
void tst_R20Layout::outlineOfOrdersAndHabilitations()
{
    R20MemoryRun run;
    fillSamplePlant(run, 4);
    auto doc = generate(run);
    // The groups as the data give them: each order, and each habilitation where it changes.
    struct Group {
        int level;
        QString title;
    };
    QList<Group> groups;
    QString lastOp, lastHab;
    ResultDataSet &ds = run.cds_Relatorio;
    for (int row = 0; row < ds.recordCount(); ++row) {
        const QString op = ds.valueAt(row, ds.fieldIndex("OP")).toString();
        const QString hab = ds.valueAt(row, ds.fieldIndex("HABILITACAO")).toString();
        // A change of order opens a habilitation entry as well, even when its name equals the last
        // one of the order before: MI under one order and MI under the next are two entries.
        if (op != lastOp) groups.append({0, QStringLiteral("O.P. ") + op});
        if (op != lastOp || hab != lastHab) groups.append({1, hab});
        lastOp = op;
        lastHab = hab;
    }
    // Four orders with one habilitation each would give 8 groups; more than that means that a
    // change of habilitation inside an order is tested too.
    QVERIFY(groups.size() > 8);
    QCOMPARE(doc->outline.size(), groups.size());
    // Where each starts: an order on the first page that prints its number; a habilitation where
    // its header prints, at or after its order's page.
    const QList<Item> items = textItems(*doc);
    int orderPage = 0;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const OutlineEntry &entry = doc->outline.at(i);
        QCOMPARE(entry.level, groups[i].level);
        QCOMPARE(entry.title, groups[i].title);
        const QString text = groups[i].level == 0 ? groups[i].title.mid(5) : groups[i].title;
        // The search starts at the current order's page, because a habilitation's name can come
        // back under several orders. Names have to be in italics, as the group headers are; for an
        // order, the 5 characters of "O.P. " are cut off and the bare number is looked for.
        const auto at = std::find_if(items.cbegin(), items.cend(), [&](const Item &it) {
            return it.page >= std::max(1, orderPage) && it.item.text == text && (groups[i].level == 0 || it.font.italic);
        });
        QVERIFY2(at != items.cend(), qPrintable(groups[i].title));
        // Outline pages count from 0 and Item pages from 1.
        QCOMPARE(entry.page + 1, at->page);
        if (groups[i].level == 0) orderPage = at->page;
        else QVERIFY(near(entry.y + 0.9, at->item.rect.top()));  // the band's top, the name 0.9 mm below it
    }

    // The page model has been checked completely by now, so without qpdf only the reading back of
    // the PDF is left out.
    if (!testsupport::haveQpdf()) QSKIP("qpdf is needed to read the PDF's outline back");
    QTemporaryDir dir;
    const QString path = dir.filePath("r20.pdf");
    PdfDevice pdf(path);
    writeDocument(*doc, pdf);
    QCOMPARE(testsupport::qpdfCheck(path), QString());
    QString error;
    const QList<testsupport::PdfOutlineEntry> bookmarks = testsupport::readPdfOutline(path, &error);
    QCOMPARE(error, QString());
    QCOMPARE(bookmarks.size(), doc->outline.size());
    for (qsizetype i = 0; i < bookmarks.size(); ++i) {
        const OutlineEntry &entry = doc->outline.at(i);
        QCOMPARE(bookmarks[i].level, entry.level);
        // The bookmark carries the page in its title, which the outline entry does not: an entry
        // "O.P. 1001" on page index 0 reads "O.P. 1001 — pág. 1" in the PDF.
        QCOMPARE(bookmarks[i].title, QStringLiteral("%1 — pág. %2").arg(entry.title).arg(entry.page + 1));
        QCOMPARE(bookmarks[i].page, entry.page + 1);
    }
}

#include "tst_r20_layout.moc"
