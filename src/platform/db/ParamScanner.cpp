/*
 * Finds the :name parameters of an SQL text in one pass from left to right, jumping over literals,
 * quoted names and comments so that a colon inside them does not count. distinctParameterNames()
 * then reduces the occurrences to one entry per name.
 */
#include "platform/db/ParamScanner.h"

namespace platform::db {

namespace {
bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#'); }

// Index just past a literal, quoted name or comment starting at i, or i when none starts there.
int skipNonCode(const QString &sql, int i)
{
    const int n = sql.size();
    const QChar c = sql[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        int j = i + 1;
        while (j < n) {
            if (sql[j] == c) {
                if (j + 1 < n && sql[j + 1] == c) { j += 2; continue; }  // doubled quote
                return j + 1;
            }
            ++j;
        }
        return n;  // unterminated: the rest is the literal
    }
    if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
        const int eol = sql.indexOf(QLatin1Char('\n'), i);
        // Stops on the line feed, which the caller then steps over as an ordinary character.
        return eol < 0 ? n : eol;
    }
    if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
        const int end = sql.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? n : end + 2;
    }
    return i;
}
}  // namespace

QList<ParamOccurrence> scanParameters(const QString &sql)
{
    QList<ParamOccurrence> found;
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        const int skipped = skipNonCode(sql, i);
        if (skipped != i) { i = skipped; continue; }
        const QChar c = sql[i];
        if (c == QLatin1Char(':')) {
            // "::" and ":=" are operators, not parameters.
            if (i + 1 < n && (sql[i + 1] == QLatin1Char(':') || sql[i + 1] == QLatin1Char('='))) { i += 2; continue; }
            int j = i + 1;
            // A digit may come first, so ":1" is a parameter too.
            if (j < n && (isNameStart(sql[j]) || sql[j].isDigit())) {
                while (j < n && isNameChar(sql[j])) ++j;
                // In "x=:id" the colon is at 2 and j stops at 5, giving the name "id", start 2 and
                // length 3 with the colon.
                found.append({sql.mid(i + 1, j - i - 1), i, j - i});
                i = j;
                continue;
            }
        }
        if (isNameStart(c)) {
            while (i < n && isNameChar(sql[i])) ++i;
            continue;
        }
        ++i;
    }
    return found;
}

QStringList distinctParameterNames(const QString &sql)
{
    QStringList names;
    for (const auto &occurrence : scanParameters(sql)) {
        // The first spelling wins: ":Id" followed by ":ID" yields only "Id".
        if (!names.contains(occurrence.name, Qt::CaseInsensitive)) names.append(occurrence.name);
    }
    return names;
}

}  // namespace platform::db
