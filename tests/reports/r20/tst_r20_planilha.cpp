// The R20 report's data as a workbook, read back by a real reader (openpyxl, through ler_planilha.py)
// and compared with the run's data sets and the printed pages: every output row once and typed, the
// totals where the report prints them and equal to the sums, the entries of every order, the filter
// lines of the page header; the print dialog's and the headless export's ways to it; and failures
// that leave no file.
#include "R20Scenario.h"
#include "platform/db/DataSet.h"
#include "platform/Formats.h"
#include "platform/report/Archive.h"
#include "platform/report/Report.h"
#include "platform/report/ui/PrintDialog.h"
#include "reports/r20/R20Exportacao.h"
#include "reports/r20/R20Layout.h"
#include "reports/r20/R20Run.h"
#include "reports/r20/U_RRastreabilidadeSinteseDesossaV6.h"

#include <QCheckBox>
#include "platform/ui/MaskedDateEdit.h"
#include "support/ModalDriver.h"
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

using Form = TF_RRastreabilidadeSinteseDesossaV6;
using platform::db::DataSet;

namespace {

// Two orders with outputs to four destinations (two US lots of one) and entries, and one order
// without outputs.
void plant(R20Plant &p)
{
    p.order(10);
    p.item(100, 10, 2001, kVendaUe);
    p.box(1, 100, {{"QUANTIDADE", 12}, {"PESO", 20.125}});
    p.box(2, 100, {{"QUANTIDADE", 10}, {"PESO", 18.5}});
    p.item(101, 10, 2004, kVendaUe);
    p.box(3, 101, {{"QUANTIDADE", 7}, {"PESO", 1234.567}});
    p.item(102, 10, 2002);  // no sales order: MI, MERCADO INTERNO
    p.box(4, 102, {{"QUANTIDADE", 3}, {"PESO", 4.25}});
    p.item(103, 10, 2001, kVendaChina);
    p.box(5, 103, {{"QUANTIDADE", 5}, {"PESO", 9.001}});
    p.item(104, 10, kProdutoEua, kVendaEua);  // two US lots of the same product and destination
    p.separationLot(1, kProdutoEua, kDia, 7);
    p.separationLot(2, kProdutoEua, kDia, 8);
    p.box(7, 104, {{"QUANTIDADE", 2}, {"PESO", 3.5}});
    p.labelBox(7, 1);
    p.box(8, 104, {{"QUANTIDADE", 1}, {"PESO", 2.25}});
    p.labelBox(8, 2);
    p.slaughterLot(60, 3);
    p.carcass(70, 60);
    p.carcass(71, 60);
    p.quarter(80, 1001, 70);
    p.quarter(81, 1001, 71, 2);
    p.quarter(82, 1002, 71);
    p.entryRecord(50, 10);
    p.weighing(80, 50, 80);
    p.weighing(81, 50, 81);
    p.weighing(82, 50, 82);

    p.order(20, 2);
    p.item(200, 20, 2001, kVendaChina);
    p.box(6, 200, {{"QUANTIDADE", 4}, {"PESO", 7.5}});
    p.entryRecord(52, 20);
    p.quarter(83, 1001, 70, 2);
    p.weighing(83, 52, 83);

    p.order(40);  // without outputs
    p.item(400, 40, 2001);
    p.entryRecord(41, 40);
    p.quarter(84, 1001, 71);
    p.weighing(84, 41, 84);
}

const QString kDiaDoRelatorio = QStringLiteral("dtDataInicio=05/03/2024\ndtDataFim=05/03/2024\n");

// A workbook's sheets as the reader gives them (see ler_planilha.py). Debian's interpreter, for which
// the run script installs python3-openpyxl (another python3 may come first in PATH).
QJsonArray readWorkbook(const QString &path)
{
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"),
                 {qEnvironmentVariable("R20_TEST_DATA") + QStringLiteral("/ler_planilha.py"), path});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
        qWarning("%s", reader.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
}

QJsonObject sheet(const QJsonArray &book, const QString &name)
{
    for (const QJsonValue &s : book)
        if (s[QLatin1String("name")].toString() == name) return s.toObject();
    return {};
}

QJsonArray rows(const QJsonObject &sheet) { return sheet[QLatin1String("rows")].toArray(); }

// Row `r` of a sheet; an empty row past its last one.
QJsonArray row(const QJsonObject &sheet, int r)
{
    const QJsonArray all = rows(sheet);
    return r < all.size() ? all.at(r).toArray() : QJsonArray();
}

// A cell as "type:value:format"; numbers in their shortest form, empty cells as "".
QString cellText(const QJsonValue &cell)
{
    if (cell.isNull()) return {};
    const QJsonValue v = cell[QLatin1String("v")];
    const QString value = v.isDouble() ? QString::number(v.toDouble(), 'g', 15) : v.toString();
    return cell[QLatin1String("t")].toString() + QLatin1Char(':') + value + QLatin1Char(':')
           + cell[QLatin1String("fmt")].toString();
}

QStringList rowTexts(const QJsonArray &row)
{
    QStringList texts;
    for (const QJsonValue &cell : row) texts << cellText(cell);
    while (!texts.isEmpty() && texts.last().isEmpty()) texts.removeLast();
    return texts;
}

// A value of a data set as the workbook should hold it: numbers with the column's format, dates as
// dates, texts as they stand, null as an empty cell.
QString expected(const QVariant &value, const QString &format)
{
    if (value.isNull()) return {};
    switch (value.typeId()) {
    case QMetaType::QString:
        return QStringLiteral("s:") + value.toString() + QStringLiteral(":General");
    case QMetaType::QDateTime:
        return QStringLiteral("d:") + value.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
               + QStringLiteral(":dd/mm/yyyy");
    default:
        return QStringLiteral("n:") + QString::number(value.toDouble(), 'g', 15) + QLatin1Char(':')
               + (format.isEmpty() ? QStringLiteral("General") : format);
    }
}

QStringList expectedRow(const DataSet &data, int row, const QList<QPair<QString, QString>> &fields)
{
    QStringList texts;
    for (const auto &[field, format] : fields) texts << expected(data.valueAt(row, data.fieldIndex(field)), format);
    while (!texts.isEmpty() && texts.last().isEmpty()) texts.removeLast();
    return texts;
}

const QString kInteiro = QStringLiteral("#,##0;-#,##0");
const QString kPeso = QStringLiteral("#,##0.000;-#,##0.000");

const QList<QPair<QString, QString>> kSaidas = {
    {"OP", ""}, {"HABILITACAO", ""}, {"ID_LOTE_SEPARACAO", ""}, {"DESTINO", ""}, {"CODIGO_PRODUTO", ""},
    {"DESCRICAO_PRODUTO", ""}, {"CODIGO_RASTREABILIDADE", ""}, {"CONSERVACAO", ""}, {"QUANTIDADE", kInteiro},
    {"VOLUME", kInteiro}, {"PESO", kPeso}};
const QList<QPair<QString, QString>> kEntradas = {
    {"DESCRICAO", ""}, {"RASTREABILIDADE", ""}, {"CERTIFICADO_SANITARIO", ""}, {"DATA_ABATE", ""},
    {"DATA_PRODUCAO", ""}, {"TOTAL", kInteiro}, {"PESO", kPeso}, {"SIF", ""}};
const QList<QPair<QString, QString>> kPorHabilitacao = {
    {"DESCRICAO", ""}, {"RASTREABILIDADE", ""}, {"HABILITACAO", ""}, {"DATA_ABATE", ""},
    {"DATA_PRODUCAO", ""}, {"TOTAL", kInteiro}, {"PESO", kPeso}, {"SIF", ""}};

// The filter form, made and never shown, on the report day: as the headless export uses it.
std::unique_ptr<Form> formOnTheReportDay(bool porHabilitacao, bool quebraLoteEua)
{
    auto form = std::make_unique<Form>();
    form->FormShow();
    for (platform::ui::MaskedDateEdit *edit : {form->dtDataInicio, form->dtDataFim}) edit->setDate(kDia);
    for (platform::ui::MaskedDateEdit *edit : {form->dtDataAbateInicio, form->dtDataAbateFim}) edit->setDate(kAbate);
    form->chkTotalizarPorHabilitacao->setChecked(porHabilitacao);
    form->cbQuebraLoteEUA->setChecked(quebraLoteEua);
    return form;
}

// An older file where the workbook goes, to show that a failure leaves it as it was.
void writeOlder(const QString &path)
{
    QFile older(path);
    QVERIFY(older.open(QIODevice::WriteOnly));
    older.write("planilha anterior");
}

}  // namespace

