#include "reports/r20/R20FiltrosTexto.h"

#include "platform/Error.h"
#include "reports/r20/R20Staging.h"

#include <QRegularExpression>
#include <QSet>
#include <functional>

namespace r20 {

namespace {

struct Erro {
    QString motivo;
};

QDate data(const QString &valor)
{
    static const QRegularExpression formato(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}$"));
    const QDate d = QDate::fromString(valor, QStringLiteral("dd/MM/yyyy"));
    if (!formato.match(valor).hasMatch() || !d.isValid())
        throw Erro{QStringLiteral("a data \"%1\" não é válida (use dd/mm/aaaa)").arg(valor)};
    return d;
}

bool chave(const QString &valor)
{
    if (valor == QLatin1String("0")) return false;
    if (valor == QLatin1String("1")) return true;
    throw Erro{QStringLiteral("o valor \"%1\" não é 0 nem 1").arg(valor)};
}

int inteiro(const QString &valor)
{
    bool ok = false;
    const int n = valor.toInt(&ok);
    if (!ok) throw Erro{QStringLiteral("\"%1\" não é um número inteiro").arg(valor)};
    return n;
}

double numero(const QString &valor)
{
    static const QRegularExpression formato(QStringLiteral("^[+-]?\\d+([.,]\\d+)?$"));
    if (!formato.match(valor).hasMatch()) throw Erro{QStringLiteral("\"%1\" não é um número").arg(valor)};
    return QString(valor).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

QStringList itens(const QString &valor)
{
    QStringList lista;
    if (valor.trimmed().isEmpty()) return lista;
    for (const QString &item : valor.split(QLatin1Char(','))) {
        if (item.trimmed().isEmpty()) throw Erro{QStringLiteral("a lista \"%1\" tem um item vazio").arg(valor)};
        lista << item.trimmed();
    }
    return lista;
}

using Leitor = std::function<void(R20FiltrosTexto &, const QString &)>;

const QList<QPair<QString, Leitor>> &leitores()
{
    static const QList<QPair<QString, Leitor>> tabela = {
        {QStringLiteral("dblLinhaProducao"), [](R20FiltrosTexto &f, const QString &v) { f.dblLinhaProducao = inteiro(v); }},
        {QStringLiteral("dtDataInicio"), [](R20FiltrosTexto &f, const QString &v) { f.dtDataInicio = data(v); }},
        {QStringLiteral("dtDataFim"), [](R20FiltrosTexto &f, const QString &v) { f.dtDataFim = data(v); }},
        {QStringLiteral("cbFiltrarDataProducao"), [](R20FiltrosTexto &f, const QString &v) { f.cbFiltrarDataProducao = chave(v); }},
        {QStringLiteral("dtDataAbateInicio"), [](R20FiltrosTexto &f, const QString &v) { f.dtDataAbateInicio = data(v); }},
        {QStringLiteral("dtDataAbateFim"), [](R20FiltrosTexto &f, const QString &v) { f.dtDataAbateFim = data(v); }},
        {QStringLiteral("cbFiltrarDataAbate"), [](R20FiltrosTexto &f, const QString &v) { f.cbFiltrarDataAbate = chave(v); }},
        {QStringLiteral("cbTraseiro"), [](R20FiltrosTexto &f, const QString &v) { f.cbTraseiro = chave(v); }},
        {QStringLiteral("cbPontaAgulha"), [](R20FiltrosTexto &f, const QString &v) { f.cbPontaAgulha = chave(v); }},
        {QStringLiteral("cbDianteiro"), [](R20FiltrosTexto &f, const QString &v) { f.cbDianteiro = chave(v); }},
        {QStringLiteral("edtOrdemProducao"),
         [](R20FiltrosTexto &f, const QString &v) {
             QList<int> ordens;
             for (const QString &item : itens(v)) {
                 try {
                     ordens << converteOrdemProducao(item);
                 } catch (const platform::Error &) {
                     throw Erro{QStringLiteral("a ordem de produção \"%1\" não é um número inteiro").arg(item)};
                 }
             }
             f.edtOrdemProducao = ordens;
         }},
        {QStringLiteral("edtDestinos"), [](R20FiltrosTexto &f, const QString &v) { f.edtDestinos = itens(v); }},
        {QStringLiteral("edtProduto"), [](R20FiltrosTexto &f, const QString &v) { f.edtProduto = numero(v); }},
        {QStringLiteral("chkTotalizarPorHabilitacao"),
         [](R20FiltrosTexto &f, const QString &v) { f.chkTotalizarPorHabilitacao = chave(v); }},
        {QStringLiteral("chkAssinaturas"), [](R20FiltrosTexto &f, const QString &v) { f.chkAssinaturas = chave(v); }},
        {QStringLiteral("cbQuebraLoteEUA"), [](R20FiltrosTexto &f, const QString &v) { f.cbQuebraLoteEUA = chave(v); }},
    };
    return tabela;
}

}  // namespace

const QStringList &chavesFiltrosTexto()
{
    static const QStringList chaves = [] {
        QStringList nomes;
        for (const auto &[nome, leitor] : leitores()) nomes << nome;
        return nomes;
    }();
    return chaves;
}

R20FiltrosTexto leFiltrosTexto(const QString &texto)
{
    R20FiltrosTexto filtros;
    QSet<QString> lidas;
    const QStringList linhas = texto.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (int i = 0; i < linhas.size(); ++i) {
        const QString linha = linhas[i].trimmed();
        if (linha.isEmpty() || linha.startsWith(QLatin1Char('#'))) continue;
        const auto erro = [&](const QString &motivo) {
            return platform::Error(QStringLiteral("Linha %1 dos filtros (\"%2\"): %3.").arg(i + 1).arg(linha, motivo));
        };
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (igual < 0) throw erro(QStringLiteral("falta o sinal \"=\" entre o nome e o valor"));
        const QString nome = linha.left(igual).trimmed();
        const QString valor = linha.mid(igual + 1).trimmed();
        const auto it = std::find_if(leitores().begin(), leitores().end(),
                                     [&](const auto &par) { return par.first.compare(nome, Qt::CaseInsensitive) == 0; });
        if (it == leitores().end())
            throw erro(QStringLiteral("o nome \"%1\" não é um filtro do relatório (nomes válidos: %2)")
                           .arg(nome, chavesFiltrosTexto().join(QStringLiteral(", "))));
        if (lidas.contains(it->first)) throw erro(QStringLiteral("o filtro \"%1\" já foi informado").arg(it->first));
        lidas.insert(it->first);
        try {
            it->second(filtros, valor);
        } catch (const Erro &e) {
            throw erro(e.motivo);
        }
    }
    return filtros;
}

}  // namespace r20
