// The R20 filter form as a clerk uses it, on a small sample ERP: defaults on show, the date switches,
// the staging of the memos and piece types, the three pickers through the real multi-selection
// dialog, the product field, F3, the show export's clock check and runs for a few filters.
#include "R20Scenario.h"
#include "forms/NumEdit.h"
#include "forms/U_Preview7.h"
#include "platform/db/Query.h"
#include "platform/db/WallClock.h"
#include "support/ScopedTimeZone.h"
#include "platform/Formats.h"
#include "platform/report/ui/PrintDialog.h"
#include "support/ModalDriver.h"
#include "R20TestRun.h"
#include "reports/r20/R20FiltrosImpressos.h"
#include "reports/r20/U_RRastreabilidadeSinteseDesossaV6.h"
#include "search/C_PesquisaGlobal7Report.h"
#include "session/DatabaseRoutines.h"
#include "session/U_Global_Library.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include "platform/ui/MaskedDateEdit.h"
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QWindow>
#include <QScopeGuard>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using Form = TF_RRastreabilidadeSinteseDesossaV6;
using Picker = TF_PesquisaGlobal7Report;

namespace {

// The values staged under a key, in row order.
QStringList staged(int chave)
{
    platform::db::Query q(Global_Library->DBXConnection);
    q.setSql({QStringLiteral("SELECT NUMERO, CARACTER FROM ZELTA.CLAUSULA_IN WHERE CHAVE = :CHAVE ORDER BY ROWID")});
    q.setParam(QStringLiteral("CHAVE"), chave, platform::db::ParamType::Integer);
    q.open();
    QStringList values;
    for (q.first(); !q.eof(); q.next())
        values << (q.field(0).isNull() ? q.field(1).asString() : QString::number(q.field(0).asFloat(), 'g', 12));
    return values;
}

QStringList columnTexts(const QTableView *grid, int column)
{
    QStringList texts;
    for (int r = 0; r < grid->model()->rowCount(); ++r) texts << grid->model()->index(r, column).data().toString();
    return texts;
}

QStringList comboTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
    return texts;
}

// Every value of the filter as one text, to see that nothing of it changed.
QString filterText(const r20::R20Filtros &f)
{
    return QStringList{QString::number(f.linhaProducao), f.dataInicio.toString(Qt::ISODate), f.dataFim.toString(Qt::ISODate),
                       QString::number(f.filtrarDataProducao), f.dataAbateInicio.toString(Qt::ISODate),
                       f.dataAbateFim.toString(Qt::ISODate), QString::number(f.filtrarDataAbate),
                       QString::number(f.traseiro), QString::number(f.pontaAgulha), QString::number(f.dianteiro),
                       f.ordensProducao, f.destinos, QString::number(f.produto), QString::number(f.totalizarPorHabilitacao),
                       QString::number(f.assinaturas), QString::number(f.quebraLoteEua), QString::number(f.opsSemSaida)}
        .join(QLatin1Char('|'));
}

// Orders of the picker scenarios: 10, 11 and 14 programmed on the report day (lines 1, 2 and 2), 16
// at 18:00 that day (line 1), 12 and 15 on the slaughter day, 13 on the report day but entered by hand
// (origin M), 17 on the report day on line 7, of a company the account may not see. (A picker that
// finds one row takes it at once: every case lists two or more.)
void pickerOrders(R20Plant &p)
{
    const Values abate = {{"DATA_PROGRAMACAO", kAbate.toString(QStringLiteral("yyyy-MM-dd 00:00:00"))}};
    p.order(10, 1);
    p.order(11, 2);
    p.order(12, 1, 1, abate);
    p.order(13, 1, 1, {{"ORIGEM", "M"}});
    p.order(14, 2);
    p.order(15, 2, 1, abate);
    p.order(16, 1, 1, {{"DATA_PROGRAMACAO", kDia.toString(QStringLiteral("yyyy-MM-dd 18:00:00"))}});
    p.order(17, 7);
}

}  // namespace

class tst_R20Form : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void defaultsOnShow();
    void dateSwitches();
    void stagingOfOrders_data();
    void stagingOfOrders();
    void stagingOfDestinationsAndPieceTypes();
    void memoLabels();
    void orderPicker_data();
    void orderPicker();
    void cancelledPickerChangesNothing();
    void destinationPicker();
    void productPickerAndLookup();
    void productNotFound();
    void unknownProductStopsTheRun_data();
    void unknownProductStopsTheRun();
    void f3OpensThePickers_data();
    void f3OpensThePickers();
    void clocks_data();
    void clocks();
    void showExport();
    void runs_data();
    void runs();
    void productWithLeadingZeros();
    void badOrderStopsTheRun();
    void imprimeNeverShowsThePreview();
    void typedDates_data();
    void typedDates();
    void dateRefusedAwayFromTheFocus();
    void ctrlEnterBreaksLinesInMemos_data();
    void ctrlEnterBreaksLinesInMemos();
    void pickerOpensOverTheForm();
    void focusFrameFromTheStart();
    void keysAfterARunReachNoFilter_data();
    void keysAfterARunReachNoFilter();

private:
    // Shows the form on the report day (the dates of the scenarios) with the scenario's rows.
    void showOn(const Scenario &scenario);
    std::unique_ptr<R20ScenarioErp> m_erp;
    Form *form = nullptr;
    testsupport::ModalDriver *driver = nullptr;
};