class tst_R20Planilha : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        platform::setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
        m_erp = std::make_unique<R20ScenarioErp>();
        m_erp->write(plant);
    }
    void cleanupTestCase() { m_erp.reset(); }

    void workbookOfARun_data();
    void workbookOfARun();
    void headlessExport_data();
    void headlessExport();
    void failureLeavesNoFile_data();
    void failureLeavesNoFile();
    void imprimeOffersTheWorkbook();

private:
    std::unique_ptr<R20ScenarioErp> m_erp;
    QTemporaryDir m_dir;
};

void tst_R20Planilha::workbookOfARun_data()
{
    QTest::addColumn<bool>("porHabilitacao");
    QTest::addColumn<bool>("quebraLoteEua");
    QTest::newRow("entries by piece type") << false << false;
    QTest::newRow("entries by habilitation, US lots") << true << true;
}

void tst_R20Planilha::workbookOfARun()
{
    QFETCH(bool, porHabilitacao);
    QFETCH(bool, quebraLoteEua);
    const auto form = formOnTheReportDay(porHabilitacao, quebraLoteEua);
    const QString path = m_dir.filePath(QStringLiteral("run.xlsx"));
    R20_STEP(form->run->prepara(form->filtros()));
    // The printed report of the same run, for its header's lines.
    platform::report::ArchiveDevice pages(m_dir.filePath(QStringLiteral("run.raf")));
    R20_STEP(QVERIFY(form->ppRelatorio->generate(pages)));
    R20_STEP(form->ppRelatorio->spreadsheetWriter()(path));
    const QJsonArray book = readWorkbook(path);
    QVERIFY(!book.isEmpty());

    QStringList names;
    for (const QJsonValue &s : book) names << s[QLatin1String("name")].toString();
    QCOMPARE(names, (QStringList{"Filtros", "Saídas", "Entradas", "Totais"}));

    // Filtros: the page header's filter lines as printed, then the issue date as a date.
    const auto document = form->ppRelatorio->document();
    QVERIFY(document && document->pageCount() > 0);
    QStringList printed;
    for (const char *prefix : {"Linha de Produção: ", "Data Produção: ", "Ordem Produção: ", "Destino: ",
                                  "Tipo Peça: ", "Produto: "}) {
        QString line;
        for (const auto &item : document->page(0).items)
            if (item.text.startsWith(QString::fromUtf8(prefix))) line = item.text;
        printed << QStringLiteral("s:%1:General").arg(line);
    }
    const QJsonObject filtros = sheet(book, QStringLiteral("Filtros"));
    QStringList lines;
    for (int r = 0; r < 6; ++r) lines << rowTexts(row(filtros, r)).value(0);
    QCOMPARE(lines, printed);
    QCOMPARE(rowTexts(row(filtros, 7)),
             (QStringList{"s:Emissão::General",
                          "d:" + QDate::currentDate().toString("yyyy-MM-dd") + "T00:00:00:dd/mm/yyyy"}));

    // Saídas: every row of the main data set once, in its order, typed.
    const DataSet &relatorio = *form->run->cds_Relatorio;
    QVERIFY(relatorio.recordCount() >= 6);
    const QJsonObject saidas = sheet(book, QStringLiteral("Saídas"));
    QCOMPARE(rowTexts(row(saidas, 0)),
             (QStringList{"s:O.P.:General", "s:Habilitação:General", "s:Lote EUA:General", "s:Destino:General",
                          "s:Produto:General", "s:Descrição:General", "s:Código de Rastreabilidade:General",
                          "s:Conservação:General", "s:Peças:General", "s:Volume (cx):General", "s:Peso:General"}));
    QCOMPARE(rows(saidas).size(), relatorio.recordCount() + 1);
    for (int r = 0; r < relatorio.recordCount(); ++r)
        QCOMPARE(rowTexts(row(saidas, r + 1)), expectedRow(relatorio, r, kSaidas));

    // Totais: a total where the report closes a destination or an order, each a sum over its rows of
    // "Saídas" that holds the sum of the data set's rows.
    const auto value = [&](int r, const char *field) { return relatorio.valueAt(r, relatorio.fieldIndex(field)); };
    QStringList expectedTotals, totals;
    QList<double> sums(3, 0), orderSums(3, 0);
    for (int r = 0; r < relatorio.recordCount(); ++r) {
        const char *figures[] = {"QUANTIDADE", "VOLUME", "PESO"};
        for (int f = 0; f < 3; ++f) {
            sums[f] += value(r, figures[f]).toDouble();
            orderSums[f] += value(r, figures[f]).toDouble();
        }
        const bool last = r + 1 == relatorio.recordCount();
        const bool orderEnds = last || value(r, "OP") != value(r + 1, "OP");
        const auto total = [&](const QStringList &keys, QList<double> &figures) {
            expectedTotals << (keys + QStringList{QString::number(figures[0], 'g', 15), QString::number(figures[1], 'g', 15),
                                                  QString::number(figures[2], 'g', 15)})
                                  .join(QLatin1Char('|'));
            figures.fill(0);
        };
        if (orderEnds || value(r, "HABILITACAO") != value(r + 1, "HABILITACAO")
            || value(r, "ID_LOTE_SEPARACAO") != value(r + 1, "ID_LOTE_SEPARACAO")
            || value(r, "DESTINO") != value(r + 1, "DESTINO"))
            total({value(r, "OP").toString(), value(r, "HABILITACAO").toString(), value(r, "ID_LOTE_SEPARACAO").toString(),
                   value(r, "DESTINO").toString(), "TOTAL DO DESTINO:"},
                  sums);
        if (orderEnds) total({value(r, "OP").toString(), "", "", "", "TOTAL"}, orderSums);
    }
    const QJsonObject totaisSheet = sheet(book, QStringLiteral("Totais"));
    QCOMPARE(rowTexts(row(totaisSheet, 0)),
             (QStringList{"s:O.P.:General", "s:Habilitação:General", "s:Lote EUA:General", "s:Destino:General",
                          "s:Total:General", "s:Peças:General", "s:Volume (cx):General", "s:Peso:General"}));
    for (int r = 1; r < rows(totaisSheet).size(); ++r) {
        const QJsonArray cells = row(totaisSheet, r);
        QStringList texts;
        for (int c = 0; c < 5; ++c) {
            const QJsonValue v = cells[c][QLatin1String("v")];
            texts << (v.isDouble() ? QString::number(v.toDouble(), 'g', 15) : v.toString());
        }
        for (int c = 5; c < 8; ++c) {
            const QJsonValue cell = cells[c];
            QCOMPARE(cell[QLatin1String("t")].toString(), QStringLiteral("f"));
            QCOMPARE(cell[QLatin1String("fmt")].toString(), c == 7 ? kPeso : kInteiro);
            // The value the file holds is the value of its formula over the sheet's own cells.
            QCOMPARE(cell[QLatin1String("cached")].toDouble(), cell[QLatin1String("sum")].toDouble());
            texts << QString::number(cell[QLatin1String("cached")].toDouble(), 'g', 15);
        }
        totals << texts.join(QLatin1Char('|'));
    }
    QCOMPARE(totals, expectedTotals);

    // Entradas: for each order, the rows of the sub-report its page shows, queried again for it.
    QStringList expectedEntries;
    DataSet &entries = porHabilitacao ? *form->run->cds_RelEntrTotalPorHabilit : *form->run->cds_RelEntradas;
    QVariant previous;
    for (int r = 0; r < relatorio.recordCount(); ++r) {
        if (value(r, "OP") == previous) continue;
        previous = value(r, "OP");
        form->run->cds_Relatorio->setRecNo(r + 1);
        R20_STEP(form->run->reabreEntradas());
        for (int e = 0; e < entries.recordCount(); ++e)
            expectedEntries << (QStringList{expected(previous, {})} + expectedRow(entries, e, porHabilitacao ? kPorHabilitacao : kEntradas))
                                   .join(QLatin1Char('|'));
    }
    QVERIFY(expectedEntries.size() >= 3);
    const QJsonObject entradas = sheet(book, QStringLiteral("Entradas"));
    QStringList entryRows;
    for (int r = 1; r < rows(entradas).size(); ++r) entryRows << rowTexts(row(entradas, r)).join(QLatin1Char('|'));
    QCOMPARE(entryRows, expectedEntries);
    QCOMPARE(rowTexts(row(entradas, 0)).value(3),
             porHabilitacao ? QStringLiteral("s:Habilitação:General") : QStringLiteral("s:Certificado:General"));

    // Each list: the header frozen, filters over all its rows, columns as wide as their texts.
    for (const QJsonObject &s : {saidas, entradas, totaisSheet}) {
        const int columns = int(row(s, 0).size());
        QCOMPARE(s[QLatin1String("freeze")].toString(), QStringLiteral("A2"));
        QCOMPARE(s[QLatin1String("filter")].toString(),
                 QStringLiteral("A1:%1%2").arg(QChar('A' + columns - 1)).arg(rows(s).size()));
        for (const QJsonValue &r : rows(s)) {
            const QJsonArray cells = r.toArray();
            for (int c = 0; c < cells.size(); ++c) {
                if (cells[c].isNull() || cells[c][QLatin1String("t")].toString() != QLatin1String("s")) continue;
                const double width = s[QLatin1String("widths")][QString(QChar('A' + c))].toDouble();
                QVERIFY2(width >= cells[c][QLatin1String("v")].toString().size(),
                         qPrintable(s[QLatin1String("name")].toString() + ": " + cells[c][QLatin1String("v")].toString()));
            }
        }
    }
}

