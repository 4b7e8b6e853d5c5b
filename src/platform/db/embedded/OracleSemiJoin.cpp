#include "platform/db/embedded/OracleRewriter_p.h"

namespace platform::db::embedded::rewriting {

// "A.B IN (SELECT C FROM T [X] WHERE ...)" standing as a conjunct of a WHERE clause (reached from its
// WHERE through AND alone, not under NOT) that also has the conjunct "A.B = :P" becomes
// "EXISTS (SELECT 1 FROM T [X] WHERE (...) AND C = A.B)". There a NULL and a false IN both drop the row,
// so the meaning is the same; but SQLite builds the list of an IN again on every execution of a prepared
// statement (thousands of staged keys for every production order of a report), where the EXISTS is one
// index lookup for the one value the parameter pins. Without that pin the list is better left alone:
// it drives the lookups of the outer table, where an EXISTS would be tried on every row. Only the plain
// shape is taken: one column of one table, a qualified outer column that the subquery's table cannot
// capture, no grouping or set operator.
bool Rewriter::semiJoinAt(int i, int end, SemiJoin &join) const
{
    const auto word = [&](int k) {
        return k < end && m_tok[k].kind == TokenKind::Word && !keywords().contains(m_tok[k].value);
    };
    if (!word(i) || m_tok.value(i + 1).kind != TokenKind::Dot || !word(i + 2) || !isWord(i + 3, "IN")) return false;
    join.lhsEnd = i + 3;
    const int open = i + 4;
    if (open >= end || m_tok[open].kind != TokenKind::LParen || !isWord(open + 1, "SELECT")) return false;
    join.close = m_match[open];
    if (join.close < 0 || join.close >= end || !pinnedByParameter(whereOfConjunct(i), i)) return false;
    join.column = open + 2;
    join.columnEnd = join.column + 1;
    if (!word(join.column)) return false;
    if (m_tok.value(join.columnEnd).kind == TokenKind::Dot && word(join.columnEnd + 1)) join.columnEnd += 2;
    join.from = join.columnEnd;
    if (!isWord(join.from, "FROM") || !word(join.from + 1)) return false;
    int k = nameEnd(join.from + 1, join.close);
    const QString table = m_tok[k - 1].value;
    QString alias;
    if (word(k)) alias = m_tok[k++].value;
    join.where = k;
    if (!isWord(join.where, "WHERE")) return false;
    // The outer column's qualifier must not name the subquery's table, nor may the column's qualifier
    // name anything else.
    const QString outer = m_tok[i].value;
    if (outer == table || outer == alias) return false;
    if (join.columnEnd - join.column == 3 && m_tok[join.column].value != (alias.isEmpty() ? table : alias)) return false;
    for (k = join.where + 1; k < join.close; ++k) {
        if (m_match[k] > k) {
            k = m_match[k];
            continue;
        }
        if (m_tok[k].kind == TokenKind::Comma || m_tok[k].kind == TokenKind::Semicolon || endsClause(k)) return false;
    }
    return true;
}


// The WHERE of the clause whose conjunct starts at token i (between that WHERE and i, at i's own level of
// parentheses, only AND joins conditions), or -1.
int Rewriter::whereOfConjunct(int i) const
{
    if (!isWord(i - 1, "AND") && !isWord(i - 1, "WHERE")) return -1;
    bool pastBetween = false;  // the AND before i is a conjunction, not BETWEEN's
    for (int k = i - 1; k >= 0; --k) {
        if (m_opener[k] >= 0) {
            k = m_opener[k];
            continue;
        }
        if (isWord(k, "WHERE")) return k;
        if (isWord(k, "BETWEEN") && !pastBetween) return -1;
        if (isWord(k, "AND") && k < i - 1) pastBetween = true;
        const Token &t = m_tok[k];
        if (t.kind == TokenKind::LParen || t.kind == TokenKind::Comma || t.kind == TokenKind::Semicolon) return -1;
        for (const char *w : {"OR", "ON", "HAVING", "SELECT", "FROM", "WHEN", "THEN", "ELSE", "SET", "CONNECT", "START"})
            if (isWord(k, w)) return -1;
    }
    return -1;
}

// Whether the WHERE clause at `where` has, at its own level, the conjunct "A.B = :P" (or ":P = A.B")
// for the qualified column A.B at token i, which then stands for one value.
bool Rewriter::pinnedByParameter(int where, int i) const
{
    if (where < 0) return false;
    const auto column = [&](int k) {
        return k + 2 < m_n && m_tok[k].kind == TokenKind::Word && m_tok[k].value == m_tok[i].value &&
               m_tok[k + 1].kind == TokenKind::Dot && m_tok[k + 2].kind == TokenKind::Word &&
               m_tok[k + 2].value == m_tok[i + 2].value;
    };
    const auto param = [&](int k) { return k < m_n && m_tok[k].kind == TokenKind::Param; };
    for (int k = where + 1; k < m_n; ++k) {
        if (m_match[k] > k) {
            k = m_match[k];
            continue;
        }
        if (m_opener[k] >= 0 || m_tok[k].kind == TokenKind::Semicolon || endsClause(k)) return false;  // the clause's end
        if (!isWord(k - 1, "WHERE") && !isWord(k - 1, "AND")) continue;
        if ((column(k) && isOperator(k + 3, "=") && param(k + 4)) ||
            (param(k) && isOperator(k + 1, "=") && column(k + 2)))
            return true;
    }
    return false;
}

QString Rewriter::emitSemiJoin(int i, const SemiJoin &join)
{
    QString r = m_sql.trivia(i) + QStringLiteral("EXISTS (SELECT 1") + sequence(join.from, join.where) + out(join.where) +
                QStringLiteral(" (") + bare(sequence(join.where + 1, join.close), join.where + 1) + QStringLiteral(") AND ");
    for (int k = join.column; k < join.columnEnd; ++k) r += tokenText(k);
    r += QStringLiteral(" = ");
    for (int k = i; k < join.lhsEnd; ++k) r += tokenText(k);
    return r + QStringLiteral(")");
}

}  // namespace platform::db::embedded::rewriting
