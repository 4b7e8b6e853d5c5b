// The preview window driven as a user would: Execute, the page field's keys, the zoom list, the
// buttons, the pop-up menu's shortcuts, printing from the preview, closing while pages are made.
#include "forms/NumEdit.h"
#include "forms/U_Preview7.h"
#include "platform/report/Archive.h"
#include "platform/report/TextSearch.h"
#include "platform/report/ui/OutlineList.h"
#include "platform/report/ui/PageView.h"
#include "platform/report/ui/PrintDialog.h"
#include "platform/report/ui/ThumbnailList.h"
#include "platform/report/ui/Viewer.h"
#include "reports/r20/R20LayoutFixture.h"
#include "support/BeepCounter.h"
#include "support/ModalDriver.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using platform::report::PrintDialog;
using platform::report::Report;
using platform::report::Viewer;

class tst_Preview7 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void components_data();
    void components();
    void popupMenuItems();
    void executeOpensAtPageWidthOnPageOne();
    void generatesOncePerShowing();
    void pageFieldKeys_data();
    void pageFieldKeys();
    void keysAfterAClickInTheWindow_data();
    void keysAfterAClickInTheWindow();
    void zoomList_data();
    void zoomList();
    void normalSizeEqualsHundredPercent();
    void navigationButtons();
    void shortcutsWorkAnywhere();
    void pageFieldShowsTheWindowMenu();
    void printFromPreviewStaysOnScreen();
    void closingWhileGeneratingStopsTheRun();
    void archiveOpensAsGenerated();
    void findWithTheKeyboard();
    void findNothing();
    void outlineBesideThePages();
    void archiveKeepsOutlineAndSearch();
    void screenshot();

private:
    // A preview shown (not modal) with the report generated into it, the page field focused.
    void showPreview();
    void keys(const QString &sequence);

    QTemporaryDir m_dir;
    std::unique_ptr<r20test::R20MemoryRun> m_report;  // the R20 layout over a day of the demo plant
    std::unique_ptr<TCF_Preview7> m_preview;
};

namespace {

using testsupport::BeepCounter;

bool generated(const TCF_Preview7 *w)
{
    const auto doc = w->ppViewer1->document();
    return w->Executed && !w->ppViewer1->isGenerating() && doc && doc->complete;
}

// Acts on the modal preview once its report has been generated.
void whenGenerated(std::function<void(TCF_Preview7 *)> action)
{
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, action] {
        auto *w = qobject_cast<TCF_Preview7 *>(QApplication::activeModalWidget());
        if (!w || !generated(w)) return;
        timer->deleteLater();
        timer->stop();
        action(w);
        if (w->isVisible()) w->reject();  // a failed check must not leave the window open
    });
    timer->start(20);
}

}  // namespace

void tst_Preview7::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QVERIFY(m_dir.isValid());
}

void tst_Preview7::init()
{
    m_report = std::make_unique<r20test::R20MemoryRun>();
    r20test::fillSamplePlant(*m_report, 3);  // 6 pages
}

void tst_Preview7::cleanup()
{
    m_preview.reset();
    m_report.reset();
}

void tst_Preview7::showPreview()
{
    m_preview = std::make_unique<TCF_Preview7>();
    m_preview->resize(1100, 800);
    m_preview->ppViewer1->setReport(&m_report->report());
    m_preview->show();
    m_preview->activateWindow();  // no window manager under Xvfb
    QVERIFY(QTest::qWaitForWindowActive(m_preview.get()));
    QTRY_VERIFY(generated(m_preview.get()));
    QCOMPARE(m_preview->ppViewer1->pageCount(), 6);
    QCOMPARE(QApplication::focusWidget(), m_preview->NumEdit1);
}

// "3 Enter", "Ctrl+End", "PgDn PgDn": keys typed into the focused widget.
void tst_Preview7::keys(const QString &sequence)
{
    for (const QString &k : sequence.split(' ', Qt::SkipEmptyParts)) {
        const QKeySequence key = QKeySequence::fromString(k == "PgDn" ? "PgDown" : k);
        QTest::keyClick(QApplication::focusWidget(), key[0].key(), key[0].keyboardModifiers());
    }
}

void tst_Preview7::components_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QSize>("size");
    QTest::newRow("B_Sair") << "B_Sair" << "Fechar a janela" << QSize(65, 50);
    QTest::newRow("B_Imprime") << "B_Imprime" << "Imprimir o relatório" << QSize(65, 50);
    QTest::newRow("SpeedButton3") << "SpeedButton3" << "Primeira página" << QSize(25, 25);
    QTest::newRow("SpeedButton4") << "SpeedButton4" << "Página anterior" << QSize(25, 25);
    QTest::newRow("SpeedButton5") << "SpeedButton5" << "Próxima página" << QSize(25, 25);
    QTest::newRow("SpeedButton6") << "SpeedButton6" << "Última página" << QSize(25, 25);
    QTest::newRow("AdrockComboBox1") << "AdrockComboBox1" << "Zoom" << QSize();
    QTest::newRow("NumEdit1") << "NumEdit1" << "Ir para a página ..." << QSize();
}

