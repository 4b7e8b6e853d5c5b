// The R20 report written without a window: the filter text, the output file, and a failure that
// leaves nothing behind, on a small sample ERP. The test runs under a QGuiApplication: making any
// widget (the filter form, a dialog) would end it, so every export here shows that none is made.
#include "R20Scenario.h"
#include "platform/Formats.h"
#include "reports/r20/R20Exportacao.h"
#include "reports/r20/R20FiltrosTexto.h"
#include "reports/r20/R20FiltrosPadrao.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kDiaDoRelatorio = QStringLiteral("dtDataInicio=05/03/2024\ndtDataFim=05/03/2024\n");

}  // namespace

// Qt Test runs the slots in the order they are declared here, and that order matters:
// badFilterText expects m_dir to hold no files at all, while pagesWritten and
// archiveConvertsToTheSamePdf leave their reports in it. A new slot that writes files belongs
// after badFilterText.
class tst_R20Export : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The filter texts and the expected report lines write dates day first, so the format is
        // fixed before any slot runs.
        platform::setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
        m_erp = std::make_unique<R20ScenarioErp>();
        m_erp->write(twoOrdersOnTwoLines);
    }
    // Releases the sample while m_dir still exists; left to the destructor, m_dir would go first,
    // being declared after m_erp.
    void cleanupTestCase() { m_erp.reset(); }

    void filterText();
    void badFilterText_data();
    void badFilterText();
    void pagesWritten_data();
    void pagesWritten();
    void archiveConvertsToTheSamePdf();

private:
    std::unique_ptr<R20ScenarioErp> m_erp;
    // One directory for the whole run, not one per slot, removed with its contents when the test
    // object is destroyed.
    QTemporaryDir m_dir;
};

// Checks the two steps apart and without an export: leiaFiltrosTexto's counterpart here,
// leFiltrosTexto, turns text into filters, then completaFiltros fills what the text left out.
void tst_R20Export::filterText()
{
    // The sample mixes what the reader must accept: a comment, CRLF and LF line ends, a blank
    // line, a key in another case, and spaces around the equals sign and the list items.
    const r20::R20Filtros f = r20::leFiltrosTexto(QStringLiteral(
        "# comentário\r\n\r\nDBLLINHAPRODUCAO = 2\ndtDataAbateInicio=01/03/2024\ncbFiltrarDataAbate=1\n"
        "edtOrdemProducao= 10, 20 \nedtDestinos=UE, mi\nedtProduto=1234\nchkAssinaturas=0"));
    QCOMPARE(f.linhaProducao, 2);
    QCOMPARE(f.dataAbateInicio, QDate(2024, 3, 1));
    QVERIFY(f.dataInicio.isNull() && f.dataFim.isNull() && f.dataAbateFim.isNull());  // the server's day fills them
    QVERIFY(f.filtrarDataAbate);
    QVERIFY(f.filtrarDataProducao);  // absent: the form's default
    // Commas become line breaks and the items are trimmed: " 10, 20 " is kept as "10" and "20" on
    // separate lines.
    QCOMPARE(f.ordensProducao, QStringLiteral("10\n20"));
    QCOMPARE(f.destinos, QStringLiteral("UE\nmi"));
    QCOMPARE(f.produto, 1234.0);
    QVERIFY(!f.assinaturas);
    QVERIFY(f.traseiro && f.pontaAgulha && f.dianteiro);

    // Made whole on the server's day: the dates the text did not set are the form's defaults.
    r20::R20Filtros inteiro = f;
    // The list of lines includes 2, the line the text chose. With 5 March as the server's day, the
    // missing production dates become that day and the missing dataAbateFim the day before it.
    r20::completaFiltros(inteiro, QDate(2024, 3, 5), {{0, QStringLiteral("<Todas>")}, {2, QStringLiteral("2 - DESOSSA")}});
    QCOMPARE(inteiro.dataInicio, QDate(2024, 3, 5));
    QCOMPARE(inteiro.dataFim, QDate(2024, 3, 5));
    QCOMPARE(inteiro.dataAbateInicio, QDate(2024, 3, 1));  // as the text set it
    QCOMPARE(inteiro.dataAbateFim, QDate(2024, 3, 4));
}