void tst_R20Planilha::headlessExport_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QString>("error");
    QTest::newRow("workbook") << "dia.xlsx" << QString();
    QTest::newRow("folder that does not exist") << "nada/dia.xlsx" << "Não é possível gravar o arquivo";
    QTest::newRow("name of a folder") << "pasta.xlsx" << "Não é possível gravar o arquivo";
}

void tst_R20Planilha::headlessExport()
{
    QFETCH(QString, arquivo);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("pasta.xlsx"));
    const QString path = dir.filePath(arquivo);
    QString message;
    try {
        QCOMPARE(r20::exportaRelatorio(kDiaDoRelatorio + "edtOrdemProducao=10\nchkTotalizarPorHabilitacao=1", path), 0);
    } catch (const std::exception &e) {
        message = QString::fromUtf8(e.what());
    }
    QVERIFY2(message.contains(error), qPrintable(message));
    if (!error.isEmpty()) {
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{});
        return;
    }
    // The filters of the text, the run's rows: order 10 (typed) and 40 (without outputs).
    const QJsonArray book = readWorkbook(path);
    QCOMPARE(rowTexts(row(sheet(book, QStringLiteral("Filtros")), 2)), QStringList{"s:Ordem Produção: 10:General"});
    QStringList orders;
    for (const QJsonValue &r : rows(sheet(book, QStringLiteral("Saídas")))) orders << rowTexts(r.toArray()).value(0);
    QCOMPARE(orders, (QStringList{"s:O.P.:General", "n:10:General", "n:10:General", "n:10:General", "n:10:General",
                                  "n:10:General", "n:10:General", "n:40:General"}));
    QCOMPARE(rowTexts(row(sheet(book, QStringLiteral("Entradas")), 0)).value(3), QStringLiteral("s:Habilitação:General"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"dia.xlsx"});  // no temporary file left
}