void tst_Preview7::components()
{
    QFETCH(QString, name);
    QFETCH(QString, hint);
    QFETCH(QSize, size);
    TCF_Preview7 preview;
    QCOMPARE(preview.windowTitle(), QString("Visualização"));
    auto *widget = preview.findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->toolTip(), hint);
    if (size.isValid()) QCOMPARE(widget->size(), size);
    QCOMPARE(preview.B_Sair->text(), QString("&Sair"));
    QCOMPARE(preview.B_Imprime->text(), QString("&Imprime"));
    QCOMPARE(preview.Label1->text(), QString("Paginação"));
    QCOMPARE(preview.Label2->text(), QString("Zoom"));
    QCOMPARE(preview.L_Status->text(), QString("..."));
    QVERIFY(preview.L_Status->font().bold());
    QCOMPARE(preview.Panel1->height(), 15);
    QCOMPARE(preview.ToolBar1->height(), 55);
    QVERIFY(preview.AdrockComboBox1->width() >= 124);
    QVERIFY(preview.AdrockComboBox1->width() >= preview.AdrockComboBox1->sizeHint().width());  // items readable
    QVERIFY(!preview.AdrockComboBox1->isEditable());
    QStringList items;
    for (int i = 0; i < preview.AdrockComboBox1->count(); ++i) items << preview.AdrockComboBox1->itemText(i);
    QCOMPARE(items, (QStringList{"Largura da Página", "Página Inteira", "Tamanho Normal", "10%", "25%", "50%", "75%",
                                 "100%", "150%"}));
    QCOMPARE(preview.NumEdit1->Value(), 1.0);
    QCOMPARE(preview.NumEdit1->Decimals(), 0);
    QVERIFY(preview.NumEdit1->ShowSeparator());
    QCOMPARE(preview.NumEdit1->Alignment(), Qt::AlignHCenter);
    QVERIFY(preview.NumEdit1->font().bold());
    QCOMPARE(preview.NumEdit1->font().pixelSize(), 13);
    QCOMPARE(preview.NumEdit1->height(), 24);
}

// An archive written from the report shows the same pages, without running anything, and the title
// names it; a damaged one gives the reader's message and leaves the window as it was.
void tst_Preview7::archiveOpensAsGenerated()
{
    const QString archive = m_dir.filePath(QStringLiteral("dia.raf"));
    {
        platform::report::ArchiveDevice device(archive);
        QVERIFY(m_report->report().generate(device));
    }
    const auto generatedPages = m_report->report().document();
    showPreview();
    QCOMPARE(m_preview->windowTitle(), QString("Visualização"));
    m_preview->AbreArquivo(archive);
    QCOMPARE(m_preview->windowTitle(), QString("Visualização - dia.raf"));  // the window names what it shows
    QCOMPARE(m_preview->ppViewer1->report(), nullptr);
    QCOMPARE(m_preview->ppViewer1->pageCount(), generatedPages->pageCount());
    QVERIFY(m_preview->ppViewer1->document()->complete);
    QCOMPARE(m_preview->ppViewer1->document()->pageCount(), 6);

    QFile damaged(m_dir.filePath(QStringLiteral("estragado.raf")));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    QFile whole(archive);
    QVERIFY(whole.open(QIODevice::ReadOnly));
    damaged.write(whole.read(whole.size() / 2));
    damaged.close();
    QString message;
    try {
        m_preview->AbreArquivo(damaged.fileName());
    } catch (const std::exception &e) {
        message = QString::fromUtf8(e.what());
    }
    QVERIFY(!message.isEmpty());
    QCOMPARE(m_preview->ppViewer1->pageCount(), 6);
    QCOMPARE(m_preview->windowTitle(), QString("Visualização - dia.raf"));
}

void tst_Preview7::popupMenuItems()
{
    TCF_Preview7 preview;
    QStringList items;
    for (QAction *a : preview.PopupMenu1->actions())
        items << (a->isSeparator() ? QString("-") : a->text() + " " + a->shortcut().toString());
    QCOMPARE(items, (QStringList{"Imprime Ctrl+P", "-", "Ir para página ... Ctrl+G", "Zoom Ctrl+Z", "-",
                                 "Localizar ... Ctrl+F", "Próxima ocorrência F3", "Ocorrência anterior Shift+F3",
                                 "Índice Ctrl+T", "-", "Abrir arquivo do relatório ... Ctrl+O", "-", "Sair Esc"}));
}

