// The R20 run behind Visualiza and Imprime, its output, and the show export's ExibeRelatorio.
#include "reports/r20/U_RRastreabilidadeSinteseDesossaV6.h"

#include "forms/U_Preview7.h"
#include "platform/report/Report.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/MessageBoxes.h"
#include "reports/r20/R20Run.h"
#include "session/DatabaseRoutines.h"

#include <QCoreApplication>
#include <QToolButton>
#include <QPointer>

using platform::report::Report;

namespace {
// The preview window of the run under way, if any.
QPointer<TCF_Preview7> CF_Preview7;
}  // namespace

void TF_RRastreabilidadeSinteseDesossaV6::montaRelatorio()
{
    // The report over the main data set, one production order per page; before each order's header
    // is generated, the entries of that order are queried again.
    ppRelatorio = new Report(this);
    ppRelatorio->setObjectName(QStringLiteral("ppRelatorio"));
    ppRelatorio->setDataSet(run->cds_Relatorio);
    platform::report::Group *ppGroup1 = ppRelatorio->addGroup(QStringLiteral("OP"), QStringLiteral("ppGroup1"));
    ppGroup1->setNewPage(true);
    platform::report::Group *ppGroup3 = ppRelatorio->addGroup(QStringLiteral("OP"), QStringLiteral("ppGroup3"));
    ppGroup3->header()->setObjectName(QStringLiteral("ppGroupHeaderBand3"));
    ppGroup3->header()->setBeforeGenerate([this](platform::report::Band *) { run->reabreEntradas(); });
}

void TF_RRastreabilidadeSinteseDesossaV6::preparaDados()
{
    const platform::ui::BusyCursor ampulheta;
    run->prepara(filtros());
}

void TF_RRastreabilidadeSinteseDesossaV6::B_VisualizaClick(QObject *Sender)
{
    preparaDados();
    if (Sender == static_cast<QObject *>(B_Imprime)) {
        ppRelatorio->setAllowPrintToFile(true);
        ppRelatorio->setDeviceType(Report::DeviceType::Printer);
        ppRelatorio->print();
        return;
    }
    ppRelatorio->setDeviceType(Report::DeviceType::Screen);
    auto *preview = new TCF_Preview7(nullptr);
    CF_Preview7 = preview;
    const struct Libera {
        TCF_Preview7 *window;
        ~Libera() { delete window; }
    } libera{preview};
    preview->Execute(ppRelatorio);
}

bool TF_RRastreabilidadeSinteseDesossaV6::geraRelatorio(platform::report::Device &device)
{
    run->prepara(filtros());
    return ppRelatorio->generate(device);
}

namespace r20 {

std::function<QDateTime()> relogioLocal = [] { return QDateTime::currentDateTime(); };

bool relogiosProximos(const QDateTime &servidor, const QDateTime &local)
{
    return std::llabs(servidor.msecsTo(local)) <= qint64(3) * 60 * 60 * 1000;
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