void tst_R20Form::initTestCase()
{
    platform::setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
    m_erp = std::make_unique<R20ScenarioErp>();
    // A destination used for classification only, which the destination picker never lists.
    m_erp->write([](R20Plant &p) {
        p.insert(QStringLiteral("ZELTA_PEC.DESTINO_ABATE"),
                 {{"ID_DESTINO_ABATE", 50}, {"DESCRICAO", "SÓ CLASSIFICAÇÃO"}, {"SIGLA", "CLS"}, {"TIPO_DESTINO", "C"}});
    });
    F_PesquisaGlobal7Report = new TF_PesquisaGlobal7Report;
}

void tst_R20Form::cleanupTestCase()
{
    delete F_PesquisaGlobal7Report;
    F_PesquisaGlobal7Report = nullptr;
    m_erp.reset();
}

void tst_R20Form::init()
{
    driver = new testsupport::ModalDriver;
    form = new Form;
}

void tst_R20Form::cleanup()
{
    QVERIFY2(driver->unexpected().isEmpty(), qPrintable(driver->unexpected().join('\n')));
    delete form;
    delete driver;
}

void tst_R20Form::showOn(const Scenario &scenario)
{
    m_erp->write(scenario);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    for (platform::ui::MaskedDateEdit *edit : {form->dtDataInicio, form->dtDataFim}) edit->setDate(kDia);
    for (platform::ui::MaskedDateEdit *edit : {form->dtDataAbateInicio, form->dtDataAbateFim}) edit->setDate(kAbate);
}

void tst_R20Form::defaultsOnShow()
{
    LimpaClausulaIn(1);
    InsereClausulaIn(1, 77);  // left by an earlier form
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));

    QCOMPARE(form->windowTitle(), QStringLiteral("R20 - Rastreabilidade - Sintese de Produção (Desossa)"));
    // Active lines of the companies the account may see (4 is inactive, 7 belongs to company 3).
    QCOMPARE(comboTexts(form->dblLinhaProducao),
             (QStringList{"<Todas>", "1 - DESOSSA 1", "2 - DESOSSA 2", "3 - ABATE", "5 - DESOSSA", "6 - ABATE"}));
    QCOMPARE(form->dblLinhaProducao->currentText(), QStringLiteral("<Todas>"));
    QCOMPARE(form->chaveLinhaProducao(), 0);
    QVERIFY(staged(1).isEmpty());

    const QDate hoje = GetDataHoraServidor().date();
    QCOMPARE(form->dtDataInicio->date(), hoje);
    QCOMPARE(form->dtDataFim->date(), hoje);
    QCOMPARE(form->dtDataAbateInicio->date(), hoje.addDays(-1));
    QCOMPARE(form->dtDataAbateFim->date(), hoje.addDays(-1));
    QVERIFY(form->dtDataInicio->isEnabled() && form->dtDataFim->isEnabled());
    QVERIFY(!form->dtDataAbateInicio->isEnabled() && !form->dtDataAbateFim->isEnabled());
    QCOMPARE(form->dtDataInicio->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(form->dtDataAbateFim->palette().color(QPalette::Base), form->palette().color(QPalette::Button));
    QCOMPARE(form->filtrarDataProducao, qint16(1));
    QCOMPARE(form->filtrarDataAbate, qint16(0));

    QVERIFY(form->cbTraseiro->isChecked() && form->cbPontaAgulha->isChecked() && form->cbDianteiro->isChecked());
    QVERIFY(!form->chkTotalizarPorHabilitacao->isChecked());
    QVERIFY(form->chkAssinaturas->isChecked());
    QVERIFY(!form->cbQuebraLoteEUA->isChecked());
    QVERIFY(form->ChkOpsSemSaida->isChecked() && !form->ChkOpsSemSaida->isVisible());
    QCOMPARE(form->edtProduto->Value(), 0.0);
    QCOMPARE(form->lblOrdemProducao->text(), QStringLiteral("<Todas>"));
    QCOMPARE(form->lblDestinos->text(), QStringLiteral("<Todos>"));
    QCOMPARE(form->txtProduto->text(), QStringLiteral("<Todos>"));

    // Tab order: line, production range, its box, slaughter range, its box, piece types, memos, product.
    QWidget *expected[] = {form->dblLinhaProducao, form->dtDataInicio, form->dtDataFim, form->cbFiltrarDataProducao,
                           form->dtDataAbateInicio, form->dtDataAbateFim, form->cbFiltrarDataAbate, form->cbTraseiro,
                           form->cbPontaAgulha, form->cbDianteiro, form->edtOrdemProducao, form->edtDestinos,
                           form->edtProduto, form->chkTotalizarPorHabilitacao, form->chkAssinaturas,
                           form->cbQuebraLoteEUA};
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    form->cbFiltrarDataAbate->setChecked(true);  // a disabled field takes no focus
    form->cbFiltrarDataAbateClick(nullptr);
    for (size_t i = 1; i < std::size(expected); ++i) {
        expected[i - 1]->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected[i]);
    }
}