void tst_Preview7::executeOpensAtPageWidthOnPageOne()
{
    TCF_Preview7 preview;
    bool checked = false;
    // Checked once the pages are made (the window answers the user meanwhile).
    whenGenerated([&](TCF_Preview7 *w) {
        QVERIFY(w->windowState() & Qt::WindowMaximized);
        QCOMPARE(QApplication::focusWidget(), w->NumEdit1);
        QCOMPARE(w->AdrockComboBox1->currentText(), QString("Largura da Página"));
        QCOMPARE(w->ppViewer1->zoomSetting(), Viewer::ZoomSetting::PageWidth);
        QCOMPARE(w->ppViewer1->pageCount(), 6);
        QCOMPARE(w->NumEdit1->Value(), 1.0);
        QCOMPARE(w->L_Status->text(), QString("Página 1 de 6"));
        checked = true;
        QTest::keyClick(w->NumEdit1, Qt::Key_Escape);
    });
    preview.Execute(&m_report->report());  // returns when the window closes
    QVERIFY(checked);
    QVERIFY(!preview.isVisible());
    QVERIFY(m_report->report().devices().isEmpty());  // the viewer let go of the report
}

void tst_Preview7::generatesOncePerShowing()
{
    int runs = 0;
    m_report->layout->filtrosImpressos = [&] {  // asked once at the start of every run
        ++runs;
        return m_report->impressos;
    };
    showPreview();
    QCOMPARE(runs, 1);
    // Leaving the field and coming back does not run the report again.
    m_preview->AdrockComboBox1->setFocus();
    m_preview->NumEdit1->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), m_preview->NumEdit1);
    QCOMPARE(runs, 1);
    // A new showing runs it again.
    m_preview->hide();
    m_preview->show();
    QVERIFY(QTest::qWaitForWindowActive(m_preview.get()));
    QTRY_COMPARE(runs, 2);
    QTRY_VERIFY(generated(m_preview.get()));
}

void tst_Preview7::pageFieldKeys_data()
{
    QTest::addColumn<QString>("zoom");
    QTest::addColumn<QString>("sequence");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("vertical");  // "top", "bottom" or a position
    QTest::addColumn<int>("horizontal");
    QTest::newRow("3 Enter") << "" << "3 Return" << 3 << "top" << 0;
    QTest::newRow("past the end") << "" << "9 9 Return" << 6 << "top" << 0;
    QTest::newRow("Ctrl+End") << "" << "Ctrl+End" << 6 << "top" << 0;
    QTest::newRow("Ctrl+End Ctrl+Home") << "" << "Ctrl+End Ctrl+Home" << 1 << "top" << 0;
    QTest::newRow("End") << "" << "End" << 1 << "bottom" << 0;
    QTest::newRow("End Home") << "" << "End Home" << 1 << "top" << 0;
    QTest::newRow("Shift+End") << "" << "Shift+End" << 1 << "bottom" << 0;
    QTest::newRow("Ctrl+Shift+End") << "" << "Ctrl+Shift+End" << 1 << "bottom" << 0;
    QTest::newRow("PgDn") << "" << "PgDn" << 1 << "200" << 0;
    QTest::newRow("PgDn at the bottom") << "" << "End PgDn" << 2 << "top" << 0;
    QTest::newRow("PgUp") << "" << "End PgUp" << 1 << "bottom-200" << 0;
    QTest::newRow("PgUp at the top") << "" << "2 Return PgUp" << 1 << "bottom" << 0;
    QTest::newRow("PgUp on page one") << "" << "PgUp" << 1 << "top" << 0;
    QTest::newRow("PgDn at the end") << "" << "Ctrl+End End PgDn" << 6 << "bottom" << 0;
    QTest::newRow("Down") << "" << "Down Down" << 1 << "40" << 0;
    QTest::newRow("Down Up") << "" << "Down Up" << 1 << "top" << 0;
    QTest::newRow("Right at 150%") << "150%" << "Right Right Left" << 1 << "top" << 20;
    QTest::newRow("whole page PgDn") << "Página Inteira" << "PgDn PgDn" << 3 << "top" << 0;
}

