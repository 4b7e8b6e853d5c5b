#include "reports/r20/R20Exportacao.h"

#include "forms/NumEdit.h"
#include "platform/db/DbTypes.h"
#include "platform/report/Archive.h"
#include "platform/report/PdfDevice.h"
#include "platform/report/Report.h"
#include "platform/report/ui/PrinterDevice.h"
#include "platform/report/ui/PrintQueue.h"
#include "platform/ui/MaskedDateEdit.h"
#include "reports/r20/R20FiltrosTexto.h"
#include "reports/r20/R20Run.h"
#include "reports/r20/U_RRastreabilidadeSinteseDesossaV6.h"
#include "session/DatabaseRoutines.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QSaveFile>

using namespace platform::report;

namespace r20 {

namespace {

enum class Saida { Pdf, Arquivo, Planilha };

Saida tipoDeSaida(const QString &arquivo)
{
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
    QSaveFile teste(arquivo);
    if (!teste.open(QIODevice::WriteOnly))
        throw platform::Error(QStringLiteral("Não é possível gravar o arquivo \"%1\": %2").arg(arquivo, teste.errorString()));
    teste.cancelWriting();
}

std::unique_ptr<Device> dispositivo(Saida saida, const QString &arquivo)
{
    if (saida == Saida::Pdf) return std::make_unique<PdfDevice>(arquivo);
    return std::make_unique<ArchiveDevice>(arquivo);
}

void marca(QCheckBox *caixa, const std::optional<bool> &valor)
{
    if (valor) caixa->setChecked(*valor);
}

void aplica(TF_RRastreabilidadeSinteseDesossaV6 &form, const R20FiltrosTexto &f)
{
    if (f.dblLinhaProducao) {
        const int indice = form.dblLinhaProducao->findData(*f.dblLinhaProducao);
        if (indice < 0)
            throw platform::Error(QStringLiteral("A linha de produção %1 não existe, não está ativa ou é de uma empresa "
                                         "que o usuário não pode ver.").arg(*f.dblLinhaProducao));
        form.dblLinhaProducao->setCurrentIndex(indice);
    }
    const std::pair<platform::ui::MaskedDateEdit *, std::optional<QDate>> datas[] = {
        {form.dtDataInicio, f.dtDataInicio}, {form.dtDataFim, f.dtDataFim},
        {form.dtDataAbateInicio, f.dtDataAbateInicio}, {form.dtDataAbateFim, f.dtDataAbateFim}};
    for (const auto &[campo, valor] : datas)
        if (valor) campo->setDate(*valor);
    marca(form.cbFiltrarDataProducao, f.cbFiltrarDataProducao);
    marca(form.cbFiltrarDataAbate, f.cbFiltrarDataAbate);
    form.cbFiltrarDataAbateClick(nullptr);
    form.cbFiltrarDataProducaoClick(nullptr);
    marca(form.cbTraseiro, f.cbTraseiro);
    marca(form.cbPontaAgulha, f.cbPontaAgulha);
    marca(form.cbDianteiro, f.cbDianteiro);
    if (f.edtOrdemProducao) {
        QStringList linhas;
        for (int ordem : *f.edtOrdemProducao) linhas << QString::number(ordem);
        form.edtOrdemProducao->setPlainText(linhas.join(QLatin1Char('\n')));
    }
    if (f.edtDestinos) form.edtDestinos->setPlainText(f.edtDestinos->join(QLatin1Char('\n')));
    form.edtOrdemProducaoExit();
    form.edtDestinosExit();
    if (f.edtProduto) {
        form.edtProduto->setValue(*f.edtProduto);
        if (*f.edtProduto > 0) {
            // As the field's own check, but a scheduled job has nobody to answer a box: it stops.
            const QVariant descricao = BuscaCampo(QStringLiteral("ZELTA_VEN.PRODUTO"), QStringLiteral("DESCRICAO"),
                                                  QStringLiteral("CODIGO_PRODUTO"), QString(), *f.edtProduto);
            if (descricao.isNull())
                throw platform::Error(QStringLiteral("Produto %1 não localizado.").arg(form.edtProduto->text()));
            form.txtProduto->setText(descricao.toString());
        } else {
            form.txtProduto->setText(QStringLiteral("<Todos>"));
        }
    }
    marca(form.chkTotalizarPorHabilitacao, f.chkTotalizarPorHabilitacao);
    marca(form.chkAssinaturas, f.chkAssinaturas);
    marca(form.cbQuebraLoteEUA, f.cbQuebraLoteEUA);
}

// The filter form (made, never shown) with the defaults it takes when shown and then `valores`.
std::unique_ptr<TF_RRastreabilidadeSinteseDesossaV6> formulario(const R20FiltrosTexto &valores, QWidget *owner)
{
    auto form = std::make_unique<TF_RRastreabilidadeSinteseDesossaV6>(owner);
    form->FormShow();  // the defaults of a shown form, without the window
    aplica(*form, valores);
    return form;
}

// The run of the form for `valores` and the report into `device`. Returns the number of pages.
int gera(const R20FiltrosTexto &valores, Device &device, QWidget *owner)
{
    const auto form = formulario(valores, owner);
    if (!form->geraRelatorio(device)) throw platform::Error(QStringLiteral("A geração do relatório foi cancelada."));
    return form->ppRelatorio->document() ? form->ppRelatorio->document()->pageCount() : 0;
}

}  // namespace

int exportaRelatorio(const QString &filtros, const QString &arquivo, QWidget *owner)
{
    const Saida saida = tipoDeSaida(arquivo);
    const R20FiltrosTexto valores = leFiltrosTexto(filtros);
    verificaGravacao(arquivo);

    if (saida == Saida::Planilha) {
        // The same run's data, through the report's own workbook writer; a workbook has no pages.
        const auto form = formulario(valores, owner);
        form->run->prepara(form->filtros());
        form->ppRelatorio->spreadsheetWriter()(arquivo);
        return 0;
    }
    const std::unique_ptr<Device> device = dispositivo(saida, arquivo);
    return gera(valores, *device, owner);
}

int imprimeRelatorio(const QString &filtros, const QString &fila, QWidget *owner)
{
    const R20FiltrosTexto valores = leFiltrosTexto(filtros);
    QPrinter impressora(QPrinter::HighResolution);
    selectPrinter(impressora, fila);
    PrinterDevice device(&impressora);
    return gera(valores, device, owner);
}

int converteArquivo(const QString &arquivoRaf, const QString &arquivoPdf)
{
    if (tipoDeSaida(arquivoPdf) != Saida::Pdf)
        throw platform::Error(QStringLiteral("Um arquivo do relatório só pode ser convertido para PDF (.pdf)."));
    const Document documento = readArchive(arquivoRaf);
    PdfDevice pdf(arquivoPdf);
    writeDocument(documento, pdf);
    return documento.pageCount();
}

}  // namespace r20
