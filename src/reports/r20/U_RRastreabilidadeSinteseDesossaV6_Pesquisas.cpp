// The R20 form's three pickers (production orders, destinations, product) and the product field.
#include "reports/r20/U_RRastreabilidadeSinteseDesossaV6.h"

#include "forms/NumEdit.h"
#include "platform/db/DbTypes.h"
#include "platform/ui/MaskedDateEdit.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/SilentAbort.h"
#include "reports/r20/R20Cadastro.h"
#include "reports/r20/R20Staging.h"
#include "search/C_PesquisaGlobal7Report.h"
#include "session/DatabaseRoutines.h"

#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// A text as an SQL string literal: in single quotes, inner quotes doubled.
QString literal(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

TF_PesquisaGlobal7Report &dialogo()
{
    if (!F_PesquisaGlobal7Report) throw platform::Error(QStringLiteral("A biblioteca já foi liberada (LibExit)."));
    return *F_PesquisaGlobal7Report;
}

// Adds a line at the end of a memo; a memo whose text ends with a line break gets no blank line.
void acrescentaLinha(QPlainTextEdit *memo, const QString &linha)
{
    QTextCursor cursor(memo->document());
    cursor.movePosition(QTextCursor::End);
    if (!cursor.block().text().isEmpty()) cursor.insertBlock();
    cursor.insertText(linha);
}

}  // namespace

void TF_RRastreabilidadeSinteseDesossaV6::InsereOrdemProducao()
{
    r20::InsereOrdemProducao(edtOrdemProducao->toPlainText());
}

void TF_RRastreabilidadeSinteseDesossaV6::btnOrdemProducaoClick()
{
    // The listed orders are staged first, so that the picker leaves them out.
    InsereOrdemProducao();
    edtOrdemProducao->setFocus();
    exigeDatasValidas();  // the picker's statement carries the dates as typed

    // The period is the production range, or the slaughter range when that one is off.
    const bool producao = cbFiltrarDataProducao->isChecked();
    const platform::ui::MaskedDateEdit *inicio = producao ? dtDataInicio : dtDataAbateInicio;
    const platform::ui::MaskedDateEdit *fim = producao ? dtDataFim : dtDataAbateFim;
    QString sql = QStringLiteral("/*PRG #7867*/\n"
                                 "SELECT 0 SEL, t.Id_Tabela_Pcp \"Ordem de Produção\", t.descricao \"Descrição\"\n"
                                 "  FROM zelta_pcp.tabela_pcp t\n"
                                 " WHERE t.origem = 'P' \n");
    // The period covers its last day to its end, whatever the time of day the orders were scheduled at.
    sql += QStringLiteral("   and t.Data_Programacao >= TO_DATE(") + literal(inicio->text())
           + QStringLiteral(", 'DD/MM/YYYY')\n   and t.Data_Programacao < TO_DATE(") + literal(fim->text())
           + QStringLiteral(", 'DD/MM/YYYY') + 1\n");
    if (const int linha = chaveLinhaProducao(); linha != 0)
        sql += QStringLiteral("   and t.id_linha_producao = ") + literal(QString::number(linha)) + QStringLiteral(" \n");
    // "<Todas>": the lines of the companies the user may see, as the line list shows them.
    sql += QStringLiteral("   and t.id_linha_producao in (select l.id_linha_producao from zelta_pcp.linha_producao l\n"
                          "         where l.codigo_empresa in (select codigo_empresa from zelta.empresas_permitidas))\n");
    sql += QStringLiteral("   and t.Id_Tabela_Pcp not in (select numero from zelta.clausula_in where chave = 1)");

    TF_PesquisaGlobal7Report &pesquisa = dialogo();
    pesquisa.parametrosPesquisa.Sql = sql;
    pesquisa.parametrosPesquisa.utilizaMultiplasSelecao = true;
    const std::optional<QStringList> escolhidas = pesquisa.Open();
    if (!escolhidas) return;
    for (const QString &ordem : *escolhidas) acrescentaLinha(edtOrdemProducao, ordem);
    edtOrdemProducao->setFocus();
    edtOrdemProducaoExit();
}

void TF_RRastreabilidadeSinteseDesossaV6::b_pesquisaDestinoClick()
{
    // Key 3 holds exactly the destinations already listed, which the picker leaves out.
    r20::InsereDestinos(edtDestinos->toPlainText());
    const QString sql = QStringLiteral(
        "SELECT 0 SEL, d.sigla \"Destino\", d.descricao \"Descrição\", d.ativo\n"
        "  FROM zelta_pec.destino_abate d\n"
        " WHERE d.tipo_destino = 'D'\n"
        "   AND NOT EXISTS (SELECT 1 FROM zelta.clausula_in c WHERE c.chave = 3 AND c.caracter = d.sigla)\n"
        " ORDER BY d.sigla");

    TF_PesquisaGlobal7Report &pesquisa = dialogo();
    pesquisa.parametrosPesquisa.Sql = sql;
    pesquisa.parametrosPesquisa.utilizaMultiplasSelecao = true;
    const std::optional<QStringList> escolhidos = pesquisa.Open();
    if (!escolhidos) return;
    for (const QString &destino : *escolhidos) {
        acrescentaLinha(edtDestinos, destino);
        InsereClausulaIn(3, destino);
    }
    edtDestinos->setFocus();
    edtDestinosExit();
}

void TF_RRastreabilidadeSinteseDesossaV6::btnProdutoClick()
{
    edtProduto->setFocus();
    TF_PesquisaGlobal7Report &pesquisa = dialogo();
    pesquisa.parametrosPesquisa.Sql = QStringLiteral(
        "SELECT p.codigo_produto \"Código\", p.descricao \"Descrição\"\n"
        "  FROM zelta_ven.produto p\n"
        " ORDER BY p.codigo_produto");
    const std::optional<QStringList> escolhido = pesquisa.Open();
    if (!escolhido) return;
    // The code is text in the ERP; the field holds it as a number.
    const QString texto = escolhido->value(0);
    bool ok = false;
    const double valor = QLocale().toDouble(texto.trimmed(), &ok);
    if (!ok) throw platform::Error(QStringLiteral("'%1' não é um valor numérico válido.").arg(texto));
    edtProduto->setValue(valor);
    edtProdutoExit();
}

void TF_RRastreabilidadeSinteseDesossaV6::edtProdutoExit()
{
    if (!mostraProduto()) {
        recusaProduto();
        throw platform::ui::SilentAbort();
    }
}

bool TF_RRastreabilidadeSinteseDesossaV6::mostraProduto()
{
    const QVariant descricao = r20::procuraProduto(edtProduto->Value());
    if (descricao.isNull()) return false;
    txtProduto->setText(descricao.toString());
    return true;
}

void TF_RRastreabilidadeSinteseDesossaV6::recusaProduto()
{
    platform::ui::showError(this, QStringLiteral("ATENÇÃO! Produto não localizado. Por favor verifique."));
    // The run that took the focus from the field stops without a second box.
    m_recusaProdutoPendente = true;
    QMetaObject::invokeMethod(this, [this] { m_recusaProdutoPendente = false; }, Qt::QueuedConnection);
}

void TF_RRastreabilidadeSinteseDesossaV6::exigeProdutoValido()
{
    // The caption the page header prints is looked up again for the code the run reads: a code that no
    // product has stops the run, never a header with the caption of the product chosen before it.
    if (mostraProduto()) return;
    if (!m_recusaProdutoPendente) recusaProduto();
    throw platform::ui::SilentAbort();
}