void tst_Preview7::pageFieldKeys()
{
    QFETCH(QString, zoom);
    QFETCH(QString, sequence);
    QFETCH(int, page);
    QFETCH(QString, vertical);
    QFETCH(int, horizontal);
    showPreview();
    if (!zoom.isEmpty()) {
        m_preview->AdrockComboBox1->setCurrentText(zoom);
        QTRY_COMPARE(QApplication::focusWidget(), m_preview->NumEdit1);
    }
    BeepCounter beeps;
    keys(sequence);
    QCOMPARE(beeps.count, 0);  // Enter goes to the page; it is no character refused by the field
    Viewer *viewer = m_preview->ppViewer1;
    QCOMPARE(viewer->absolutePageNo(), page);
    QCOMPARE(m_preview->NumEdit1->Value(), double(page));
    const int bottom = viewer->verticalRange() - viewer->clientHeight();
    int expected = 0;
    if (vertical == "bottom") expected = bottom;
    else if (vertical == "bottom-200") expected = bottom - 200;
    else if (vertical != "top") expected = vertical.toInt();
    QCOMPARE(viewer->verticalBar()->value(), std::max(0, expected));
    QCOMPARE(viewer->horizontalBar()->value(), horizontal);
    QCOMPARE(QApplication::focusWidget(), m_preview->NumEdit1);
}

void tst_Preview7::keysAfterAClickInTheWindow_data()
{
    QTest::addColumn<QString>("click");  // "thumbnail N" (1-based page) or "page"
    QTest::addColumn<QString>("sequence");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("vertical");  // "top", "bottom" or a position
    QTest::newRow("thumbnail shows its page") << "thumbnail 3" << "" << 3 << "top";
    QTest::newRow("thumbnail, PgDn") << "thumbnail 3" << "PgDn" << 3 << "200";
    QTest::newRow("thumbnail, PgDn at the bottom") << "thumbnail 3" << "End PgDn" << 4 << "top";
    QTest::newRow("thumbnail, PgUp at the top") << "thumbnail 3" << "PgUp" << 2 << "bottom";
    QTest::newRow("thumbnail, Ctrl+End") << "thumbnail 2" << "Ctrl+End" << 6 << "top";
    QTest::newRow("thumbnail, Ctrl+Home") << "thumbnail 5" << "Ctrl+Home" << 1 << "top";
    QTest::newRow("thumbnail, Down Down Up") << "thumbnail 4" << "Down Down Up" << 4 << "20";
    QTest::newRow("page, Ctrl+End") << "page" << "Ctrl+End" << 6 << "top";
    QTest::newRow("page, End") << "page" << "End" << 1 << "bottom";
    QTest::newRow("page, End Home") << "page" << "End Home" << 1 << "top";
    QTest::newRow("page, PgDn PgDn") << "page" << "PgDn PgDn" << 1 << "400";
}

// A click on a thumbnail or on the page takes the focus out of the page field; the keys still page
// and scroll as they do in the field, and the field follows the page shown.
void tst_Preview7::keysAfterAClickInTheWindow()
{
    QFETCH(QString, click);
    QFETCH(QString, sequence);
    QFETCH(int, page);
    QFETCH(QString, vertical);
    showPreview();
    Viewer *viewer = m_preview->ppViewer1;
    if (click.startsWith("thumbnail")) {
        platform::report::ThumbnailList *thumbs = viewer->thumbnails();
        const QRect item = thumbs->visualRect(thumbs->model()->index(click.section(' ', 1).toInt() - 1, 0));
        QTest::mouseClick(thumbs->viewport(), Qt::LeftButton, {}, item.center());
    } else {
        QWidget *paper = viewer->pageView()->viewport();
        QTest::mouseClick(paper, Qt::LeftButton, {}, paper->rect().center());
    }
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused && m_preview->isAncestorOf(focused));
    BeepCounter beeps;
    keys(sequence);
    QCOMPARE(viewer->absolutePageNo(), page);
    QCOMPARE(m_preview->NumEdit1->Value(), double(page));
    QCOMPARE(m_preview->L_Status->text(), QString("Página %1 de 6").arg(page));
    const int bottom = viewer->verticalRange() - viewer->clientHeight();
    const int expected = vertical == "bottom" ? bottom : vertical == "top" ? 0 : vertical.toInt();
    QCOMPARE(viewer->verticalBar()->value(), std::max(0, expected));
    QCOMPARE(viewer->horizontalBar()->value(), 0);
    QCOMPARE(beeps.count, 0);
    // Esc still closes the window from there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!m_preview->isVisible());
}

void tst_Preview7::zoomList_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("setting");  // 0 page width, 1 whole page, 2 percentage
    QTest::addColumn<int>("percentage");  // of the percentage setting
    QTest::newRow("Largura da Página") << "Largura da Página" << 0 << 0;
    QTest::newRow("Página Inteira") << "Página Inteira" << 1 << 0;
    QTest::newRow("Tamanho Normal") << "Tamanho Normal" << 2 << 100;
    for (int p : {10, 25, 50, 75, 100, 150}) QTest::newRow(qPrintable(QString("%1%").arg(p))) << QString("%1%").arg(p) << 2 << p;
}