void tst_R20Planilha::failureLeavesNoFile_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("message");
    QTest::newRow("database fails on the second order") << "query" << "ORA-03113";
    QTest::newRow("disk of the file full") << "full tmpfs"
                                     << QStringLiteral("Não foi possível gravar a planilha \"%1\": %2")
                                            .arg("r20.xlsx", QStringLiteral("Não há espaço no disco"));
    QTest::newRow("every disk full") << "file size limit"
                               << QStringLiteral("Não foi possível gravar a planilha \"%1\": %2")
                                      .arg("r20.xlsx", QStringLiteral("O arquivo passou do tamanho máximo permitido"));
}

void tst_R20Planilha::failureLeavesNoFile()
{
    QFETCH(QString, failure);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // A 64 KB file system that holds the file, full but for 4 KB once the older file is there: the
    // workbook is made in the temporary folder, and its copy into place fails.
    const QByteArray mountPoint = QFile::encodeName(dir.path());
    if (failure == QLatin1String("full tmpfs")
        && (geteuid() != 0 || ::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0))
        QSKIP("a tiny tmpfs needs root and the right to mount");
    const struct Unmount {
        QByteArray point;
        bool mounted;
        ~Unmount()
        {
            if (mounted) ::umount2(point.constData(), MNT_DETACH);
        }
    } unmount{mountPoint, failure == QLatin1String("full tmpfs")};
    const QString path = dir.filePath(QStringLiteral("r20.xlsx"));
    message.replace(QStringLiteral("r20.xlsx"), QDir::toNativeSeparators(path));
    writeOlder(path);
    if (unmount.mounted) {
        QFile filler(dir.filePath(QStringLiteral("enche")));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        QVERIFY(filler.write(QByteArray(QStorageInfo(dir.path()).bytesAvailable() - 4096, 'x')) > 0);
    }
    const auto form = formOnTheReportDay(false, false);
    R20_STEP(form->run->prepara(form->filtros()));

    int orders = 0;
    const auto reabre = form->layout->reabreEntradas;
    form->layout->reabreEntradas = [&] {
        if (failure == QLatin1String("query") && ++orders == 2)
            throw platform::db::DbError(QStringLiteral("ORA-03113: fim de arquivo no canal de comunicação"));
        reabre();
    };
    // Every file of the process stops growing at 4 KB, as on a full disk: the workbook is bigger.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (failure == QLatin1String("file size limit")) {
        rlimit limit = old;
        limit.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    QString error;
    try {
        form->ppRelatorio->spreadsheetWriter()(path);
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY2(error.contains(message), qPrintable(error));
    QStringList left = QDir(dir.path()).entryList(QDir::Files);
    left.removeOne(QStringLiteral("enche"));
    QCOMPARE(left, QStringList{"r20.xlsx"});  // no temporary file left
    QFile older(path);
    QVERIFY(older.open(QIODevice::ReadOnly));
    QCOMPARE(older.readAll(), QByteArray("planilha anterior"));
}

void tst_R20Planilha::imprimeOffersTheWorkbook()
{
    const auto form = formOnTheReportDay(false, false);
    const QString path = m_dir.filePath(QStringLiteral("do-dialogo.xlsx"));
    QString offered, defaultName;
    testsupport::ModalDriver modals;
    modals.expect<platform::report::PrintDialog>([&](platform::report::PrintDialog *d) {
        auto *choice = d->findChild<QRadioButton *>(QStringLiteral("rbSpreadsheet"));
        offered = choice->isVisibleTo(d) ? choice->text().remove(QLatin1Char('&')) : QString();
        choice->setChecked(true);
        defaultName = QDir::fromNativeSeparators(d->findChild<QLineEdit *>(QStringLiteral("edtFile"))->text());
        d->findChild<QLineEdit *>(QStringLiteral("edtFile"))->setText(path);
        d->accept();
    });
    form->B_Imprime->click();
    QCOMPARE(offered, QStringLiteral("Planilha (XLSX)"));
    QCOMPARE(defaultName,
             QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/Report.xlsx"));
    const QJsonArray book = readWorkbook(path);
    QCOMPARE(rows(sheet(book, QStringLiteral("Saídas"))).size(), form->run->cds_Relatorio->recordCount() + 1);
    QVERIFY(!form->ppRelatorio->document());  // no page was made
}

QTEST_MAIN(tst_R20Planilha)
#include "tst_r20_planilha.moc"
