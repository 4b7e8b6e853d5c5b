/*
 * Reads name=value lines into a filter value, starting from the form's defaults. Each line is cut
 * at its equals sign, its name is looked up in a table of readers, and the reader found converts
 * the value and stores it in its field. Readers throw a bare reason, which leFiltrosTexto wraps
 * with the line number and text. Dates not given stay null for completaFiltros to fill, and no
 * database is touched here.
 */
#include "reports/r20/R20FiltrosTexto.h"

#include "platform/Error.h"
#include "reports/r20/R20FiltrosPadrao.h"
#include "reports/r20/R20Staging.h"

#include <QRegularExpression>
#include <QSet>
#include <functional>

namespace r20 {

namespace {

// The reason alone, thrown by the value readers, which don't know their line; leFiltrosTexto
// catches it and adds the place.
struct Erro {
    QString motivo;
};

// Longer than any filter needs (a list of a thousand orders is 10 KB): not what the user meant.
constexpr qsizetype kMaiorLinha = 64 * 1024;

// A text of the filters as a message quotes it: a long one by its start, so the message stays one a
// person reads.
QString citado(const QString &texto)
{
    return texto.size() > 120 ? texto.left(120) + QStringLiteral("...") : texto;
}

QDate data(const QString &valor)
{
    static const QRegularExpression formato(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}$"));
    const QDate d = QDate::fromString(valor, QStringLiteral("dd/MM/yyyy"));
    // Both tests are needed: the pattern holds the value to two, two and four digits, and
    // isValid() refuses days that don't exist, such as 31/02/2026.
    if (!formato.match(valor).hasMatch() || !d.isValid())
        throw Erro{QStringLiteral("a data \"%1\" não é válida (use dd/mm/aaaa)").arg(citado(valor))};
    return d;
}

bool chave(const QString &valor)
{
    if (valor == QLatin1String("0")) return false;
    if (valor == QLatin1String("1")) return true;
    throw Erro{QStringLiteral("o valor \"%1\" não é 0 nem 1").arg(citado(valor))};
}

int inteiro(const QString &valor)
{
    bool ok = false;
    const int n = valor.toInt(&ok);
    // toInt() also fails on an empty value and on one beyond the range of int, so neither slips
    // through as 0.
    if (!ok) throw Erro{QStringLiteral("\"%1\" não é um número inteiro").arg(citado(valor))};
    return n;
}

// A code (a product's): a whole number of any size, never rounded from a fraction.
double codigo(const QString &valor)
{
    static const QRegularExpression formato(QStringLiteral("^[+-]?\\d{1,15}$"));
    // Fifteen digits at most, since a double holds every whole number up to 2^53 (about 9.007 x
    // 10^15) exactly. A minus sign passes here; procuraProduto later finds no product for a
    // negative code.
    if (!formato.match(valor).hasMatch()) throw Erro{QStringLiteral("\"%1\" não é um número inteiro").arg(citado(valor))};
    return valor.toDouble();
}

QStringList itens(const QString &valor)
{
    QStringList lista;
    if (valor.trimmed().isEmpty()) return lista;
    for (const QString &item : valor.split(QLatin1Char(','))) {
        // "10,,20" and "10," are both refused, while a wholly blank value has already returned as
        // an empty list.
        if (item.trimmed().isEmpty()) throw Erro{QStringLiteral("a lista \"%1\" tem um item vazio").arg(citado(valor))};
        lista << item.trimmed();
    }
    return lista;
}

using Leitor = std::function<void(R20Filtros &, const QString &)>;

// One shared table, built on first use. It is returned by reference because callers take begin()
// and end() in separate calls, and the two iterators must belong to the same list.
const QList<QPair<QString, Leitor>> &leitores()
{
    static const QList<QPair<QString, Leitor>> tabela = {
        {QStringLiteral("dblLinhaProducao"), [](R20Filtros &f, const QString &v) { f.linhaProducao = inteiro(v); }},
        {QStringLiteral("dtDataInicio"), [](R20Filtros &f, const QString &v) { f.dataInicio = data(v); }},
        {QStringLiteral("dtDataFim"), [](R20Filtros &f, const QString &v) { f.dataFim = data(v); }},
        {QStringLiteral("cbFiltrarDataProducao"), [](R20Filtros &f, const QString &v) { f.filtrarDataProducao = chave(v); }},
        {QStringLiteral("dtDataAbateInicio"), [](R20Filtros &f, const QString &v) { f.dataAbateInicio = data(v); }},
        {QStringLiteral("dtDataAbateFim"), [](R20Filtros &f, const QString &v) { f.dataAbateFim = data(v); }},
        {QStringLiteral("cbFiltrarDataAbate"), [](R20Filtros &f, const QString &v) { f.filtrarDataAbate = chave(v); }},
        {QStringLiteral("cbTraseiro"), [](R20Filtros &f, const QString &v) { f.traseiro = chave(v); }},
        {QStringLiteral("cbPontaAgulha"), [](R20Filtros &f, const QString &v) { f.pontaAgulha = chave(v); }},
        {QStringLiteral("cbDianteiro"), [](R20Filtros &f, const QString &v) { f.dianteiro = chave(v); }},
        {QStringLiteral("edtOrdemProducao"),
         [](R20Filtros &f, const QString &v) {
             QStringList linhasDoMemo;  // one order per line, as the memo holds them
             for (const QString &item : itens(v)) {
                 try {
                     // Written back from the converted number, so the memo text holds the number's
                     // own form and not the user's spelling.
                     linhasDoMemo << QString::number(converteOrdemProducao(item));
                 } catch (const platform::Error &) {
                     throw Erro{QStringLiteral("a ordem de produção \"%1\" não é um número inteiro").arg(citado(item))};
                 }
             }
             f.ordensProducao = linhasDoMemo.join(QLatin1Char('\n'));
         }},
        {QStringLiteral("edtDestinos"), [](R20Filtros &f, const QString &v) { f.destinos = itens(v).join(QLatin1Char('\n')); }},
        {QStringLiteral("edtProduto"), [](R20Filtros &f, const QString &v) { f.produto = codigo(v); }},
        {QStringLiteral("chkTotalizarPorHabilitacao"),
         [](R20Filtros &f, const QString &v) { f.totalizarPorHabilitacao = chave(v); }},
        {QStringLiteral("chkAssinaturas"), [](R20Filtros &f, const QString &v) { f.assinaturas = chave(v); }},
        {QStringLiteral("cbQuebraLoteEUA"), [](R20Filtros &f, const QString &v) { f.quebraLoteEua = chave(v); }},
    };
    return tabela;
}

}  // namespace

const QStringList &chavesFiltrosTexto()
{
    // Derived from the table, so the names listed in an error message follow any filter added
    // there.
    static const QStringList chaves = [] {
        QStringList nomes;
        for (const auto &[nome, leitor] : leitores()) nomes << nome;
        return nomes;
    }();
    return chaves;
}

R20Filtros leFiltrosTexto(const QString &texto)
{
    // Adding days to a null date gives a null date, so all four dates start null and can later be
    // told from dates the text set. The other fields get their real defaults.
    R20Filtros filtros = filtrosPadrao(QDate());
    QSet<QString> lidas;
    // "\r\n" stands first so that it counts as one break; split as two, it would add an empty line
    // and shift the line numbers in messages.
    const QStringList linhas = texto.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (int i = 0; i < linhas.size(); ++i) {
        // Measured before trimming and before comments are skipped, so an overlong comment or
        // blank line is refused too.
        if (linhas[i].size() > kMaiorLinha)
            throw platform::Error(QStringLiteral("Linha %1 dos filtros: tem %2 caracteres, mais do que os %3 que um filtro "
                                                 "pode ter.").arg(i + 1).arg(linhas[i].size()).arg(kMaiorLinha));
        const QString linha = linhas[i].trimmed();
        if (linha.isEmpty() || linha.startsWith(QLatin1Char('#'))) continue;
        const auto erro = [&](const QString &motivo) {
            return platform::Error(QStringLiteral("Linha %1 dos filtros (\"%2\"): %3.").arg(i + 1).arg(citado(linha), motivo));
        };
        // The first equals sign divides the line, so any later one belongs to the value. Spaces
        // around it are dropped: "edtProduto = 12" gives "edtProduto" and "12".
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (igual < 0) throw erro(QStringLiteral("falta o sinal \"=\" entre o nome e o valor"));
        const QString nome = linha.left(igual).trimmed();
        const QString valor = linha.mid(igual + 1).trimmed();
        const auto it = std::find_if(leitores().begin(), leitores().end(),
                                     [&](const auto &par) { return par.first.compare(nome, Qt::CaseInsensitive) == 0; });
        if (it == leitores().end())
            throw erro(QStringLiteral("o nome \"%1\" não é um filtro do relatório (nomes válidos: %2)")
                           .arg(citado(nome), chavesFiltrosTexto().join(QStringLiteral(", "))));
        // The table's spelling is remembered, not the user's, so "EDTPRODUTO" after "edtProduto"
        // counts as a repeat.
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