void tst_Preview7::zoomList()
{
    QFETCH(QString, item);
    QFETCH(int, setting);
    QFETCH(int, percentage);
    showPreview();
    // Chosen with the keyboard, as a user would: Ctrl+Z to the list, then the item.
    keys("Ctrl+Z");
    QCOMPARE(QApplication::focusWidget(), m_preview->AdrockComboBox1);
    if (item != "Largura da Página") m_preview->AdrockComboBox1->setCurrentText(item);
    else {
        m_preview->AdrockComboBox1->setCurrentText("50%");
        m_preview->AdrockComboBox1->setCurrentText(item);
    }
    Viewer *viewer = m_preview->ppViewer1;
    QCOMPARE(int(viewer->zoomSetting()), setting);
    if (setting == 2) QCOMPARE(viewer->zoomPercentage(), percentage);
    if (setting == 2) QVERIFY(qAbs(viewer->scale() - percentage / 100.0 * viewer->logicalDpiX() / 25.4) < 1e-9);
    QTRY_COMPARE(QApplication::focusWidget(), m_preview->NumEdit1);  // back to the page field
}

void tst_Preview7::normalSizeEqualsHundredPercent()
{
    showPreview();
    m_preview->AdrockComboBox1->setCurrentText("Tamanho Normal");
    const double normal = m_preview->ppViewer1->scale();
    const int range = m_preview->ppViewer1->verticalRange();
    m_preview->AdrockComboBox1->setCurrentText("100%");
    QCOMPARE(m_preview->ppViewer1->scale(), normal);
    QCOMPARE(m_preview->ppViewer1->verticalRange(), range);
}

void tst_Preview7::navigationButtons()
{
    showPreview();
    QTest::mouseClick(m_preview->SpeedButton5, Qt::LeftButton);
    QCOMPARE(m_preview->ppViewer1->absolutePageNo(), 2);
    QCOMPARE(m_preview->NumEdit1->Value(), 2.0);
    QTest::mouseClick(m_preview->SpeedButton6, Qt::LeftButton);
    QCOMPARE(m_preview->NumEdit1->Value(), 6.0);
    QTest::mouseClick(m_preview->SpeedButton4, Qt::LeftButton);
    QCOMPARE(m_preview->ppViewer1->absolutePageNo(), 5);
    QCOMPARE(m_preview->L_Status->text(), QString("Página 5 de 6"));
    QTest::mouseClick(m_preview->SpeedButton3, Qt::LeftButton);
    QCOMPARE(m_preview->ppViewer1->absolutePageNo(), 1);
    QCOMPARE(m_preview->NumEdit1->Value(), 1.0);
}

void tst_Preview7::shortcutsWorkAnywhere()
{
    showPreview();
    keys("Ctrl+Z");
    QCOMPARE(QApplication::focusWidget(), m_preview->AdrockComboBox1);
    keys("Ctrl+G");
    QCOMPARE(QApplication::focusWidget(), m_preview->NumEdit1);
    // Ctrl+P from the zoom list opens the print dialog; cancelled, the preview stays.
    keys("Ctrl+Z");
    bool printAsked = false;
    testsupport::ModalDriver modals;
    modals.expect<PrintDialog>([&](PrintDialog *d) {
        printAsked = true;
        d->reject();
    });
    keys("Ctrl+P");
    QVERIFY(printAsked);
    QVERIFY(m_preview->isVisible());
    m_preview->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_preview.get()));
    // Esc from the zoom list closes the window.
    m_preview->AdrockComboBox1->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), m_preview->AdrockComboBox1);
    keys("Esc");
    QVERIFY(!m_preview->isVisible());
}

// The line edit's own menu would offer "Desfazer Ctrl+Z" beside the window's Ctrl+Z = Zoom: the page
// field offers the window's menu instead.
void tst_Preview7::pageFieldShowsTheWindowMenu()
{
    showPreview();
    QWidget *shown = nullptr;  // compared only: a line edit's menu deletes itself on closing
    QTimer::singleShot(100, m_preview.get(), [&] {
        shown = QApplication::activePopupWidget();
        if (shown) shown->close();
    });
    const QPoint at = m_preview->NumEdit1->rect().center();
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, m_preview->NumEdit1->mapToGlobal(at));
    QApplication::sendEvent(m_preview->NumEdit1, &request);
    QTRY_VERIFY(shown);
    QVERIFY(shown == m_preview->PopupMenu1);
}