void tst_R20Export::badFilterText_data()
{
    // Each message is a fragment, found by contains, so a row can leave out the parts it does not
    // test.
    QTest::addColumn<QString>("filtros");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown key") << "dtDataInicio=05/03/2024\nlinha=1"
                                 << "Linha 2 dos filtros (\"linha=1\"): o nome \"linha\" não é um filtro do relatório";
    QTest::newRow("no equals sign") << "dtDataInicio 05/03/2024"
                                    << "Linha 1 dos filtros (\"dtDataInicio 05/03/2024\"): falta o sinal \"=\"";
    QTest::newRow("bad date") << "\ndtDataFim=31/02/2024"
                              << "Linha 2 dos filtros (\"dtDataFim=31/02/2024\"): a data \"31/02/2024\" não é válida";
    QTest::newRow("date with time") << "dtDataFim=05/03/2024 10:00" << "a data \"05/03/2024 10:00\" não é válida";
    QTest::newRow("bad number") << "edtProduto=12a" << "Linha 1 dos filtros (\"edtProduto=12a\"): \"12a\" não é um número inteiro";
    // A code with a fraction is not rounded to another product or line.
    QTest::newRow("product with a decimal comma") << "edtProduto=2007,5" << "\"2007,5\" não é um número inteiro";
    QTest::newRow("product with a decimal point") << "edtProduto=2007.5" << "\"2007.5\" não é um número inteiro";
    QTest::newRow("bad line") << "dblLinhaProducao=um" << "\"um\" não é um número inteiro";
    QTest::newRow("line with a fraction") << "dblLinhaProducao=1,5" << "\"1,5\" não é um número inteiro";
    // The key and its equals sign take 12 characters, so the line has 12 + 70000 = 70012.
    QTest::newRow("line longer than any filter") << "dtDataInicio=05/03/2024\nedtDestinos=" + QString(70000, QLatin1Char('A'))
                                                 << "Linha 2 dos filtros: tem 70012 caracteres, mais do que os 65536";
    // At 60016 characters this line is under the limit, so it is refused for its empty item, and
    // the message may quote only its beginning.
    QTest::newRow("long line quoted by its start") << "edtDestinos=UE,," + QString(60000, QLatin1Char('B'))
                                                   << "Linha 1 dos filtros (\"edtDestinos=UE,,BBB";
    QTest::newRow("bad switch") << "cbTraseiro=sim" << "o valor \"sim\" não é 0 nem 1";
    QTest::newRow("order that does not convert") << "edtOrdemProducao=10,2x,30"
                                                 << "a ordem de produção \"2x\" não é um número inteiro";
    QTest::newRow("empty list item") << "edtDestinos=UE,,EUA" << "a lista \"UE,,EUA\" tem um item vazio";
    // Keys are compared without regard to case; the message quotes the line as typed but names the
    // filter in its usual spelling.
    QTest::newRow("repeated key") << "edtProduto=1\nEDTPRODUTO=2" << "Linha 2 dos filtros (\"EDTPRODUTO=2\"): o filtro \"edtProduto\" já foi informado";
    // From here on the text itself reads well and the value is refused afterwards, so these
    // messages carry no line number.
    QTest::newRow("line not in the list") << kDiaDoRelatorio + "dblLinhaProducao=4"
                                          << "A linha de produção 4 não existe, não está ativa";
    QTest::newRow("unknown product") << kDiaDoRelatorio + "edtProduto=987654"
                                     << "Filtro \"edtProduto=987654\": produto 987654 não localizado.";
    QTest::newRow("negative product") << kDiaDoRelatorio + "edtProduto=-2005"
                                      << "Filtro \"edtProduto=-2005\": produto -2005 não localizado.";
}

