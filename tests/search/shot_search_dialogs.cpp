// Screenshots of the two search dialogs with rows, for a look at their layout:
//   xvfb-run -a shot_search_dialogs <folder>
// writes pesquisa_global7.png, pesquisa_report_multipla.png, pesquisa_report_filtro.png (a title's
// filter list open, taken from the screen, so on an X display only), pesquisa_report_filtrada.png (the
// rows of one country), pesquisa_report_destino.png (the
// destination picker's stretched columns) and pesquisa_report_produto.png.
#include "SearchFixture.h"
#include "support/ModalDriver.h"
#include "search/C_PesquisaGlobal7Report.h"
#include "search/FilterHeader.h"
#include "search/PesquisaGridModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QToolButton>

namespace {

// Draws the dialog's own content through grab(), which needs no real screen but leaves out the
// window frame and other windows, such as a pop-up.
bool save(QWidget *dialog, const QString &file)
{
    const bool ok = dialog->grab().save(file);
    qInfo("%s %s", ok ? "wrote" : "could not write", qPrintable(file));
    return ok;
}

// What the screen shows over the dialog and the pop-up list below it (a pop-up is a window of its own).
bool saveScreen(QWidget *dialog, QWidget *popup, const QString &file)
{
    // The smallest rectangle around both windows. A dialog at (100, 100) of 600 x 400 with a list
    // at (300, 450) of 200 x 300 gives 600 x 650 from (100, 100).
    QRect area = dialog->frameGeometry();
    if (popup) area = area.united(popup->frameGeometry());
    // Window 0 stands for the whole screen, so whatever lies over the area is in the picture too.
    const QPixmap shot = dialog->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    const bool ok = !shot.isNull() && shot.save(file);
    qInfo("%s %s", ok ? "wrote" : "could not write", qPrintable(file));
    return ok;
}

}  // namespace

// Shows each dialog once per picture set and saves it from inside the modal loop. Each callback is
// queued before its Open, because Open does not return until the dialog closes, and each callback
// ends in reject() for that reason.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    // Declared before the dialogs, so it is destroyed after them and the connection it opens
    // outlives them.
    SearchFixture fixture;
    testsupport::ModalDriver driver;
    // Gathered with &=, which still calls save after an earlier failure: one picture that cannot
    // be written does not stop the rest.
    bool ok = true;

    TF_PesquisaGlobal7 single;
    driver.expect<TF_PesquisaGlobal7>([&](TF_PesquisaGlobal7 *d) {
        ok &= save(d, folder.filePath(QStringLiteral("pesquisa_global7.png")));
        d->reject();
    });
    single.Open(QStringLiteral("SELECT CODIGO_PRODUTO, DESCRICAO, ATIVO FROM ZELTA_VEN.PRODUTO"), 1, 2, 3,
                pgWordSearch, QStringLiteral("DESCRICAO"));

    TF_PesquisaGlobal7Report report;
    // The products are given a fixed country and city to fill the columns of DESTINO. Counted from
    // 0 the columns are SEL, CODIGO, NOME, PAIS, CIDADE and ATIVO, which makes PAIS the 3 used for
    // the filters below.
    report.parametrosPesquisa.Sql = QStringLiteral(
        "SELECT 0 SEL, CODIGO, NOME, PAIS, CIDADE, ATIVO FROM ZELTA_VEN.DESTINO "
        "UNION ALL SELECT 0, CODIGO_PRODUTO, DESCRICAO, 'BRASIL', 'Chapecó', ATIVO FROM ZELTA_VEN.PRODUTO");
    report.parametrosPesquisa.utilizaMultiplasSelecao = true;
    report.parametrosPesquisa.DefaultField = 2;
    driver.expect<TF_PesquisaGlobal7Report>([&](TF_PesquisaGlobal7Report *d) {
        d->chkInativos->click();
        // Rows are ticked by their number in the grid, so this has to come before the column
        // filter changes which rows are listed.
        d->cxGrid1->model()->setData(d->cxGrid1->model()->index(1, 0), Qt::Checked, Qt::CheckStateRole);
        d->cxGrid1->model()->setData(d->cxGrid1->model()->index(3, 0), Qt::Checked, Qt::CheckStateRole);
        d->cxGrid1->setCurrentIndex(d->cxGrid1->model()->index(2, 1));
        ok &= save(d, folder.filePath(QStringLiteral("pesquisa_report_multipla.png")));
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            auto *header = static_cast<search::FilterHeader *>(d->cxGrid1->horizontalHeader());
            header->showFilter(3);  // PAIS
            // Lets the list be shown and painted before the screen is read.
            QApplication::processEvents();
            ok &= saveScreen(d, QApplication::activePopupWidget(), folder.filePath(QStringLiteral("pesquisa_report_filtro.png")));
            // Closed before the next picture, so that the open list does not stay over the dialog.
            if (QWidget *popup = QApplication::activePopupWidget()) popup->close();
        }
        d->cxGrid1DBTableView1->setColumnFilter(3, QStringLiteral("BRASIL"));
        ok &= save(d, folder.filePath(QStringLiteral("pesquisa_report_filtrada.png")));
        d->reject();
    });
    report.Open();

    // The destination picker: a three-letter code and a description, stretched over the grid.
    report.parametrosPesquisa.Sql = QStringLiteral(
        "SELECT 0 SEL, SUBSTR(PAIS, 1, 3) \"Destino\", NOME || ' - ' || CIDADE \"Descrição\", ATIVO "
        "FROM ZELTA_VEN.DESTINO ORDER BY 2");
    report.parametrosPesquisa.utilizaMultiplasSelecao = true;
    driver.expect<TF_PesquisaGlobal7Report>([&](TF_PesquisaGlobal7Report *d) {
        d->chkInativos->click();
        ok &= save(d, folder.filePath(QStringLiteral("pesquisa_report_destino.png")));
        d->reject();
    });
    report.Open();

    // Brings neither SEL nor ATIVO, and the callback changes nothing, so the picture shows the
    // dialog as it opens.
    report.parametrosPesquisa.Sql = QStringLiteral(
        "SELECT p.codigo_produto \"Código\", p.descricao \"Descrição\" FROM zelta_ven.produto p "
        "ORDER BY p.codigo_produto");
    driver.expect<TF_PesquisaGlobal7Report>([&](TF_PesquisaGlobal7Report *d) {
        ok &= save(d, folder.filePath(QStringLiteral("pesquisa_report_produto.png")));
        d->reject();
    });
    report.Open();

    // A dialog that never came leaves its callback unhandled and its picture unwritten without
    // touching ok, so it is checked separately.
    if (!driver.allHandled() || !driver.unexpected().isEmpty()) {
        qWarning("dialogs not shown as expected: %s", qPrintable(driver.unexpected().join(QStringLiteral("; "))));
        return 1;
    }
    return ok ? 0 : 1;
}