void tst_Preview7::printFromPreviewStaysOnScreen()
{
    showPreview();
    keys("4 Return");
    const auto shown = m_preview->ppViewer1->document();
    const QString file = m_dir.filePath("preview.pdf");
    testsupport::ModalDriver modals;
    modals.expect<PrintDialog>([&](PrintDialog *d) {
        d->findChild<QRadioButton *>("rbPdf")->setChecked(true);
        d->findChild<QLineEdit *>("edtFile")->setText(file);
        d->accept();
    });
    QTest::mouseClick(m_preview->B_Imprime, Qt::LeftButton);
    QProcess info;
    info.start("pdfinfo", {file});
    info.waitForFinished(30000);
    QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(R"(Pages:\s+6\b)")));
    QVERIFY(m_preview->isVisible());
    QCOMPARE(m_preview->ppViewer1->document(), shown);
    QCOMPARE(m_preview->ppViewer1->absolutePageNo(), 4);
    QCOMPARE(m_preview->L_Status->text(), QString("Página 4 de 6"));
    QCOMPARE(m_report->report().deviceType(), Report::DeviceType::Screen);
}

void tst_Preview7::closingWhileGeneratingStopsTheRun()
{
    r20test::R20MemoryRun big;
    r20test::fillSamplePlant(big, 40);  // over 80 pages
    TCF_Preview7 preview;
    int pagesMade = 0;
    big.report().pageHeader()->setBeforePrint([&](platform::report::Band *) {
        if (++pagesMade == 3) QTest::keyClick(preview.NumEdit1, Qt::Key_Escape);  // the user closes the window
    });
    preview.Execute(&big.report());
    QVERIFY(!preview.isVisible());
    QVERIFY(!big.report().isGenerating());
    QVERIFY(pagesMade < 10);
    QVERIFY(!big.report().document()->complete);
}

void tst_Preview7::screenshot()
{
    showPreview();
    const QByteArray dir = qgetenv("R20_SCREENSHOT_DIR");
    const QImage pageWidth = m_preview->grab().toImage();
    QVERIFY(!pageWidth.isNull());
    if (!dir.isEmpty()) QVERIFY(pageWidth.save(QString::fromLocal8Bit(dir) + "/preview7-page-width.png"));
    keys("2 Return");
    m_preview->AdrockComboBox1->setCurrentText("Página Inteira");
    QTRY_COMPARE(QApplication::focusWidget(), m_preview->NumEdit1);
    const QImage shot = m_preview->grab().toImage();
    QCOMPARE(shot.size(), m_preview->size());
    if (!dir.isEmpty()) QVERIFY(shot.save(QString::fromLocal8Bit(dir) + "/preview7.png"));
    // After a click on the third thumbnail, at page width again.
    m_preview->AdrockComboBox1->setCurrentText("Largura da Página");
    platform::report::ThumbnailList *thumbs = m_preview->ppViewer1->thumbnails();
    QTest::mouseClick(thumbs->viewport(), Qt::LeftButton, {}, thumbs->visualRect(thumbs->model()->index(2, 0)).center());
    QCOMPARE(m_preview->NumEdit1->Value(), 3.0);
    if (!dir.isEmpty()) QVERIFY(m_preview->grab().save(QString::fromLocal8Bit(dir) + "/preview7-thumbnail.png"));
    // With the outline and a search under way.
    keys("Ctrl+T Ctrl+F");
    QTest::keyClicks(m_preview->edtLocaliza, "coxao");
    keys("Return F3");
    QVERIFY(!m_preview->ppViewer1->pageView()->highlights().isEmpty());
    if (!dir.isEmpty()) QVERIFY(m_preview->grab().save(QString::fromLocal8Bit(dir) + "/preview7-find-outline.png"));
}

namespace {

using r20test::ResultDataSet;

QStringList textsOnPage(const platform::report::Document &doc, int page)
{
    QStringList texts;
    for (const platform::report::PageItem &item : doc.page(page - 1).items)
        if (item.kind == platform::report::ItemKind::Text) texts.append(item.text);
    return texts;
}

// Where each occurrence of `word` (as printed, in capitals) lies: the page of each, in page order.
QList<int> pagesOf(const platform::report::Document &doc, const QString &word)
{
    QList<int> pages;
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const platform::report::PageItem &item : doc.page(p).items)
            if (item.kind == platform::report::ItemKind::Text)
                for (int n = int(item.text.count(word)); n > 0; --n) pages.append(p + 1);
    return pages;
}

// The current mark of the page view, in the viewport's pixels.
QRectF currentMarkOnScreen(const Viewer *viewer)
{
    const platform::report::PageView *view = viewer->pageView();
    const int current = view->currentHighlight();
    if (current < 0) return {};
    const QRectF mm = view->highlights().at(current);
    const double s = view->scale();
    const QSize content = view->contentSize(), room = view->viewport()->size();
    const double x = content.width() <= room.width() ? (room.width() - content.width()) / 2.0 + view->DeadSpace
                                                     : view->DeadSpace - view->horizontalScrollBar()->value();
    const double y = view->DeadSpace - view->verticalScrollBar()->value();
    return QRectF(x + mm.left() * s, y + mm.top() * s, mm.width() * s, mm.height() * s);
}

}  // namespace

