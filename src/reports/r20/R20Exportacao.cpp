/*
 * Runs the R20 report straight into a file, or turns a stored archive into a PDF. The file's
 * extension picks the output, and the cheap checks of extension, filter text and writability come
 * before the report is built. PDF and archive output share one path through a Device, while a
 * workbook has its own writer.
 */
#include "reports/r20/R20Exportacao.h"

#include "platform/SystemReason.h"
#include "platform/db/DbTypes.h"
#include "platform/report/Archive.h"
#include "platform/report/PdfDevice.h"
#include "platform/report/Report.h"
#include "reports/r20/R20FiltrosTexto.h"
#include "reports/r20/R20Relatorio.h"

#include <QFileInfo>
#include <QSaveFile>

using namespace platform::report;

namespace r20 {

namespace {

enum class Saida { Pdf, Arquivo, Planilha };

Saida tipoDeSaida(const QString &arquivo)
{
    // Only the part after the last dot counts, in any case: "r20.2026.PDF" is a PDF.
    const QString sufixo = QFileInfo(arquivo).suffix().toLower();
    if (sufixo == QLatin1String("pdf")) return Saida::Pdf;
    if (sufixo == QLatin1String("raf")) return Saida::Arquivo;
    if (sufixo == QLatin1String("xlsx")) return Saida::Planilha;
    throw platform::Error(QStringLiteral("O arquivo de saída \"%1\" precisa terminar em .pdf (PDF), .raf (arquivo do relatório) "
                                 "ou .xlsx (planilha).")
                      .arg(arquivo));
}

// The file can be written: checked before any query runs (nothing is left behind).
void verificaGravacao(const QString &arquivo)
{
    // QSaveFile writes to a temporary file until commit, so an existing report of that name keeps
    // its contents during this trial.
    QSaveFile teste(arquivo);
    if (!teste.open(QIODevice::WriteOnly))
        throw platform::Error(QStringLiteral("Não é possível gravar o arquivo \"%1\": %2").arg(arquivo, platform::portugueseReason(teste.errorString())));
    teste.cancelWriting();
}

// Everything but Pdf becomes an archive here, so Planilha must be handled before the call, as
// exportaRelatorio does.
std::unique_ptr<Device> dispositivo(Saida saida, const QString &arquivo)
{
    if (saida == Saida::Pdf) return std::make_unique<PdfDevice>(arquivo);
    return std::make_unique<ArchiveDevice>(arquivo);
}

}  // namespace

int exportaRelatorio(const QString &filtros, const QString &arquivo)
{
    const Saida saida = tipoDeSaida(arquivo);
    const R20Filtros valores = leFiltrosTexto(filtros);
    verificaGravacao(arquivo);

    if (saida == Saida::Planilha) {
        // The same run's data, through the report's own workbook writer; a workbook has no pages.
        relatorioDoTexto(valores)->gravaPlanilha(arquivo);
        return 0;
    }
    const std::unique_ptr<Device> device = dispositivo(saida, arquivo);
    return relatorioDoTexto(valores)->gera(*device);
}

int converteArquivo(const QString &arquivoRaf, const QString &arquivoPdf)
{
    // Checked before the archive is read; an unknown extension already throws inside tipoDeSaida
    // with its own message.
    if (tipoDeSaida(arquivoPdf) != Saida::Pdf)
        throw platform::Error(QStringLiteral("Um arquivo do relatório só pode ser convertido para PDF (.pdf)."));
    const Document documento = readArchive(arquivoRaf);
    PdfDevice pdf(arquivoPdf);
    writeDocument(documento, pdf);
    return documento.pageCount();
}

}  // namespace r20