void tst_R20Form::dateSwitches()
{
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    const QColor grey = form->palette().color(QPalette::Button);
    form->dtDataInicio->setDate(kDia);

    QTest::mouseClick(form->cbFiltrarDataProducao, Qt::LeftButton);
    QVERIFY(!form->dtDataInicio->isEnabled() && !form->dtDataFim->isEnabled());
    QCOMPARE(form->dtDataFim->palette().color(QPalette::Base), grey);
    QCOMPARE(form->filtrarDataProducao, qint16(0));
    QCOMPARE(form->dtDataInicio->date(), kDia);  // a disabled range keeps its dates
    QTest::mouseClick(form->cbFiltrarDataProducao, Qt::LeftButton);
    QVERIFY(form->dtDataInicio->isEnabled() && form->dtDataFim->isEnabled());
    QCOMPARE(form->dtDataFim->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(form->filtrarDataProducao, qint16(1));

    QTest::mouseClick(form->cbFiltrarDataAbate, Qt::LeftButton);
    QVERIFY(form->dtDataAbateInicio->isEnabled() && form->dtDataAbateFim->isEnabled());
    QCOMPARE(form->dtDataAbateInicio->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(form->filtrarDataAbate, qint16(1));

    // One source: the page header reads the switches the run reads, however the boxes were set.
    form->cbFiltrarDataProducao->setChecked(false);  // not a click: no handler runs
    form->cbFiltrarDataAbate->setChecked(false);
    QCOMPARE(form->filtros().filtrarDataProducao, false);
    QCOMPARE(form->filtrosImpressos().filtros.filtrarDataProducao, false);
    QCOMPARE(form->filtrosImpressos().filtros.filtrarDataAbate, false);
}

void tst_R20Form::stagingOfOrders_data()
{
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QStringList>("staged");
    QTest::addColumn<QString>("error");
    const QString none;
    QTest::newRow("blank lines skipped") << "101\n\n  " << QStringList{"101"} << none;
    QTest::newRow("leading blank") << " 12" << QStringList{"12"} << none;
    QTest::newRow("trailing blank") << "12 " << QStringList{} << "'12 ' não é um número inteiro válido.";
    QTest::newRow("letter after digits") << "10\n12a\n14" << QStringList{"10"} << "'12a' não é um número inteiro válido.";
    QTest::newRow("comma") << "1,2" << QStringList{} << "'1,2' não é um número inteiro válido.";
    QTest::newRow("semicolon") << "1;2" << QStringList{} << "'1;2' não é um número inteiro válido.";
    QTest::newRow("blank between") << "1 2" << QStringList{} << "'1 2' não é um número inteiro válido.";
    QTest::newRow("past 32 bits") << "2147483648" << QStringList{} << "'2147483648' não é um número inteiro válido.";
    QTest::newRow("CR LF, duplicates kept") << "7\r\n8\r\n7" << QStringList{"7", "8", "7"} << none;
    QTest::newRow("empty") << "  \n " << QStringList{} << none;
}

void tst_R20Form::stagingOfOrders()
{
    QFETCH(QString, memo);
    QFETCH(QStringList, staged);
    QFETCH(QString, error);
    InsereClausulaIn(1, 999);  // an earlier run's row never survives
    form->edtOrdemProducao->setPlainText(memo);
    QString message;
    try {
        form->InsereOrdemProducao();
    } catch (const platform::Error &e) {
        message = e.message();
    }
    QCOMPARE(message, error);
    QCOMPARE(::staged(1), staged);
}

void tst_R20Form::stagingOfDestinationsAndPieceTypes()
{
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    r20::R20Filtros filtros = form->filtros();
    filtros.destinos = QStringLiteral("mi\n  \n UE \r\nEUA");
    filtros.traseiro = filtros.pontaAgulha = filtros.dianteiro = false;
    form->run->estagia(filtros);
    QCOMPARE(staged(3), (QStringList{"mi", " UE ", "EUA"}));  // exactly as typed
    QCOMPARE(form->run->filtrarDestino, qint16(1));
    QVERIFY(staged(2).isEmpty());
    QCOMPARE(form->run->filtrarTipoPeca, qint16(0));

    filtros.destinos = QStringLiteral(" \n");
    filtros.traseiro = filtros.dianteiro = true;
    form->run->estagia(filtros);
    QVERIFY(staged(3).isEmpty());
    QCOMPARE(form->run->filtrarDestino, qint16(0));
    QCOMPARE(staged(2), (QStringList{"1", "3"}));
    QCOMPARE(form->run->filtrarTipoPeca, qint16(1));
}

void tst_R20Form::memoLabels()
{
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    form->activateWindow();
    form->edtOrdemProducao->setFocus();
    QTest::keyClicks(form->edtOrdemProducao, QStringLiteral("10"));
    QCOMPARE(form->lblOrdemProducao->text(), QStringLiteral("<Todas>"));  // not before the memo is left
    form->edtDestinos->setFocus();
    QCOMPARE(form->lblOrdemProducao->text(), QString());
    QTest::keyClicks(form->edtDestinos, QStringLiteral("UE"));
    form->edtProduto->setFocus();
    QCOMPARE(form->lblDestinos->text(), QString());
    form->edtDestinos->setPlainText(QStringLiteral(" \n "));
    form->edtDestinos->setFocus();
    form->edtProduto->setFocus();
    QCOMPARE(form->lblDestinos->text(), QStringLiteral("<Todos>"));
}

void tst_R20Form::orderPicker_data()
{
    QTest::addColumn<bool>("producao");
    QTest::addColumn<int>("linha");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("production range, every line") << true << 0 << "" << QStringList{"10", "16", "11", "14"};
    QTest::newRow("slaughter range when production is off") << false << 0 << "" << QStringList{"12", "15"};
    QTest::newRow("one line") << true << 2 << "" << QStringList{"11", "14"};
    QTest::newRow("listed orders left out") << true << 0 << "10\n" << QStringList{"16", "11", "14"};
}

void tst_R20Form::orderPicker()
{
    QFETCH(bool, producao);
    QFETCH(int, linha);
    QFETCH(QString, memo);
    QFETCH(QStringList, listed);
    showOn(pickerOrders);
    form->cbFiltrarDataProducao->setChecked(producao);
    form->setChaveLinhaProducao(linha);
    form->edtOrdemProducao->setPlainText(memo);
    QStringList shown;
    driver->expect<Picker>([&](Picker *d) {
        shown = columnTexts(d->cxGrid1, 1);
        d->b_SelecionarTodos->click();
        d->B_OK->click();
    });
    form->btnOrdemProducao->click();
    QVERIFY(driver->allHandled());
    QCOMPARE(shown, listed);
    QCOMPARE(form->edtOrdemProducao->toPlainText(), memo.isEmpty() ? listed.join('\n') : memo + listed.join('\n'));
    QCOMPARE(form->lblOrdemProducao->text(), QString());
}

void tst_R20Form::cancelledPickerChangesNothing()
{
    showOn(pickerOrders);
    form->edtOrdemProducao->setPlainText(QStringLiteral("10"));
    driver->expect<Picker>([](Picker *d) { d->B_Cancela->click(); });
    form->btnOrdemProducao->click();
    QVERIFY(driver->allHandled());
    QCOMPARE(form->edtOrdemProducao->toPlainText(), QStringLiteral("10"));
    QCOMPARE(staged(1), QStringList{"10"});  // what the picker staged before it opened stays
}

void tst_R20Form::destinationPicker()
{
    showOn(pickerOrders);
    form->edtDestinos->setPlainText(QStringLiteral("UE"));
    QStringList shown;
    bool situation = false;
    driver->expect<Picker>([&](Picker *d) {
        shown = columnTexts(d->cxGrid1, 1);
        situation = d->pnlAtivo->isVisible();
        d->b_SelecionarTodos->click();
        d->B_OK->click();
    });
    form->b_pesquisaDestino->click();
    QVERIFY(driver->allHandled());
    // Habilitation destinations only (CLS is a classification), the one already listed left out.
    QCOMPARE(shown, (QStringList{"CHL", "CHN", "EUA", "LG", "MI"}));
    QVERIFY(situation);
    QCOMPARE(form->edtDestinos->toPlainText(), QStringLiteral("UE\nCHL\nCHN\nEUA\nLG\nMI"));
    QCOMPARE(staged(3), (QStringList{"UE", "CHL", "CHN", "EUA", "LG", "MI"}));
    QCOMPARE(form->lblDestinos->text(), QString());
}

void tst_R20Form::productPickerAndLookup()
{
    showOn({});
    QString code, description;
    driver->expect<Picker>([&](Picker *d) {
        // The grid may show a numeric code with group separators.
        const QStringList codes = columnTexts(d->cxGrid1, 0).replaceInStrings(QLocale().groupSeparator(), QString());
        const int row = int(codes.indexOf(QString::number(kProdutoEua)));
        d->cxGrid1->setCurrentIndex(d->cxGrid1->model()->index(row, 0));
        code = codes.value(row);
        description = d->cxGrid1->model()->index(row, 1).data().toString();
        d->B_OK->click();
    });
    form->btnProduto->click();
    QVERIFY(driver->allHandled());
    QCOMPARE(code, QString::number(kProdutoEua));
    QCOMPARE(form->edtProduto->Value(), double(kProdutoEua));
    QVERIFY(!description.isEmpty());
    QCOMPARE(form->txtProduto->text(), description);

    form->edtProduto->setValue(0);
    form->edtProdutoExit();
    QCOMPARE(form->txtProduto->text(), QStringLiteral("<Todos>"));
}

void tst_R20Form::productNotFound()
{
    showOn({});
    form->activateWindow();
    form->edtProduto->setFocus();
    form->edtProduto->setValue(987654);
    QString message;
    driver->expectMessage(&message);
    form->edtDestinos->setFocus();  // leaving the field looks the code up
    QTRY_VERIFY(driver->allHandled());
    QCOMPARE(message, QStringLiteral("ATENÇÃO! Produto não localizado. Por favor verifique."));
    QCOMPARE(form->txtProduto->text(), QStringLiteral("<Todos>"));
    QCOMPARE(form->edtProduto->Value(), 987654.0);  // the code stays in the field
}

// A code that no product has stops Visualiza and Imprime after its one message, whether the field
// refuses it as the run takes the focus or held it away from the focus: the page header never names
// the product accepted before it.
void tst_R20Form::unknownProductStopsTheRun_data()
{
    QTest::addColumn<double>("codigo");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<QString>("button");
    QTest::newRow("typed, focused, Visualiza") << 987654.0 << true << "B_Visualiza";
    QTest::newRow("typed, focused, Imprime") << 987654.0 << true << "B_Imprime";
    QTest::newRow("away from the focus") << 987654.0 << false << "B_Visualiza";
    QTest::newRow("negative code") << -2005.0 << true << "B_Visualiza";
}

void tst_R20Form::unknownProductStopsTheRun()
{
    QFETCH(double, codigo);
    QFETCH(bool, focused);
    QFETCH(QString, button);
    showOn(twoOrdersOnTwoLines);
    form->activateWindow();
    form->edtProduto->setValue(2005);
    form->edtProdutoExit();
    const QString aceito = form->txtProduto->text();
    QVERIFY(aceito != QStringLiteral("<Todos>"));

    if (focused) form->edtProduto->setFocus();
    form->edtProduto->setValue(codigo);
    QString message;
    driver->expectMessage(&message);
    form->findChild<QToolButton *>(button)->click();
    QTRY_VERIFY(driver->allHandled());
    QCOMPARE(message, QStringLiteral("ATENÇÃO! Produto não localizado. Por favor verifique."));
    QVERIFY2(driver->unexpected().isEmpty(), qPrintable(driver->unexpected().join(", ")));  // one box, no preview
    QVERIFY(!form->run->cds_Relatorio->isActive());  // no report query ran
    QCOMPARE(form->edtProduto->Value(), codigo);
    QVERIFY(!form->BotaoClicado);
}

void tst_R20Form::f3OpensThePickers_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("firstColumn");
    QTest::newRow("orders F3") << "edtOrdemProducao" << false << "Ordem de Produção";
    QTest::newRow("destinations Shift+F3") << "edtDestinos" << true << "Destino";
    QTest::newRow("product F3") << "edtProduto" << false << "Código";
    QTest::newRow("product Shift+F3") << "edtProduto" << true << "Código";
}

void tst_R20Form::f3OpensThePickers()
{
    QFETCH(QString, field);
    QFETCH(bool, shift);
    QFETCH(QString, firstColumn);
    showOn(pickerOrders);
    form->activateWindow();
    auto *widget = form->findChild<QWidget *>(field);
    widget->setFocus();
    QString title;
    driver->expect<Picker>([&](Picker *d) {
        title = d->ComboBox1->itemText(0);
        d->B_Cancela->click();
    });
    QTest::keyClick(widget, Qt::Key_F3, shift ? Qt::ShiftModifier : Qt::NoModifier);
    QVERIFY(driver->allHandled());
    QCOMPARE(title, firstColumn);
}

void tst_R20Form::clocks_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("near");
    QTest::newRow("same") << 0 << true;
    QTest::newRow("3 h ahead") << 3 * 3600 << true;
    QTest::newRow("3 h behind") << -3 * 3600 << true;
    QTest::newRow("3 h 1 s ahead") << 3 * 3600 + 1 << false;
    QTest::newRow("3 h 1 s behind") << -3 * 3600 - 1 << false;
}

