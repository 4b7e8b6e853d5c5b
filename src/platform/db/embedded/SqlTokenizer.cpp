/*
 * Cuts an SQL text into tokens in one pass from left to right: skip the trivia, look at the next
 * one or two characters to choose the kind, then let the matching scanner find the end. Tokens are
 * offsets into a kept copy of the text, and each token's trivia begins where the previous token
 * ended, so no character falls between them. scanParameters goes over the whole text beforehand,
 * and its answer decides which colons start a parameter.
 */
#include "platform/db/embedded/SqlTokenizer.h"

#include "platform/db/DbTypes.h"
#include "platform/db/ParamScanner.h"

#include <QHash>

namespace platform::db::embedded {

namespace {
// QChar tests letters by Unicode, so accented letters are part of names too.
bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

// Index just past the quoted run that starts at i (quote doubled inside), and its unescaped text.
int scanQuoted(const QString &s, int i, QString *value)
{
    // For 'it''s' the value is it's and the result is the index after the last quote. The quote
    // character is taken from the text, so the same scan serves strings and quoted names.
    const QChar quote = s[i];
    const int n = s.size();
    int j = i + 1;
    value->clear();
    while (j < n) {
        if (s[j] == quote) {
            if (j + 1 < n && s[j + 1] == quote) {
                value->append(quote);
                j += 2;
                continue;
            }
            return j + 1;
        }
        value->append(s[j]);
        ++j;
    }
    // A quote that is never closed takes the rest of the text as its value.
    return n;
}

// Index past whitespace and comments starting at i.
int skipTrivia(const QString &s, int i)
{
    const int n = s.size();
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            const int eol = s.indexOf(QLatin1Char('\n'), i);
            i = eol < 0 ? n : eol + 1;
        } else if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            const int close = s.indexOf(QLatin1String("*/"), i + 2);
            i = close < 0 ? n : close + 2;
        } else {
            break;
        }
    }
    return i;
}

// Index past the number starting at i: digits, a fraction, an exponent. A point followed by
// another point is left alone, so 1..5 stops after the 1.
int scanNumber(const QString &s, int i)
{
    const int n = s.size();
    while (i < n && s[i].isDigit()) ++i;
    if (i < n && s[i] == QLatin1Char('.') && !(i + 1 < n && s[i + 1] == QLatin1Char('.'))) {
        ++i;
        while (i < n && s[i].isDigit()) ++i;
    }
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        // The exponent is looked at through j and accepted only if a digit follows. 1e-5 is one
        // number, while in 1em the scan stops after the 1 and the letters become a word.
        int j = i + 1;
        if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-'))) ++j;
        if (j < n && s[j].isDigit()) {
            while (j < n && s[j].isDigit()) ++j;
            i = j;
        }
    }
    return i;
}

const char *const kTwoCharOperators[] = {"||", "<=", ">=", "<>", "!=", "^=", ":=", "=>", "**"};
}  // namespace

QString TokenizedSql::text(int index) const
{
    const Token &t = tokens[index];
    return source.mid(t.begin, t.end - t.begin);
}

QString TokenizedSql::trivia(int index) const
{
    const Token &t = tokens[index];
    return source.mid(t.triviaBegin, t.begin - t.triviaBegin);
}

TokenizedSql tokenizeSql(const QString &sql)
{
    TokenizedSql out;
    out.source = sql;
    // Keyed by offset, so that the loop can ask whether the colon at i starts a parameter.
    QHash<int, ParamOccurrence> params;
    for (const ParamOccurrence &p : scanParameters(sql)) params.insert(p.offset, p);

    const int n = sql.size();
    int i = 0;
    while (true) {
        const int triviaBegin = i;
        i = skipTrivia(sql, i);
        if (i >= n) {
            // No token follows, so what was just skipped belongs to the tail. An empty text gives
            // no tokens and a tail starting at 0.
            out.tailTrivia = triviaBegin;
            break;
        }
        Token t;
        t.triviaBegin = triviaBegin;
        t.begin = i;
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        if (c == QLatin1Char('\'')) {
            t.kind = TokenKind::String;
            i = scanQuoted(sql, i, &t.value);
        } else if ((c == QLatin1Char('N') || c == QLatin1Char('n')) && next == QLatin1Char('\'')) {
            // Tested before the name branch, which would otherwise take the N as a word. The scan
            // starts at the quote, so the prefix stays in the token's span but not in its value.
            t.kind = TokenKind::String;
            i = scanQuoted(sql, i + 1, &t.value);
        } else if (c == QLatin1Char('"')) {
            t.kind = TokenKind::QuotedName;
            i = scanQuoted(sql, i, &t.value);
        } else if (c == QLatin1Char(':') && params.contains(i)) {
            // A colon that scanParameters did not report falls through to the last branch, where
            // := becomes an operator and a lone colon becomes Other.
            const ParamOccurrence &p = params[i];
            t.kind = TokenKind::Param;
            t.value = p.name.toUpper();
            i += p.length;
        } else if (isNameStart(c)) {
            t.kind = TokenKind::Word;
            while (i < n && isNameChar(sql[i])) ++i;
            t.value = sql.mid(t.begin, i - t.begin).toUpper();
        } else if (c.isDigit() || (c == QLatin1Char('.') && next.isDigit())) {
            t.kind = TokenKind::Number;
            // Tested before the Dot branch: .5 is a number, while the point in T.COL is a Dot.
            i = scanNumber(sql, i);
        } else if (c == QLatin1Char('(')) {
            t.kind = TokenKind::LParen;
            ++i;
        } else if (c == QLatin1Char(')')) {
            t.kind = TokenKind::RParen;
            ++i;
        } else if (c == QLatin1Char(',')) {
            t.kind = TokenKind::Comma;
            ++i;
        } else if (c == QLatin1Char('.')) {
            t.kind = TokenKind::Dot;
            ++i;
        } else if (c == QLatin1Char(';')) {
            t.kind = TokenKind::Semicolon;
            ++i;
        } else if (c == QLatin1Char('?')) {
            // A question mark inside a string, quoted name or comment does not get here, because
            // those are consumed whole.
            throw DbError(QStringLiteral("Parâmetros posicionais (?) não são aceitos: use parâmetros com nome (:nome)."),
                          sql);
        } else {
            t.kind = TokenKind::Operator;
            int length = 1;
            // A pair wins over its first character, so <= is one token and not < and =. At the end
            // of the text next is a null character, which matches no pair.
            for (const char *op : kTwoCharOperators) {
                if (c == QLatin1Char(op[0]) && next == QLatin1Char(op[1])) length = 2;
            }
            // A single character outside this set is kept as Other and its value stays empty. The
            // index still advances by one, so the loop cannot stall on unknown input.
            if (length == 1 && !QStringLiteral("=<>+-*/%|&~!^@").contains(c)) t.kind = TokenKind::Other;
            i += length;
        }
        t.end = i;
        if (t.kind == TokenKind::Operator) t.value = sql.mid(t.begin, t.end - t.begin);
        out.tokens.append(t);
    }
    return out;
}

}  // namespace platform::db::embedded
