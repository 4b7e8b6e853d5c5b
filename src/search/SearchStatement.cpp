/*
 * Builds the changing parts of a search statement that is kept as a list of lines. A mode and a
 * word become a Predicate, whereLine() joins it to the column, and replaceWhere() puts the line in
 * place of the previous one; replaceOrderBy() does the same for sorting. Column names enter the
 * text quoted and operators come from a fixed list, while the word is returned apart as a
 * parameter value. Both replacing functions find their place by the marker lines, which must
 * therefore stay in the list.
 */
#include "search/SearchStatement.h"

#include "platform/Error.h"

namespace search {

namespace {

int lastLineContaining(const QStringList &lines, const QString &marker)
{
    // Searched from the end, so that the last marker wins if the same text also occurs in earlier
    // lines.
    for (int i = int(lines.size()) - 1; i >= 0; --i)
        if (lines[i].contains(marker)) return i;
    return 0;  // a missing marker counts as the first line
}

// Leading and trailing blanks and control characters.
QString trimmedWord(const QString &word)
{
    qsizetype start = 0, end = word.size();
    while (start < end && word[start].unicode() <= 0x20) ++start;
    while (end > start && word[end - 1].unicode() <= 0x20) --end;
    return word.mid(start, end - start);
}

}  // namespace

const QStringList &matchModes()
{
    // The order matters: predicate() treats the entries from index 3 on as operators to copy into
    // the statement, and the first three as LIKE patterns.
    static const QStringList modes{QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
                                   QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
                                   QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
    return modes;
}

Predicate predicate(const QString &mode, const QString &word)
{
    const QString parameter = QLatin1Char(':') + kWordParameter;
    // Letter case is left alone here; convertCase() has to be applied separately to match a column
    // wrapped in Upper or Lower. A blank word becomes empty, which gives "%%" for "Contendo".
    const QString v = trimmedWord(word);
    if (mode == QLatin1String("Iniciado")) return {QStringLiteral("LIKE ") + parameter, v + QLatin1Char('%')};
    if (mode == QLatin1String("Finalizado")) return {QStringLiteral("LIKE ") + parameter, QLatin1Char('%') + v};
    if (mode == QLatin1String("Contendo"))
        return {QStringLiteral("LIKE ") + parameter, QLatin1Char('%') + v + QLatin1Char('%')};
    // "<=" has index 5 and gives "<= :PALAVRA_PESQUISA". An unknown mode has index -1 and falls
    // through to the error.
    if (matchModes().indexOf(mode) >= 3) return {mode + QLatin1Char(' ') + parameter, v};
    throw platform::Error(QStringLiteral("Escolha o modo de comparação da pesquisa."));
}

QString quotedIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString columnExpression(const QString &column, LetterCase letterCase)
{
    switch (letterCase) {
    case LetterCase::Upper: return QStringLiteral("Upper(") + quotedIdentifier(column) + QLatin1Char(')');
    case LetterCase::Lower: return QStringLiteral("Lower(") + quotedIdentifier(column) + QLatin1Char(')');
    case LetterCase::AsTyped: break;
    }
    return quotedIdentifier(column);
}

QString convertCase(const QString &word, LetterCase letterCase)
{
    switch (letterCase) {
    case LetterCase::Upper: return word.toUpper();
    case LetterCase::Lower: return word.toLower();
    case LetterCase::AsTyped: break;
    }
    return word;
}

QString whereLine(const QString &column, LetterCase letterCase, const Predicate &predicate)
{
    if (column.isEmpty()) throw platform::Error(QStringLiteral("Escolha a coluna da pesquisa."));
    return QStringLiteral("WHERE ") + columnExpression(column, letterCase) + QLatin1Char(' ') + predicate.text;
}

void replaceWhere(QStringList &lines, const QString &line)
{
    const int where = lastLineContaining(lines, kWhereMarker);
    const int orderBy = lastLineContaining(lines, kOrderByMarker);
    if (orderBy - where > 0) lines.remove(where, orderBy - where);
    lines.insert(where, kWhereMarker);
    lines.insert(where + 1, line);
}

void replaceOrderBy(QStringList &lines, const QString &column)
{
    const int orderBy = lastLineContaining(lines, kOrderByMarker);
    lines.remove(orderBy, lines.size() - orderBy);
    lines << kOrderByMarker << QStringLiteral("ORDER BY ") + quotedIdentifier(column);
}

}  // namespace search