void tst_R20Form::clocks()
{
    QFETCH(int, seconds);
    QFETCH(bool, near);
    const QDateTime servidor(kDia, QTime(10, 0));
    QCOMPARE(r20::relogiosProximos(servidor, servidor.addSecs(seconds)), near);
    // The server's SYSDATE is a reading without a time zone, set beside what the local clock shows,
    // in any time zone.
    const testsupport::ScopedTimeZone tokyo("Asia/Tokyo");
    QCOMPARE(r20::relogiosProximos(platform::db::wallClock(kDia, QTime(10, 0)).addSecs(seconds),
                                   QDateTime(kDia, QTime(10, 0))),
             near);
}

void tst_R20Form::showExport()
{
    const auto restore = r20::relogioLocal;
    // Clocks a day apart: a modal show warns and shows no form.
    r20::relogioLocal = [] { return QDateTime::currentDateTime().addDays(1); };
    QString message;
    driver->expectMessage(&message);
    QPointer<Form> refused = new Form;
    r20::ExibeRelatorio(refused, true);
    QVERIFY(driver->allHandled());
    QCOMPARE(message, QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
    QVERIFY(!refused);  // destroyed all the same

    // A modeless show makes no comparison and leaves the form to its owner.
    QWidget owner;
    QPointer<Form> modeless = new Form(&owner);
    r20::ExibeRelatorio(modeless, false);
    QVERIFY(modeless && modeless->isVisible());
    modeless->close();
    QVERIFY(modeless);  // closing hides it

    // Clocks together: the modal form is shown, then destroyed when closed.
    r20::relogioLocal = restore;
    QPointer<Form> shown = new Form;
    bool visible = false;
    driver->expect<Form>([&](Form *f) {
        visible = f->isVisible();
        f->B_Sair->click();
    });
    r20::ExibeRelatorio(shown, true);
    QVERIFY(driver->allHandled());
    QVERIFY(visible);
    QVERIFY(!shown);
}

void tst_R20Form::runs_data()
{
    QTest::addColumn<Scenario>("scenario");
    QTest::addColumn<int>("linha");
    QTest::addColumn<QString>("ordens");
    QTest::addColumn<QStringList>("reported");
    QTest::newRow("every line") << Scenario(twoOrdersOnTwoLines) << 0 << "" << QStringList{"10", "20"};
    QTest::newRow("one line") << Scenario(twoOrdersOnTwoLines) << 2 << "" << QStringList{"20"};
    QTest::newRow("memo 0 counts as empty") << Scenario(twoOrdersOnTwoLines) << 1 << " 0 \n" << QStringList{"10"};
    QTest::newRow("typed order") << Scenario(twoOrdersOnTwoLines) << 0 << "20" << QStringList{"20"};
    QTest::newRow("typed order of another line") << Scenario(twoOrdersOnTwoLines) << 1 << "20" << QStringList{};
    QTest::newRow("nothing produced") << Scenario() << 0 << "" << QStringList{};
}

void tst_R20Form::runs()
{
    QFETCH(Scenario, scenario);
    QFETCH(int, linha);
    QFETCH(QString, ordens);
    QFETCH(QStringList, reported);
    showOn(scenario);
    form->setChaveLinhaProducao(linha);
    form->edtOrdemProducao->setPlainText(ordens);
    bool previewShown = false;
    driver->expect<TCF_Preview7>([&](TCF_Preview7 *preview) {
        previewShown = preview->isVisible();
        preview->B_Sair->click();
    });
    form->B_Visualiza->click();
    QVERIFY(driver->allHandled());
    QVERIFY(previewShown);
    QStringList ops = rowsOf(*form->run->cds_Relatorio, {QStringLiteral("OP")});
    ops.removeDuplicates();
    QCOMPARE(ops, reported);
    QVERIFY(form->run->cds_RelEntradas->isActive());
    QVERIFY(!form->BotaoClicado);
}

// The ERP writes some product codes with leading zeros ("02007"); the field holds the number. The
// lookup, the report's product filter and the entries find that product all the same.
void tst_R20Form::productWithLeadingZeros()
{
    showOn([](R20Plant &p) {
        twoOrdersOnTwoLines(p);
        p.order(30, 1);
        p.item(300, 30, 2007, kVendaUe);
        p.box(3, 300);
    });
    form->edtProduto->setValue(2007);
    form->edtProdutoExit();
    QVERIFY(form->txtProduto->text() != QStringLiteral("<Todos>"));
    driver->expect<TCF_Preview7>([](TCF_Preview7 *preview) { preview->B_Sair->click(); });
    form->B_Visualiza->click();
    QVERIFY(driver->allHandled());
    QStringList rows = rowsOf(*form->run->cds_Relatorio, {QStringLiteral("OP"), QStringLiteral("CODIGO_PRODUTO")});
    rows.removeDuplicates();
    QCOMPARE(rows, QStringList{"30|2007"});  // the report prints the code as a number
}

void tst_R20Form::badOrderStopsTheRun()
{
    showOn(twoOrdersOnTwoLines);
    form->edtOrdemProducao->setPlainText(QStringLiteral("10\n2x"));
    QString message;
    driver->expectMessage(&message);
    form->B_Visualiza->click();
    QVERIFY(driver->allHandled());
    QCOMPARE(message, QStringLiteral("'2x' não é um número inteiro válido."));
    QVERIFY(!form->run->cds_Relatorio->isActive());  // no report query ran
    QCOMPARE(form->edtOrdemProducao->toPlainText(), QStringLiteral("10\n2x"));
    QVERIFY(!form->BotaoClicado);  // the form stays usable
}

void tst_R20Form::imprimeNeverShowsThePreview()
{
    showOn(twoOrdersOnTwoLines);
    bool dialogShown = false;
    driver->expect<platform::report::PrintDialog>([&](platform::report::PrintDialog *d) {
        dialogShown = true;
        d->reject();
    });
    form->B_Imprime->click();
    QVERIFY(driver->allHandled());
    QVERIFY(dialogShown);
    QVERIFY(driver->unexpected().isEmpty());
    QCOMPARE(form->run->cds_Relatorio->recordCount(), 2);
}

// A date typed into a field, as a clerk types it, is the date the run receives; a date that does not
// exist is refused where it was typed and no report runs.
void tst_R20Form::typedDates_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("entry");  // how the clerk gets in: "tab", "backtab", "month" (Tab, then a
                                         // double click on the month), "paste" (Tab, then Ctrl+V),
                                         // "paste menu" (Tab, then Colar in the field's menu)
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QDate>("expected");  // invalid: refused
    const QDate refused;
    QTest::newRow("digits only") << "dtDataInicio" << "tab" << "20112026" << QDate(2026, 11, 20);
    QTest::newRow("with slashes") << "dtDataInicio" << "tab" << "20/11/2026" << QDate(2026, 11, 20);
    QTest::newRow("another year") << "dtDataFim" << "tab" << "10/11/2025" << QDate(2025, 11, 10);
    QTest::newRow("one-digit day and month") << "dtDataInicio" << "tab" << "5/1/2026" << QDate(2026, 1, 5);
    QTest::newRow("one-digit month") << "dtDataAbateFim" << "tab" << "15/3/2024" << QDate(2024, 3, 15);
    QTest::newRow("back with Shift+Tab") << "dtDataFim" << "backtab" << "15/12/2026" << QDate(2026, 12, 15);
    QTest::newRow("slaughter, back with Shift+Tab") << "dtDataAbateInicio" << "backtab" << "1/2/2024" << QDate(2024, 2, 1);
    QTest::newRow("over the selected month") << "dtDataInicio" << "month" << "11" << QDate(kDia.year(), 11, kDia.day());
    QTest::newRow("pasted") << "dtDataFim" << "paste" << "20/11/2026" << QDate(2026, 11, 20);
    QTest::newRow("pasted, one-digit day and month") << "dtDataInicio" << "paste" << "5/1/2026" << QDate(2026, 1, 5);
    QTest::newRow("pasted from a spreadsheet cell") << "dtDataFim" << "paste" << "15/3/2024\n" << QDate(2024, 3, 15);
    QTest::newRow("pasted digits only") << "dtDataAbateInicio" << "paste" << "01022024" << QDate(2024, 2, 1);
    QTest::newRow("pasted through the menu") << "dtDataAbateFim" << "paste menu" << "1/2/2024" << QDate(2024, 2, 1);
    QTest::newRow("pasted 31 February") << "dtDataInicio" << "paste" << "31/2/2026" << refused;
    QTest::newRow("31 February") << "dtDataInicio" << "tab" << "31/02/2026" << refused;
    QTest::newRow("31 February, digits only") << "dtDataFim" << "tab" << "31022026" << refused;
    QTest::newRow("day 0, month 13") << "dtDataInicio" << "tab" << "00/13/2026" << refused;
    QTest::newRow("unfinished year") << "dtDataAbateInicio" << "tab" << "20/11/20" << refused;
}