// Ctrl+F, a word typed without its accent, Enter and F3 through every match of the report and round
// again, Shift+F3 back, at another zoom too; Esc closes the search and leaves the report open.
void tst_Preview7::findWithTheKeyboard()
{
    showPreview();
    const auto doc = m_preview->ppViewer1->document();
    const QList<int> expected = pagesOf(*doc, QStringLiteral("COXÃO"));
    QVERIFY(expected.size() >= 3);
    QVERIFY(expected.first() != expected.last());  // on several pages

    keys("Ctrl+F");
    QVERIFY(m_preview->Panel4->isVisible());
    QCOMPARE(QApplication::focusWidget(), m_preview->edtLocaliza);
    QTest::keyClicks(m_preview->edtLocaliza, "coxao");
    keys("Return");
    const int total = int(expected.size());
    for (int n = 1; n <= total + 1; ++n) {
        const int match = (n - 1) % total;  // the last F3 goes round to the first
        QCOMPARE(m_preview->ppViewer1->absolutePageNo(), expected[match]);
        QCOMPARE(m_preview->NumEdit1->Value(), double(expected[match]));
        QVERIFY2(m_preview->L_Status->text().contains(QStringLiteral("%1 de %2").arg(match + 1).arg(total)),
                 qPrintable(m_preview->L_Status->text()));
        // The marks are this page's matches, each over "COXÃO" of a line, the current one among them.
        const platform::report::PageView *view = m_preview->ppViewer1->pageView();
        QCOMPARE(view->highlights().size(), int(expected.count(expected[match])));
        const platform::report::Page page = doc->page(expected[match] - 1);
        for (const QRectF &mark : view->highlights()) {
            const bool overAWord = std::any_of(page.items.cbegin(), page.items.cend(), [&](const platform::report::PageItem &item) {
                return item.text.contains(QStringLiteral("COXÃO")) && item.rect.top() == mark.top()
                       && mark.left() >= item.origin.x() - 1e-6 && mark.right() <= item.rect.right() + 1e-6;
            });
            QVERIFY(overAWord);
        }
        const int before = int(std::count_if(expected.cbegin(), expected.cbegin() + match, [&](int p) { return p == expected[match]; }));
        QCOMPARE(view->currentHighlight(), before);
        QVERIFY(view->viewport()->rect().contains(currentMarkOnScreen(m_preview->ppViewer1).toRect()));
        keys("F3");
    }
    QVERIFY(m_preview->L_Status->text().contains(QStringLiteral("2 de %1").arg(total)));
    keys("Shift+F3 Shift+F3");
    QCOMPARE(m_preview->ppViewer1->absolutePageNo(), expected.last());
    QVERIFY(m_preview->L_Status->text().contains(QStringLiteral("%1 de %1").arg(total)));

    // At 150 % the current match is still brought into sight and marked where it stands.
    m_preview->AdrockComboBox1->setCurrentText("150%");
    m_preview->edtLocaliza->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), m_preview->edtLocaliza);
    keys("Shift+Return");
    QCOMPARE(m_preview->ppViewer1->absolutePageNo(), expected[total - 2]);
    QVERIFY(m_preview->ppViewer1->horizontalBar()->maximum() > 0);
    QVERIFY(m_preview->ppViewer1->pageView()->viewport()->rect().contains(currentMarkOnScreen(m_preview->ppViewer1).toRect()));

    // Esc in the field closes the search only; the marks go; Esc again closes the window.
    keys("Esc");
    QVERIFY(m_preview->isVisible());
    QVERIFY(!m_preview->Panel4->isVisible());
    QVERIFY(m_preview->ppViewer1->pageView()->highlights().isEmpty());
    QCOMPARE(QApplication::focusWidget(), m_preview->NumEdit1);
    QVERIFY(!m_preview->L_Status->text().contains("de " + QString::number(total) + " ("));
    keys("Esc");
    QVERIFY(!m_preview->isVisible());
}

