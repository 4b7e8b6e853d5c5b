/*
 * Prints the R20 report from filter text: the text is parsed and the queue selected before
 * relatorioDoTexto() reads the database, and the pages go to one printer device.
 */
#include "reports/r20/R20Impressao.h"

#include "platform/report/ui/PrintQueue.h"
#include "platform/report/ui/PrinterDevice.h"
#include "reports/r20/R20FiltrosTexto.h"
#include "reports/r20/R20Relatorio.h"

#include <QPrinter>

namespace r20 {

int imprimeRelatorio(const QString &filtros, const QString &fila)
{
    const R20Filtros valores = leFiltrosTexto(filtros);
    QPrinter impressora(QPrinter::HighResolution);
    platform::report::selectPrinter(impressora, fila);
    platform::report::PrinterDevice device(&impressora);
    return relatorioDoTexto(valores)->gera(device);
}

}  // namespace r20