void tst_R20Form::typedDates()
{
    QFETCH(QString, field);
    QFETCH(QString, entry);
    QFETCH(QString, keys);
    QFETCH(QDate, expected);
    showOn(twoOrdersOnTwoLines);
    QTest::mouseClick(form->cbFiltrarDataAbate, Qt::LeftButton);  // the slaughter pair can be typed in
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    auto *edit = form->findChild<platform::ui::MaskedDateEdit *>(field);
    // Into the field with the keyboard, from the control next to it in the tab order.
    const bool back = entry == QLatin1String("backtab");
    QWidget *neighbour = back ? edit->nextInFocusChain() : edit->previousInFocusChain();
    neighbour->setFocus();
    QTest::keyClick(neighbour, Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(QApplication::focusWidget(), edit);
    if (entry == QLatin1String("month")) {
        // A double click on the month selects it.
        int x = 0;
        while (x < edit->width() && edit->cursorPositionAt(QPoint(x, edit->height() / 2)) < 4) ++x;
        QTest::mouseDClick(edit, Qt::LeftButton, {}, QPoint(x, edit->height() / 2));
        QCOMPARE(edit->selectionStart(), 3);
    }
    if (entry == QLatin1String("paste")) {
        QGuiApplication::clipboard()->setText(keys);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else if (entry == QLatin1String("paste menu")) {
        QGuiApplication::clipboard()->setText(keys);
        // Colar is chosen once the menu is up (from inside its loop, when it runs one).
        bool chosen = false;
        QTimer::singleShot(0, edit, [&] {
            QWidget *menu = QApplication::activePopupWidget();
            // The item that shows the paste shortcut, whatever the language of its text.
            const QString shortcut = QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
            for (QAction *item : menu ? menu->actions() : QList<QAction *>())
                if (item->text().endsWith(shortcut) && item->isEnabled() && !chosen) {
                    item->trigger();
                    chosen = true;
                }
            if (menu) menu->close();
        });
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(edit, &menuEvent);
        QTRY_VERIFY(chosen);
    } else {
        QTest::keyClicks(edit, keys);
    }

    QString message;
    if (expected.isValid()) driver->expect<TCF_Preview7>([](TCF_Preview7 *preview) { preview->B_Sair->click(); });
    else driver->expectMessage(&message);
    form->B_Visualiza->click();
    QVERIFY(driver->allHandled());
    if (expected.isValid()) {
        const r20::R20Filtros &run = form->run->filtros();
        const QMap<QString, QDate> received = {{"dtDataInicio", run.dataInicio}, {"dtDataFim", run.dataFim},
                                               {"dtDataAbateInicio", run.dataAbateInicio},
                                               {"dtDataAbateFim", run.dataAbateFim}};
        QCOMPARE(received.value(field), expected);
        QCOMPARE(edit->text(), expected.toString(QStringLiteral("dd/MM/yyyy")));
    } else {
        QVERIFY2(message.startsWith(QStringLiteral("Data inválida: ")), qPrintable(message));
        QVERIFY(!form->run->cds_Relatorio->isActive());  // no report ran
        // The clerk corrects it where it was typed (once the window is active again after the box).
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        QCOMPARE(QApplication::focusWidget(), edit);
        QCOMPARE(edit->selectedText(), edit->displayText());
        QVERIFY(!edit->date().isValid());               // nor does it stand for another date
        QVERIFY(!form->BotaoClicado);
    }
}

// A field that holds no date without having the focus (its range was switched off while it was being
// typed) is refused when a run starts, with its message, every time.
void tst_R20Form::dateRefusedAwayFromTheFocus()
{
    showOn(twoOrdersOnTwoLines);
    form->dtDataFim->setText(QStringLiteral("31/02/2026"));
    QTest::mouseClick(form->cbFiltrarDataProducao, Qt::LeftButton);
    for (int attempt = 0; attempt < 2; ++attempt) {
        QString message;
        driver->expectMessage(&message);
        form->B_Visualiza->click();
        QVERIFY(driver->allHandled());
        QCOMPARE(message, QStringLiteral("Data inválida: 31/02/2026.\nDigite uma data que exista, no formato dd/mm/aaaa."));
        QVERIFY(!form->run->cds_Relatorio->isActive());
        QCoreApplication::processEvents();
    }
}

// Enter and Shift+Enter move on; Ctrl+Enter, the line-break character, starts a new line in a memo
// and only there.
void tst_R20Form::ctrlEnterBreaksLinesInMemos_data()
{
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("next");
    QTest::newRow("production orders") << "edtOrdemProducao" << "edtDestinos";
    QTest::newRow("destinations") << "edtDestinos" << "edtProduto";
}

void tst_R20Form::ctrlEnterBreaksLinesInMemos()
{
    QFETCH(QString, memo);
    QFETCH(QString, next);
    showOn({});
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    auto *edit = form->findChild<QPlainTextEdit *>(memo);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("601"));
    QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("602"));
    QTest::keyClick(edit, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    QTest::keyClicks(edit, QStringLiteral("603"));
    QCOMPARE(edit->toPlainText(), QStringLiteral("601\n602\n603"));
    QCOMPARE(QApplication::focusWidget(), edit);

    for (Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return, modifiers);
        QCOMPARE(QApplication::focusWidget()->objectName(), next);
        QCOMPARE(edit->toPlainText(), QStringLiteral("601\n602\n603"));
    }
    // In a single-line field Ctrl+Enter changes nothing and stays.
    form->edtProduto->setFocus();
    QTest::keyClick(form->edtProduto, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), form->edtProduto);
    QCOMPARE(form->edtProduto->Value(), 0.0);

    if (memo == QLatin1String("edtOrdemProducao")) {
        form->InsereOrdemProducao();
        QCOMPARE(staged(1), (QStringList{"601", "602", "603"}));
    }
}

