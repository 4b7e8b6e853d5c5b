/*
 * Fills the CLAUSULA_IN keys that the R20 queries filter by, from the text and ticks of the filter
 * form. Each list is emptied before it is refilled, so a run can't inherit the values of the one
 * before it.
 */
#include "reports/r20/R20Staging.h"

#include "platform/Error.h"
#include "session/DatabaseRoutines.h"

#include <QRegularExpression>
#include <QStringList>

namespace r20 {

namespace {
QStringList linhas(const QString &memo)
{
    // "\r\n" stands first so that it counts as one break; tried after "\r" it would give an extra
    // blank line.
    static const QRegularExpression quebra(QStringLiteral("\r\n|\n|\r"));
    return memo.split(quebra);
}
}  // namespace

int converteOrdemProducao(const QString &linha)
{
    // Only leading blanks are skipped; whatever follows the digits makes the line invalid.
    static const QRegularExpression inteiro(QStringLiteral("^[ \t]*([+-]?[0-9]+)$"));
    const QRegularExpressionMatch match = inteiro.match(linha);
    bool ok = false;
    // toLongLong clears ok when the digits overflow 64 bits. 3000000000 converts, but the range
    // test below refuses it, so the cast to int can't wrap.
    const qlonglong valor = match.hasMatch() ? match.captured(1).toLongLong(&ok) : 0;
    if (!ok || valor < std::numeric_limits<qint32>::min() || valor > std::numeric_limits<qint32>::max())
        throw platform::Error(QStringLiteral("'%1' não é um número inteiro válido.").arg(linha));
    return int(valor);
}

void InsereOrdemProducao(const QString &memo)
{
    LimpaClausulaIn(1);
    if (memo.trimmed().isEmpty()) return;
    QVariantList ordens;
    for (const QString &linha : linhas(memo)) {
        if (linha.trimmed().isEmpty()) continue;
        try {
            ordens << converteOrdemProducao(linha);
        } catch (const platform::Error &) {
            ::InsereClausulaInLista(1, ordens);  // the lines before the bad one stay staged
            throw;
        }
    }
    ::InsereClausulaInLista(1, ordens);
}

int InsereDestinos(const QString &memo)
{
    LimpaClausulaIn(3);
    QVariantList destinos;
    for (const QString &linha : linhas(memo))
        if (!linha.trimmed().isEmpty()) destinos << linha;
    ::InsereClausulaInLista(3, destinos);
    // 0 goes with an empty key 3: the caller then leaves the destination filter off.
    return destinos.isEmpty() ? 0 : 1;
}

int InsereTiposPeca(bool traseiro, bool pontaAgulha, bool dianteiro)
{
    LimpaClausulaIn(2);
    QVariantList tipos;
    if (traseiro) tipos << 1;
    if (pontaAgulha) tipos << 2;
    if (dianteiro) tipos << 3;
    ::InsereClausulaInLista(2, tipos);
    return tipos.isEmpty() ? 0 : 1;
}

bool listaOrdensProducao(const QString &memo)
{
    // " 0 " counts as no list, while "0" followed by a line "15" does count.
    const QString texto = memo.trimmed();
    return !texto.isEmpty() && texto != QLatin1String("0");
}

}  // namespace r20