void tst_Preview7::findNothing()
{
    showPreview();
    keys("3 Return");
    keys("Ctrl+F");
    QTest::keyClicks(m_preview->edtLocaliza, "lote inexistente 999");
    keys("Return");
    QCOMPARE(m_preview->ppViewer1->absolutePageNo(), 3);
    QVERIFY2(m_preview->L_Status->text().contains(QStringLiteral("\"lote inexistente 999\" não encontrado no relatório")),
             qPrintable(m_preview->L_Status->text()));
    QVERIFY(m_preview->ppViewer1->pageView()->highlights().isEmpty());
    keys("F3");
    QCOMPARE(m_preview->ppViewer1->absolutePageNo(), 3);
    // A new text in the field is a new search, from the page shown: the footer's user on page 3.
    m_preview->edtLocaliza->clear();
    QTest::keyClicks(m_preview->edtLocaliza, "r20demo");
    keys("Return");
    QCOMPARE(m_preview->ppViewer1->absolutePageNo(), 3);
    QVERIFY(m_preview->L_Status->text().contains(QStringLiteral("3 de 6")));
}

// The outline's entries are the orders of the report and their habilitations, each naming its page;
// a click or Enter shows it, and paging selects the order of the page shown.
void tst_Preview7::outlineBesideThePages()
{
    showPreview();
    platform::report::OutlineList *outline = m_preview->ppViewer1->outline();
    QVERIFY(!outline->isVisible());  // off at first, as the report asks
    QVERIFY(!m_preview->B_Indice->isChecked());
    keys("Ctrl+T");
    QVERIFY(outline->isVisible());
    QVERIFY(m_preview->B_Indice->isChecked());
    QCOMPARE(QApplication::focusWidget(), outline);

    // One top entry per order, in the report's order, on the first page that prints its number.
    const auto doc = m_preview->ppViewer1->document();
    QList<qint64> orders;
    ResultDataSet &ds = m_report->cds_Relatorio;
    for (int row = 0; row < ds.recordCount(); ++row) {
        const qint64 op = ds.valueAt(row, ds.fieldIndex("OP")).toLongLong();
        if (orders.isEmpty() || orders.last() != op) orders.append(op);
    }
    QCOMPARE(outline->topLevelItemCount(), int(orders.size()));
    QList<int> firstPages;
    for (int i = 0; i < orders.size(); ++i) {
        int page = 0;
        for (int p = 1; p <= doc->pageCount() && !page; ++p)
            if (textsOnPage(*doc, p).contains(QString::number(orders[i]))) page = p;
        firstPages.append(page);
        QTreeWidgetItem *item = outline->topLevelItem(i);
        QCOMPARE(item->text(0), QStringLiteral("O.P. %1 — pág. %2").arg(orders[i]).arg(page));
        QVERIFY(item->childCount() >= 1);
        QVERIFY(item->child(0)->text(0).contains(QStringLiteral(" — pág. ")));
    }

    // Down twice and Enter: the third order's page; the arrows stayed in the outline.
    keys("Down Down Return");
    QCOMPARE(outline->currentItem(), outline->topLevelItem(2));
    QCOMPARE(m_preview->ppViewer1->absolutePageNo(), firstPages[2]);
    QCOMPARE(m_preview->NumEdit1->Value(), double(firstPages[2]));
    // A click on the second one.
    QTreeWidgetItem *second = outline->topLevelItem(1);
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, outline->visualItemRect(second).center());
    QCOMPARE(m_preview->ppViewer1->absolutePageNo(), firstPages[1]);
    // Paging from the page field: the order of the page shown is selected.
    m_preview->NumEdit1->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), m_preview->NumEdit1);
    keys("Ctrl+End");
    QCOMPARE(outline->currentItem(), outline->topLevelItem(int(orders.size()) - 1));
    keys("1 Return");
    QCOMPARE(outline->currentItem(), outline->topLevelItem(0));
    // Hidden again with the button.
    m_preview->B_Indice->click();
    QVERIFY(!outline->isVisible());
    QVERIFY(!m_preview->B_Indice->isChecked());
}

// An archive reopened has the outline and the search of the report it was made from.
void tst_Preview7::archiveKeepsOutlineAndSearch()
{
    showPreview();
    const QString path = m_dir.filePath("busca.raf");
    platform::report::ArchiveDevice archive(path);
    platform::report::writeDocument(*m_preview->ppViewer1->document(), archive);
    const int entries = int(m_preview->ppViewer1->document()->outline.size());
    const QList<int> expected = pagesOf(*m_preview->ppViewer1->document(), QStringLiteral("COXÃO"));
    m_preview.reset();

    TCF_Preview7 reopened;
    reopened.resize(1100, 800);
    reopened.AbreArquivo(path);
    reopened.show();
    QVERIFY(QTest::qWaitForWindowExposed(&reopened));
    QCOMPARE(reopened.ppViewer1->outline()->entryCount(), entries);
    reopened.ppViewer1->find("Coxão");
    QCOMPARE(reopened.ppViewer1->matchCount(), int(expected.size()));
    QCOMPARE(reopened.ppViewer1->absolutePageNo(), expected.first());
}

QTEST_MAIN(tst_Preview7)
#include "tst_Preview7.moc"