// The picker opens over the form that opened it, wherever the form stands (the library's dialogs
// belong to its hidden owner window, which is no place to open at).
void tst_R20Form::pickerOpensOverTheForm()
{
    QWidget owner;
    owner.setAttribute(Qt::WA_DontShowOnScreen);
    Picker *shared = F_PesquisaGlobal7Report;
    F_PesquisaGlobal7Report = new Picker(&owner);
    const auto restore = qScopeGuard([shared] {
        delete F_PesquisaGlobal7Report;
        F_PesquisaGlobal7Report = shared;
    });
    showOn(pickerOrders);
    const QRect room = form->screen()->availableGeometry();
    form->move(room.right() - form->frameGeometry().width() - 20, room.bottom() - form->frameGeometry().height() - 10);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QRect picker;
    driver->expect<Picker>([&](Picker *d) {
        picker = d->frameGeometry();
        d->B_Cancela->click();
    });
    form->btnOrdemProducao->click();
    QVERIFY(driver->allHandled());
    QVERIFY(room.contains(picker));
    // Centred on the form, as far as the screen leaves room.
    QPoint centre = form->frameGeometry().center();
    centre.rx() = qBound(room.left() + picker.width() / 2, centre.x(), room.right() - picker.width() / 2);
    centre.ry() = qBound(room.top() + picker.height() / 2, centre.y(), room.bottom() - picker.height() / 2);
    const QPoint offset = picker.center() - centre;
    QVERIFY2(offset.manhattanLength() <= 2, qPrintable(QStringLiteral("picker %1,%2 %3x%4, form centre %5,%6")
                                                           .arg(picker.x()).arg(picker.y()).arg(picker.width())
                                                           .arg(picker.height()).arg(form->frameGeometry().center().x())
                                                           .arg(form->frameGeometry().center().y())));
}

