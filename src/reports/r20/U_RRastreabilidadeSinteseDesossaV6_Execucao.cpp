// The R20 run behind Visualiza and Imprime, its output, and the show export's ExibeRelatorio.
#include "reports/r20/U_RRastreabilidadeSinteseDesossaV6.h"

#include "forms/U_Preview7.h"
#include "platform/db/WallClock.h"
#include "platform/report/Report.h"
#include "platform/report/ui/PrintFlow.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/MaskedDateEdit.h"
#include "platform/ui/MessageBoxes.h"
#include "reports/r20/R20Layout.h"
#include "reports/r20/R20Relatorio.h"
#include "reports/r20/R20Run.h"
#include "session/DatabaseRoutines.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include "forms/NumEdit.h"
#include <QCoreApplication>
#include <QToolButton>
#include <QPointer>
#include <memory>

using platform::report::Report;

namespace {
// The preview window of the run under way, if any.
QPointer<TCF_Preview7> CF_Preview7;
}  // namespace

r20::R20FiltrosImpressos TF_RRastreabilidadeSinteseDesossaV6::filtrosImpressos() const
{
    // The filter value the run reads, with the texts the line list and the product field show.
    return r20::filtrosImpressos(filtros(), *run, dblLinhaProducao->currentText(), edtProduto->text(), txtProduto->text());
}

void TF_RRastreabilidadeSinteseDesossaV6::preparaDados()
{
    const platform::ui::BusyCursor ampulheta;
    run->prepara(filtros());
}

void TF_RRastreabilidadeSinteseDesossaV6::B_VisualizaClick(QObject *Sender)
{
    exigeDatasValidas();
    exigeProdutoValido();
    preparaDados();
    if (Sender == static_cast<QObject *>(B_Imprime)) {
        ppRelatorio->setAllowPrintToFile(true);
        ppRelatorio->setDeviceType(Report::DeviceType::Printer);
        platform::report::print(*ppRelatorio);
        return;
    }
    ppRelatorio->setDeviceType(Report::DeviceType::Screen);
    const auto preview = std::make_unique<TCF_Preview7>(nullptr);
    CF_Preview7 = preview.get();
    preview->Execute(ppRelatorio);
}

namespace r20 {

std::function<QDateTime()> relogioLocal = [] { return QDateTime::currentDateTime(); };

bool relogiosProximos(const QDateTime &servidor, const QDateTime &local)
{
    // Both as the clocks read: SYSDATE is the server's reading without a time zone.
    const QDateTime a = platform::db::wallClockOf(servidor), b = platform::db::wallClockOf(local);
    return std::llabs(a.msecsTo(b)) <= qint64(3) * 60 * 60 * 1000;
}

void ExibeRelatorio(TF_RRastreabilidadeSinteseDesossaV6 *form, bool modal)
{
    if (!modal) {
        // The owner keeps the form: closing hides it, the library's unload destroys it.
        form->show();
        return;
    }
    const std::unique_ptr<TF_RRastreabilidadeSinteseDesossaV6> dono(form);
    const QDateTime servidor = GetDataHoraServidor();
    if (!relogiosProximos(servidor, relogioLocal())) {
        platform::ui::showWarning(nullptr, QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
        return;
    }
    form->exec();
}

}  // namespace r20