void tst_R20Export::badFilterText()
{
    QFETCH(QString, filtros);
    QFETCH(QString, message);
    const QString pdf = m_dir.filePath(QStringLiteral("falha.pdf"));
    // Stays empty if the export does not throw, and the contains check below then fails, as no row
    // expects an empty message.
    QString error;
    try {
        r20::exportaRelatorio(filtros, pdf);
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    QVERIFY2(error.contains(message), qPrintable(error.left(500)));
    QVERIFY2(error.size() < 400, qPrintable(error.left(500)));  // a message a person reads, however long the line
    QVERIFY(QDir(m_dir.path()).entryList(QDir::Files).isEmpty());  // nothing written, no temporary left
}

void tst_R20Export::pagesWritten_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QString>("error");
    // An empty error means the export must succeed.
    QTest::newRow("pdf") << "dia.pdf" << QString();
    QTest::newRow("archive") << "dia.raf" << QString();
    QTest::newRow("workbook") << "dia.xlsx" << QString();
    QTest::newRow("other extension") << "dia.txt" << "precisa terminar em .pdf (PDF), .raf (arquivo do relatório) ou .xlsx";
    QTest::newRow("folder that does not exist") << "nada/dia.pdf" << "Não é possível gravar o arquivo";
}

void tst_R20Export::pagesWritten()
{
    QFETCH(QString, arquivo);
    QFETCH(QString, error);
    const QString path = m_dir.filePath(arquivo);
    // Removes any earlier file, so that the existence checks below speak only of this export.
    QFile::remove(path);
    QString message;
    int pages = 0;
    try {
        pages = r20::exportaRelatorio(kDiaDoRelatorio, path);
    } catch (const std::exception &e) {
        message = QString::fromUtf8(e.what());
    }
    if (!error.isEmpty()) {
        QVERIFY2(message.contains(error), qPrintable(message));
        QVERIFY(!QFile::exists(path));
        return;
    }
    QVERIFY2(message.isEmpty(), qPrintable(message));
    QVERIFY(QFile::exists(path));
    if (path.endsWith(QLatin1String(".xlsx"))) QCOMPARE(pages, 0);  // a workbook has no pages
    else QVERIFY(pages >= 2);  // one page per production order
}

// Takes the same day to PDF directly and by way of the archive, and expects equal page counts and
// equal text. The PDF bytes are not compared.
void tst_R20Export::archiveConvertsToTheSamePdf()
{
    const QString raf = m_dir.filePath(QStringLiteral("mesmo.raf"));
    const QString direct = m_dir.filePath(QStringLiteral("direto.pdf"));
    const QString converted = m_dir.filePath(QStringLiteral("convertido.pdf"));
    const int pages = r20::exportaRelatorio(kDiaDoRelatorio, direct);
    QCOMPARE(r20::exportaRelatorio(kDiaDoRelatorio, raf), pages);
    QCOMPARE(r20::converteArquivo(raf, converted), pages);
    // Needs pdftotext on the PATH. The last argument sends the text to standard output, and
    // -layout keeps the placing of columns, so a shifted column also shows as a difference.
    const auto text = [](const QString &pdf) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString printed = text(direct);
    // Two empty texts would be equal too; the lines looked for below prove that there was text to
    // compare.
    QCOMPARE(text(converted), printed);
    // What an inspector signs: the filter lines, the outputs with their totals, the footer.
    for (const char *line : {"Linha de Produção: <Todas>", "Data Produção: 05/03/2024 A 05/03/2024", "Ordem Produção: <Todas>",
                             "Destino: <Todos>", "Produto: <Todos>", "R20", "Produto Descrição", "TOTAL DO DESTINO:",
                             "TOTAL", "Inspetor da Rastreabilidade", "Supervisor da Rastreabilidade", "Usuario:", "Pag.:"})
        QVERIFY2(printed.contains(QString::fromUtf8(line)), line);
    // The footer is printed once on each page, which ties the text to the returned count.
    QCOMPARE(printed.count(QStringLiteral("Pag.:")), pages);
}

// Written by hand because QTEST_MAIN makes a QApplication when Qt Widgets is linked in.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);  // no QApplication: a widget cannot be made
    tst_R20Export test;
    // The result is the process exit code, zero when every test passes.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_r20_export.moc"