// The first field has the focus when the form opens, and shows it.
void tst_R20Form::focusFrameFromTheStart()
{
    showOn({});
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QCOMPARE(QApplication::focusWidget(), form->dblLinhaProducao);
    const QImage focused = form->dblLinhaProducao->grab().toImage();
    form->dtDataInicio->setFocus(Qt::OtherFocusReason);
    const QImage unfocused = form->dblLinhaProducao->grab().toImage();
    QVERIFY(focused != unfocused);
}

// However a run ends (the preview closed, the print sent or cancelled, the message of a run that
// failed), no field is active afterwards: a clerk who types on, say to correct a date, changes no
// filter (on the first field the digits would pick a line by type-ahead). Tab then enters the first field.
void tst_R20Form::keysAfterARunReachNoFilter_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("preview closed") << "preview";
    QTest::newRow("print cancelled") << "cancel";
    QTest::newRow("print sent to a PDF") << "pdf";
    QTest::newRow("message of a failed run") << "message";
}

void tst_R20Form::keysAfterARunReachNoFilter()
{
    QFETCH(QString, way);
    showOn(twoOrdersOnTwoLines);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    // The clerk was typing a date when the run started.
    form->dtDataFim->setFocus(Qt::TabFocusReason);
    QTemporaryDir folder;
    QToolButton *button = form->B_Visualiza;
    if (way == QLatin1String("preview")) {
        driver->expect<TCF_Preview7>([](TCF_Preview7 *preview) { preview->B_Sair->click(); });
    } else if (way == QLatin1String("message")) {
        form->edtOrdemProducao->setPlainText(QStringLiteral("10\n2x"));
        driver->expectMessage();
    } else {
        button = form->B_Imprime;
        driver->expect<platform::report::PrintDialog>([&](platform::report::PrintDialog *d) {
            if (way == QLatin1String("cancel")) return d->reject();
            d->findChild<QRadioButton *>(QStringLiteral("rbPdf"))->setChecked(true);
            d->findChild<QLineEdit *>(QStringLiteral("edtFile"))->setText(folder.filePath(QStringLiteral("r20.pdf")));
            d->accept();
        });
    }
    const QString before = filterText(form->filtros());
    button->click();
    QVERIFY(driver->allHandled());
    if (way == QLatin1String("pdf")) QVERIFY(QFileInfo(folder.filePath(QStringLiteral("r20.pdf"))).size() > 0);

    // The window is active again (offscreen, no window manager does it) and the clerk types on,
    // through the window as a keyboard does.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QWindow *keyboard = form->windowHandle();
    for (const char c : QByteArray("16122026 d1x"))
        QTest::keyClick(keyboard, c);
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_End, Qt::Key_Backspace, Qt::Key_Delete})
        QTest::keyClick(keyboard, key);
    QCOMPARE(filterText(form->filtros()), before);
    QCOMPARE(form->dblLinhaProducao->currentText(), QStringLiteral("<Todas>"));
    QVERIFY(form->isVisible());

    QTest::keyClick(keyboard, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->dblLinhaProducao);
}

QTEST_MAIN(tst_R20Form)
#include "tst_r20_form.moc"
