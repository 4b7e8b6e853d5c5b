/*
 * Rewrites one tokenized Oracle statement into text for SQLite. The constructor pairs brackets and
 * CASE words first, because the later steps jump over nested parts through those pairs. run() then
 * picks a path by the leading words: a block of calls, a role command, or a plain statement walked
 * by sequence(). The parse functions emit nothing: they return the index just after an operand, or
 * -1, and the emit functions write the ranges so found, calling sequence() again for nested parts.
 * Token ranges are half-open. Parameters gather in m_params during emission, and statement() hands
 * them over and clears the list, so it must be called once the text is complete.
 */
#include "platform/db/embedded/OracleRewriter.h"

#include "platform/db/embedded/OracleRewriter_p.h"

#include <QRegularExpression>

namespace platform::db::embedded::rewriting {

// Words that never start an operand, so an expression chain stops before them.
const QSet<QString> &keywords()
{
    // The set is built once, on the first call. CASE, NULL, DATE and TIMESTAMP are left out
    // because parsePrimary() accepts them as the start of an operand.
    static const QSet<QString> words = [] {
        QSet<QString> s;
        for (const char *w :
             {"SELECT", "FROM",    "WHERE",  "AND",     "OR",        "NOT",        "IN",       "IS",     "LIKE",
              "ESCAPE", "BETWEEN", "EXISTS", "AS",      "ON",        "JOIN",       "LEFT",     "RIGHT",  "INNER",
              "OUTER",  "FULL",    "CROSS",  "NATURAL", "USING",     "GROUP",      "BY",       "ORDER",  "HAVING",
              "UNION",  "ALL",     "MINUS",  "EXCEPT",  "INTERSECT", "DISTINCT",   "UNIQUE",   "WHEN",   "THEN",
              "ELSE",   "END",     "ASC",    "DESC",    "NULLS",     "FIRST",      "LAST",     "INSERT", "INTO",
              "VALUES", "UPDATE",  "SET",    "DELETE",  "WITH",      "BEGIN",      "CREATE",   "TABLE",  "VIEW",
              "INDEX",  "DROP",    "ALTER",  "PRIMARY", "KEY",       "REFERENCES", "DEFAULT",  "CHECK",  "CONSTRAINT",
              "FOREIGN", "LIMIT",  "OFFSET", "OVER",    "PARTITION", "ROWS",       "RANGE",    "FOR",    "PRIOR",
              "CONNECT", "START",  "COLLATE", "ANY",    "SOME",      "RETURNING",  "FETCH"})
            s.insert(QLatin1String(w));
        return s;
    }();
    return words;
}

// Doubles the quotes inside the text before enclosing it: O'Brien becomes 'O''Brien'.
QString quoteLiteral(const QString &text)
{
    QString q = text;
    q.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

// Pairs brackets and CASE words in one pass, with a stack of the openers still waiting for their
// end. It runs from the constructor, so a refused statement throws before anything is emitted.
void Rewriter::matchPairs()
{
    // An entry left at -1 means "no partner". The parse functions test for it before they jump.
    m_match.fill(-1, m_n);
    m_opener.fill(-1, m_n);
    QList<int> open;
    for (int i = 0; i < m_n; ++i) {
        const Token &t = m_tok[i];
        if (t.kind == TokenKind::LParen || isWord(i, "CASE")) {
            open.append(i);
            // The rewriting descends once per level: a bounded depth keeps it within the stack.
            if (open.size() > kMaxNesting)
                fail(QStringLiteral("O comando SQL tem mais de %1 níveis de parênteses ou CASE aninhados; o banco "
                                    "de dados embutido não o executa.")
                         .arg(kMaxNesting));
        } else if (t.kind == TokenKind::RParen) {
            while (!open.isEmpty() && m_tok[open.last()].kind != TokenKind::LParen) open.removeLast();
            // Any CASE still open inside this bracket was dropped from the stack just above and
            // keeps -1, so a CASE without END cannot pair with an END outside its bracket.
            if (!open.isEmpty()) {
                m_opener[i] = open.last();
                m_match[open.takeLast()] = i;
            }
        } else if (isWord(i, "END") && !open.isEmpty() && isWord(open.last(), "CASE")) {
            // An END counts when the innermost opener is a CASE. The END of a BEGIN block
            // therefore stays unpaired.
            m_opener[i] = open.last();
            m_match[open.takeLast()] = i;
        }
        if (t.kind == TokenKind::LParen && isOperator(i + 1, "+") && i + 2 < m_n &&
            m_tok[i + 2].kind == TokenKind::RParen)
            fail(QStringLiteral("A junção externa com (+) não é aceita pelo banco de dados embutido: "
                                "escreva a consulta com LEFT JOIN."));
    }
}

// Takes a dot together with the name or * after it, so a dot followed by anything else is left
// out. For A.B( starting at i the result is i + 3, the index of the bracket. The caller must know
// that token i is itself a name.
int Rewriter::nameEnd(int i, int e) const
{
    int j = i + 1;
    while (j + 1 < e && m_tok[j].kind == TokenKind::Dot &&
           (m_tok[j + 1].kind == TokenKind::Word || m_tok[j + 1].kind == TokenKind::QuotedName ||
            isOperator(j + 1, "*")))
        j += 2;
    return j;
}

// Steps by two to pass over the dots, which relies on the range coming from nameEnd().
QString Rewriter::qualifiedName(int begin, int end) const
{
    QStringList parts;
    for (int j = begin; j < end; j += 2) parts.append(m_tok[j].value);
    return parts.join(QLatin1Char('.'));
}

// Returns the index after one operand without signs, or -1 when none starts at i. A bracket, CASE
// or argument list counts when its partner lies before e, so the result never passes the end of
// the range.
int Rewriter::parsePrimary(int i, int e) const
{
    if (i >= e) return -1;
    const Token &t = m_tok[i];
    switch (t.kind) {
    case TokenKind::Number:
    case TokenKind::String:
    case TokenKind::Param: return i + 1;
    case TokenKind::LParen: return m_match[i] >= 0 && m_match[i] < e ? m_match[i] + 1 : -1;
    case TokenKind::Word:
        if (t.value == QLatin1String("CASE")) return m_match[i] >= 0 && m_match[i] < e ? m_match[i] + 1 : -1;
        // DATE or TIMESTAMP directly before a string forms one operand of two tokens. Without the
        // string the word falls through and is read as an ordinary name.
        if ((t.value == QLatin1String("DATE") || t.value == QLatin1String("TIMESTAMP")) && i + 1 < e &&
            m_tok[i + 1].kind == TokenKind::String)
            return i + 2;
        if (t.value == QLatin1String("NULL")) return i + 1;
        if (keywords().contains(t.value)) return -1;
        [[fallthrough]];
    case TokenKind::QuotedName: {
        int j = nameEnd(i, e);
        // An argument list belongs to the name. If its bracket has no partner in the range, the
        // operand ends before the bracket.
        if (j < e && m_tok[j].kind == TokenKind::LParen && m_match[j] >= 0 && m_match[j] < e) j = m_match[j] + 1;
        return j;
    }
    default: return -1;
    }
}

int Rewriter::parseFactor(int i, int e) const
{
    int j = i;
    while (j < e && (isOperator(j, "+") || isOperator(j, "-"))) ++j;  // unary signs
    return parsePrimary(j, e);
}

// An operator with no operand behind it is left outside the term, so the caller sees it as a
// separate token. In 2 * 3 + 1 the term ends at the plus sign.
int Rewriter::parseTerm(int i, int e) const
{
    int j = parseFactor(i, e);
    if (j < 0) return -1;
    while (j < e && isMultiplicative(j)) {
        const int next = parseFactor(j + 1, e);
        if (next < 0) break;
        j = next;
    }
    return j;
}

// Splits an operand into terms at ||, + and -. For A || B * 2 - 1, read from token 0, begins is 0,
// 2, 6, ends is 1, 5, 7 and ops is 1, 5: one operator fewer than terms. It appends to the chain,
// so the caller passes an empty one; on -1 the chain is unchanged.
int Rewriter::parseChain(int i, int e, Chain *chain) const
{
    int j = parseTerm(i, e);
    if (j < 0) return -1;
    chain->begins.append(i);
    chain->ends.append(j);
    while (j < e && isAdditive(j)) {
        const int next = parseTerm(j + 1, e);
        if (next < 0) break;
        chain->ops.append(j);
        chain->begins.append(j + 1);
        chain->ends.append(next);
        j = next;
    }
    return j;
}

// Not const, because writing a parameter may add it to m_params.
QString Rewriter::tokenText(int i)
{
    const Token &t = m_tok[i];
    if (t.kind == TokenKind::Param) return parameterMark(t.value);
    if (t.kind == TokenKind::String) return literal(i);
    return m_sql.text(i);
}

// Numbers follow the order in which names are first emitted: :A, :B, :A gives ?1, ?2, ?1. Since a
// repeated name reuses its number, emitted operand text can be written twice in the result without
// needing another bound value.
QString Rewriter::parameterMark(const QString &name)
{
    int index = int(m_params.indexOf(name));
    if (index < 0) {
        m_params.append(name);
        index = int(m_params.size()) - 1;
    }
    return QLatin1Char('?') + QString::number(index + 1);
}

// A literal next to a comparison: "x = '01/03/2024'", "x BETWEEN '01/03/2024' AND '31/03/2024'".
bool Rewriter::comparedLiteral(int i) const
{
    // The upper bound of a BETWEEN is recognised by looking three tokens back, which works when
    // the lower bound is a single token, such as a literal or a parameter. isWord() and
    // isOperator() accept indexes outside the statement and return false.
    if (isComparison(i - 1) || isComparison(i + 1) || isWord(i - 1, "BETWEEN")) return true;
    return isWord(i - 1, "AND") && isWord(i - 3, "BETWEEN");
}

QString Rewriter::literal(int i)
{
    const Token &t = m_tok[i];
    if (t.value.isEmpty()) return QStringLiteral("NULL");  // Oracle: '' is NULL
    if (comparedLiteral(i)) {
        // Oracle compares a date with text in the session's date format by converting the text.
        try {
            const DateFormat format = DateFormat::compile(m_context.nls.dateFormat);
            const OraDate date = format.parse(t.value);
            // The text must come back unchanged from parse and format. A text that parses but
            // would be written differently in the session's format is kept as an ordinary literal.
            if (format.format(date) == t.value) return QLatin1Char('\'') + QString::fromLatin1(storedDateText(date)) + QLatin1Char('\'');
        } catch (const OracleError &) {
            // not a date in the session's format: an ordinary literal
        }
    }
    // A literal whose source text does not open with a plain quote is rebuilt from its value in
    // the ordinary quoted form.
    const QString written = m_sql.text(i);
    return written.startsWith(QLatin1Char('\'')) ? written : quoteLiteral(t.value);
}

// Whether token k is a word that ends the clause before it: grouping, a set operator, ordering, a row
// limit or a window's frame. A WHERE clause ends there, and so does an ORDER BY list.
bool Rewriter::endsClause(int k) const
{
    for (const char *w : {"GROUP", "HAVING", "UNION", "INTERSECT", "MINUS", "EXCEPT", "ORDER", "FETCH", "LIMIT",
                          "OFFSET", "CONNECT", "START", "FOR", "ROWS", "RANGE"})
        if (isWord(k, w)) return true;
    return false;
}

// Walks a range from left to right, trying the larger forms before the single token. Nested
// brackets and CASE bodies get their own call, so the ORDER BY state below belongs to one level,
// and a comma inside a function call does not end a sort item.
QString Rewriter::sequence(int begin, int end)
{
    QString r;
    bool inOrderBy = false, itemHasTokens = false, itemDescending = false, itemHasNulls = false;
    // Adds the NULL placement to the sort item just read, unless it states its own. SQLite sorts
    // NULL as the smallest value, the opposite of Oracle. ORDER BY A, B DESC becomes ORDER BY A
    // NULLS LAST, B DESC NULLS FIRST.
    auto finishItem = [&] {
        if (inOrderBy && itemHasTokens && !itemHasNulls)
            r += itemDescending ? QStringLiteral(" NULLS FIRST") : QStringLiteral(" NULLS LAST");
        itemHasTokens = itemDescending = itemHasNulls = false;
    };
    int i = begin;
    while (i < end) {
        if (isWord(i, "ORDER") && isWord(i + 1, "BY")) {
            finishItem();
            r += out(i) + out(i + 1);
            i += 2;
            inOrderBy = true;
            continue;
        }
        if (inOrderBy) {
            if (m_tok[i].kind == TokenKind::Comma) {
                finishItem();
            } else if (endsClause(i) || m_tok[i].kind == TokenKind::Semicolon) {
                // The placement must be written before the token that ends the list: ORDER BY A
                // FETCH gives A NULLS LAST FETCH.
                finishItem();
                inOrderBy = false;
            } else if (isWord(i, "DESC")) {
                itemDescending = true;
            } else if (isWord(i, "NULLS")) {
                itemHasNulls = true;
            } else if (!isWord(i, "ASC")) {
                itemHasTokens = true;
            }
        }
        if (isWord(i, "MINUS")) {
            r += m_sql.trivia(i) + QStringLiteral("EXCEPT");
            ++i;
            continue;
        }
        SemiJoin join;
        // Tested before the operand chain, because the left side of such an IN is itself an
        // operand and would be consumed by parseChain().
        if (semiJoinAt(i, end, join)) {
            r += emitSemiJoin(i, join);
            i = join.close + 1;
            continue;
        }
        Chain chain;
        const int j = parseChain(i, end, &chain);
        if (j > i) {
            // The returned index may lie beyond j, when a whole comparison was written at once.
            i = emitOperand(chain, j, end, r);
            continue;
        }
        if (m_tok[i].kind == TokenKind::LParen && m_match[i] >= 0 && m_match[i] < end) {
            const int close = m_match[i];
            r += out(i) + sequence(i + 1, close) + out(close);
            i = close + 1;
            continue;
        }
        // What starts no operand is copied one token at a time: keywords, commas, comparison
        // operators, a bracket without partner.
        r += out(i);
        ++i;
    }
    // A list that runs to the end of the range has no token after it to close its last item.
    finishItem();
    return r;
}

// Folds from left to right and merges neighbouring || into one call. A - B || C || D + 1 becomes
// ORACLE_ADD(ORACLE_CONCAT(ORACLE_SUB(A, B), C, D), 1).
QString Rewriter::emitChain(const Chain &chain)
{
    if (chain.ops.isEmpty()) return emitTerm(chain.begins[0], chain.ends[0], true);
    // Oracle ranks ||, + and - alike, left to right: fold the chain into nested calls.
    QString acc = emitTerm(chain.begins[0], chain.ends[0], false);
    QStringList concatenated;
    auto closeConcat = [&] {
        if (!concatenated.isEmpty()) acc = QStringLiteral("ORACLE_CONCAT(") + concatenated.join(QStringLiteral(", ")) + QLatin1Char(')');
        concatenated.clear();
    };
    for (int k = 0; k < chain.ops.size(); ++k) {
        const QString term = emitTerm(chain.begins[k + 1], chain.ends[k + 1], false);
        const QString &op = m_tok[chain.ops[k]].value;
        if (op == QLatin1String("||")) {
            // The result so far becomes the first argument of the new ORACLE_CONCAT. The list
            // stays open until a + or -, or the end of the chain, writes it into acc.
            if (concatenated.isEmpty()) concatenated.append(acc);
            concatenated.append(term);
        } else {
            closeConcat();
            acc = (op == QLatin1String("+") ? QStringLiteral("ORACLE_ADD(") : QStringLiteral("ORACLE_SUB(")) + acc +
                  QStringLiteral(", ") + term + QLatin1Char(')');
        }
    }
    closeConcat();
    // The terms were emitted without their leading trivia, so what stood before the first one is
    // put back once, in front of the outermost call.
    return m_sql.trivia(chain.begins[0]) + acc;
}

// The flag lead tells whether the trivia before the first token is written here or is left to the
// caller. The range comes from parseChain(), so the factors found again here are the ones already
// accepted.
QString Rewriter::emitTerm(int begin, int end, bool lead)
{
    int j = parseFactor(begin, end);
    QString r = emitFactor(begin, j, lead);
    while (j < end) {
        const int op = j;
        const int next = parseFactor(op + 1, end);
        if (isOperator(op, "/")) {
            // The wrapper holds the one factor after the slash: A / B * C becomes A /
            // ORACLE_DIVISOR(B) * C, which keeps the order of evaluation.
            r += out(op) + m_sql.trivia(op + 1) + QStringLiteral("ORACLE_DIVISOR(") + emitFactor(op + 1, next, false) +
                 QLatin1Char(')');
        } else {
            r += out(op) + emitFactor(op + 1, next, true);
        }
        j = next;
    }
    return r;
}

// The flag lead concerns the first token alone. After a sign the trivia is kept, because - -5
// written without its blank would become --5, the start of an SQL comment.
QString Rewriter::emitFactor(int begin, int end, bool lead)
{
    QString r;
    int j = begin;
    while (isOperator(j, "+") || isOperator(j, "-")) {
        r += (j == begin && !lead) ? tokenText(j) : out(j);
        ++j;
    }
    return r + emitPrimary(j, end, j == begin ? lead : true);
}

// Writes an operand whose end parsePrimary() has found. The order of the cases matters: literals
// and special words are settled before the name is looked up as a routine, and a name that matches
// nothing is copied as written.
QString Rewriter::emitPrimary(int begin, int end, bool lead)
{
    const QString before = lead ? m_sql.trivia(begin) : QString();
    const Token &t = m_tok[begin];
    if (t.kind == TokenKind::LParen || isWord(begin, "CASE"))
        return before + m_sql.text(begin) + sequence(begin + 1, end - 1) + out(end - 1);
    if (t.kind != TokenKind::Word && t.kind != TokenKind::QuotedName) return before + tokenText(begin);
    // parsePrimary() returns two tokens ending in a string for DATE and TIMESTAMP alone, so the
    // word need not be tested again.
    if (end == begin + 2 && m_tok[begin + 1].kind == TokenKind::String && !isWord(begin, "NULL")) {
        // DATE 'YYYY-MM-DD' / TIMESTAMP 'YYYY-MM-DD HH24:MI:SS[.ff]'
        const QByteArray text = m_tok[begin + 1].value.left(kStoredDateLength).toLatin1();
        const auto date = parseStoredDate(text.constData(), int(text.size()), true);
        // The text was cut to kStoredDateLength characters, so what follows them is dropped
        // without a check. A text that cannot be read as a date stops the rewriting.
        if (!date) fail(QStringLiteral("ORA-01861: o literal não corresponde à string de formato"));
        return before + QLatin1Char('\'') + QString::fromLatin1(storedDateText(*date)) + QLatin1Char('\'');
    }
    if (isWord(begin, "NULL")) return before + m_sql.text(begin);

    const int name = nameEnd(begin, end);
    const bool call = name < end;
    // SYSDATE and USER are replaced as single unquoted words; T.USER or a quoted "USER" remains a
    // name. Repeated uses of SYSDATE share one parameter, hence one value per execution.
    if (!call && name == begin + 1 && t.kind == TokenKind::Word) {
        if (t.value == QLatin1String("SYSDATE")) return before + parameterMark(kClockParameter);
        if (t.value == QLatin1String("USER"))
            return before + (m_context.userName.isEmpty() ? QStringLiteral("NULL") : quoteLiteral(m_context.userName));
    }
    // A registered routine of the same name takes precedence. When emitDecode() returns empty, the
    // code falls through and writes an ordinary function call.
    if (call && name == begin + 1 && t.kind == TokenKind::Word && t.value == QLatin1String("DECODE") &&
        !m_context.routines.contains(t.value)) {
        const QString decode = emitDecode(name, end - 1);
        if (!decode.isEmpty()) return before + decode;
    }
    if (call && name == begin + 1 && t.kind == TokenKind::Word && t.value == QLatin1String("TRIM") &&
        !m_context.routines.contains(t.value)) {
        const QString trim = emitTrim(name, end - 1);
        if (!trim.isEmpty()) return before + trim;
    }
    const QString arguments = call ? m_sql.text(name) + sequence(name + 1, end - 1) + out(end - 1) : QString();
    // The lookup uses the dotted name, whether or not arguments follow, so a bare name equal to a
    // registered key also becomes a call and gets the empty brackets SQLite needs.
    const auto routine = m_context.routines.constFind(qualifiedName(begin, name));
    if (routine != m_context.routines.constEnd())
        return before + *routine + (call ? arguments : QStringLiteral("()"));
    QString r = before + m_sql.text(begin);
    for (int j = begin + 1; j < name; ++j) r += out(j);
    if (call) r += m_sql.trivia(name) + arguments;
    return r;
}

// An operand chain, and when a comparison with a number follows or precedes it, the whole comparison
// with Oracle's conversion of text to a number. Returns where the emitted part ends.
int Rewriter::emitOperand(const Chain &left, int j, int end, QString &r)
{
    Chain right;
    // k stays -1 when no comparison follows, and also when nothing after the operator can be read
    // as an operand, as before ANY.
    const int k = isComparison(j) ? parseChain(j + 1, end, &right) : -1;
    if (k > j + 1 && textLiteral(left) && textLiteral(right)) {
        // Two text literals are CHAR values, which Oracle compares blank-padded: trailing blanks do not
        // count. (A VARCHAR2 column or a bind is compared as it is.)
        r += m_sql.trivia(left.begins[0]) + paddedLiteral(left.begins[0]) + out(j) + m_sql.trivia(right.begins[0]) +
             paddedLiteral(right.begins[0]);
        return k;
    }
    if (k > j + 1) {
        const bool leftNumber = numberOperand(left), rightNumber = numberOperand(right);
        // With a number on both sides, or on neither, no conversion is needed. PRICE > 10 becomes
        // (ORACLE_NUMBER_CHECK(PRICE) AND PRICE > CAST(10 AS NUMERIC)); the outer brackets keep
        // the added AND from mixing with a NOT or OR around it.
        if (leftNumber != rightNumber) {
            // Each side is emitted once; the check repeats the text of the side that is not a number.
            const QString leftText = bare(emitChain(left), left.begins[0]);
            const QString rightText = bare(emitChain(right), right.begins[0]);
            auto cast = [](const QString &number) { return QStringLiteral("CAST(") + number + QStringLiteral(" AS NUMERIC)"); };
            const QString comparison = (leftNumber ? cast(leftText) : leftText) + out(j) + m_sql.trivia(right.begins[0]) +
                                       (rightNumber ? cast(rightText) : rightText);
            const Chain &other = leftNumber ? right : left;
            // A subquery is not run twice for the check.
            if (holdsQuery(other.begins[0], other.ends.last()))
                r += m_sql.trivia(left.begins[0]) + comparison;
            else
                r += m_sql.trivia(left.begins[0]) + QStringLiteral("(ORACLE_NUMBER_CHECK(") +
                     (leftNumber ? rightText : leftText) + QStringLiteral(") AND ") + comparison + QLatin1Char(')');
            return k;
        }
    }
    // Just the left side is written here. The caller goes on at j, copies the operator if there is
    // one, and reads the right side afresh.
    r += emitChain(left);
    return j;
}

// A text literal alone, not the empty one (which is NULL).
bool Rewriter::textLiteral(const Chain &chain) const
{
    // A sign or a multiplication makes the term longer than one token, so it does not count as a
    // literal alone.
    return chain.ops.isEmpty() && chain.ends[0] == chain.begins[0] + 1 && m_tok[chain.begins[0]].kind == TokenKind::String &&
           !m_tok[chain.begins[0]].value.isEmpty();
}

// A text literal without its trailing blanks, as blank-padded comparison sees it; a literal of blanks
// only keeps one, so that it stays a value and not NULL.
QString Rewriter::paddedLiteral(int i) const
{
    QString value = m_tok[i].value;
    while (value.size() > 1 && value.endsWith(QLatin1Char(' '))) value.chop(1);
    return quoteLiteral(value);
}

// A number literal, or a parameter bound to a number, with its signs.
bool Rewriter::numberOperand(const Chain &chain) const
{
    // Accepts -5 or a numeric :N, but not 2 + 3, which has an operator in the chain, nor 5 * 2,
    // whose term has more than one token.
    if (!chain.ops.isEmpty()) return false;
    int i = chain.begins[0];
    while (isOperator(i, "+") || isOperator(i, "-")) ++i;
    if (i + 1 != chain.ends[0]) return false;
    const Token &t = m_tok[i];
    return t.kind == TokenKind::Number || (t.kind == TokenKind::Param && m_context.numberParameters.contains(t.value));
}

// What can be evaluated again without cost or error: a literal, a parameter, NULL, a plain column.
bool Rewriter::simpleOperand(int begin, int end) const
{
    int i = begin;
    while (i < end && (isOperator(i, "+") || isOperator(i, "-"))) ++i;
    if (i >= end) return false;
    const Token &t = m_tok[i];
    if (t.kind == TokenKind::Number || t.kind == TokenKind::String || t.kind == TokenKind::Param) return i + 1 == end;
    if (isWord(i, "NULL")) return i + 1 == end;
    if ((isWord(i, "DATE") || isWord(i, "TIMESTAMP")) && i + 2 == end) return m_tok[i + 1].kind == TokenKind::String;
    // A name must be unsigned and fill the whole range: T.A qualifies, while -A and F(A) do not.
    if (t.kind == TokenKind::QuotedName || (t.kind == TokenKind::Word && !keywords().contains(t.value)))
        return i == begin && nameEnd(i, end) == end;
    return false;
}

bool Rewriter::holdsQuery(int begin, int end) const
{
    // Scans all tokens of the range, so a SELECT nested at any depth is found.
    for (int i = begin; i < end; ++i)
        if (isWord(i, "SELECT")) return true;
    return false;
}

// DECODE(e, s1, r1, s2, r2, ..., [default]) as a CASE; empty when the arguments are too few, so that
// the DECODE function raises Oracle's error.
QString Rewriter::emitDecode(int open, int close)
{
    // open and close are the positions of the call's brackets. The empty result is returned before
    // any argument is emitted, so the caller can still write the call in the ordinary way.
    QList<QPair<int, int>> args;
    int start = open + 1;
    for (int i = open + 1; i < close; ++i) {
        // Jumps over nested brackets and CASE bodies, so that the commas found are those of the
        // DECODE itself.
        if ((m_tok[i].kind == TokenKind::LParen || isWord(i, "CASE")) && m_match[i] > i && m_match[i] < close) {
            i = m_match[i];
        } else if (m_tok[i].kind == TokenKind::Comma) {
            args.append({start, i});
            start = i + 1;
        }
    }
    args.append({start, close});
    if (args.size() < 3) return {};
    for (const auto &[b, e] : args)
        if (b >= e) return {};
    QStringList arg;  // each argument emitted once, then written where the CASE needs it
    for (const auto &[b, e] : args) arg << bare(sequence(b, e), b);
    // This text is repeated in each WHEN, so the expression appears once per search value in the
    // result.
    const QString &expr = arg[0];
    // The first search value goes along as the third argument of each match. When it is not simple
    // the argument is left out, and the match gets two arguments.
    const QString searchModel = simpleOperand(args[1].first, args[1].second) ? QStringLiteral(", ") + arg[1] : QString();
    const bool typedResult = simpleOperand(args[2].first, args[2].second);
    // The first result is written as it is, being the model for the others.
    auto typed = [&](int k) {
        return k == 2 || !typedResult ? arg[k] : QStringLiteral("ORACLE_DECODE_RESULT(") + arg[k] + QStringLiteral(", ") + arg[2] + QLatin1Char(')');
    };
    QString r = QStringLiteral("CASE");
    // An even count means a default is present. DECODE(A, 1, 'x', 'y') has 4 arguments, so
    // pairsEnd is 3 and one pair is written: CASE WHEN ORACLE_DECODE_MATCH(A, 1, 1) THEN 'x' ELSE
    // ORACLE_DECODE_RESULT('y', 'x') END. With 5 arguments pairsEnd is 5, giving two pairs and no
    // ELSE, so no match yields NULL.
    const int pairsEnd = int(args.size()) - (args.size() % 2 == 0 ? 1 : 0);  // a default stands last
    for (int k = 1; k + 1 < pairsEnd; k += 2)
        r += QStringLiteral(" WHEN ORACLE_DECODE_MATCH(") + expr + QStringLiteral(", ") + arg[k] + searchModel +
             QStringLiteral(") THEN ") + typed(k + 1);
    if (args.size() % 2 == 0) r += QStringLiteral(" ELSE ") + typed(int(args.size()) - 1);
    return r + QStringLiteral(" END");
}

// TRIM([LEADING | TRAILING | BOTH] [c] FROM s) as ORACLE_TRIM(side, s, c), side 1 leading, 2 trailing,
// 3 both, c a blank when not given; empty for TRIM(s), which the TRIM function serves.
QString Rewriter::emitTrim(int open, int close)
{
    int from = -1;
    for (int i = open + 1; i < close && from < 0; ++i) {
        // Skips nested parts, so the FROM of a subquery in the argument is not taken for that of
        // the TRIM.
        if ((m_tok[i].kind == TokenKind::LParen || isWord(i, "CASE")) && m_match[i] > i && m_match[i] < close)
            i = m_match[i];
        else if (isWord(i, "FROM"))
            from = i;
    }
    if (from < 0) return {};
    int first = open + 1;
    int side = 3;
    if (isWord(first, "LEADING")) side = 1;
    else if (isWord(first, "TRAILING")) side = 2;
    // Steps over the side word when there is one. If first then equals from, no character was
    // given.
    if (side != 3 || isWord(first, "BOTH")) ++first;
    if (from + 1 >= close) fail(QStringLiteral("ORA-00936: falta a expressão"));
    const QString character = first < from ? bare(sequence(first, from), first) : QStringLiteral("' '");
    // TRIM(LEADING '0' FROM CODE) becomes ORACLE_TRIM(1, CODE, '0'). The operands are joined on
    // after arg() has run, so a percent sign inside them is not taken for a placeholder.
    return QStringLiteral("ORACLE_TRIM(%1, ").arg(side) + bare(sequence(from + 1, close), from + 1) +
           QStringLiteral(", ") + character + QLatin1Char(')');
}

// Cuts the block at the semicolons outside brackets and turns each call into a SELECT of its own.
// Trailing semicolons are ignored, and the last remaining token must be END.
RewrittenCommand Rewriter::block()
{
    int last = m_n - 1;
    while (last > 0 && m_tok[last].kind == TokenKind::Semicolon) --last;
    if (!isWord(last, "END"))
        fail(QStringLiteral("Bloco PL/SQL sem END: o banco de dados embutido executa apenas blocos "
                            "\"BEGIN <chamada>; ... END;\"."));
    RewrittenCommand command;
    command.kind = RewrittenCommand::Kind::Block;
    int start = 1;
    for (int i = 1; i <= last; ++i) {
        if (m_tok[i].kind == TokenKind::LParen && m_match[i] > 0) {
            i = m_match[i];
            continue;
        }
        // END closes the last call just as a semicolon does, so that call may stand without one.
        if (m_tok[i].kind != TokenKind::Semicolon && i != last) continue;
        const int stop = i;  // the call is [start, stop)
        // Empty pieces, such as the one between the last semicolon and END, and the NULL statement
        // produce nothing.
        if (stop > start && !(stop == start + 1 && isWord(start, "NULL"))) {
            const Token &first = m_tok[start];
            const bool isName = first.kind == TokenKind::QuotedName ||
                                (first.kind == TokenKind::Word && !keywords().contains(first.value));
            // The call must fill the whole piece. P(1) + 2 starts with a name but parsePrimary()
            // stops before the plus sign, so the block is refused.
            if (!isName || parsePrimary(start, stop) != stop)
                fail(QStringLiteral("O banco de dados embutido executa apenas blocos PL/SQL formados por "
                                    "chamadas de rotinas (\"BEGIN <rotina>; END;\")."));
            const QString routine = qualifiedName(start, nameEnd(start, stop));
            if (!m_context.routines.contains(routine))
                fail(QStringLiteral("PLS-00201: o identificador '%1' deve ser declarado").arg(routine));
            // statement() empties the parameter list, so the numbering starts again at ?1 for each
            // call.
            command.statements.append(statement(QStringLiteral("SELECT ") + emitPrimary(start, stop, false)));
        }
        start = i + 1;
    }
    return command;
}

// Fills in role and rolePassword and leaves the statement list empty. Two shapes are valid, by
// token count without trailing semicolons: 3 for SET ROLE R, 6 with IDENTIFIED BY and a password.
RewrittenCommand Rewriter::setRole()
{
    auto nameAt = [&](int i) -> QString {
        if (i >= m_n) return {};
        const Token &t = m_tok[i];
        if (t.kind == TokenKind::Word || t.kind == TokenKind::QuotedName) return t.value;
        return {};
    };
    int last = m_n;
    while (last > 0 && m_tok[last - 1].kind == TokenKind::Semicolon) --last;
    RewrittenCommand command;
    command.kind = RewrittenCommand::Kind::SetRole;
    command.role = nameAt(2);
    bool valid = !command.role.isEmpty();
    if (valid && last == 6 && isWord(3, "IDENTIFIED") && isWord(4, "BY")) {
        const Token &p = m_tok[5];
        // The password as written: an unquoted one keeps its letters as typed.
        if (p.kind == TokenKind::QuotedName) command.rolePassword = p.value;
        else if (p.kind == TokenKind::Word || p.kind == TokenKind::Number) command.rolePassword = m_sql.text(5);
        else valid = false;
    } else if (last != 3) {
        valid = false;
    }
    // Thrown directly and not through fail(), which would attach the source as written, password
    // included.
    if (!valid)
        throw DbError(QStringLiteral("Comando SET ROLE inválido: use \"SET ROLE <papel> IDENTIFIED BY <senha>\"."),
                      statementForMessages(m_sql.source));
    return command;
}

RewrittenCommand Rewriter::run()
{
    if (m_n == 0) fail(QStringLiteral("Comando SQL vazio."));
    RewrittenCommand command;
    if (isWord(0, "BEGIN")) {
        command = block();
    } else if (isWord(0, "SET") && isWord(1, "ROLE")) {
        command = setRole();
    } else {
        QString sql;
        // Oracle lets DELETE stand without FROM but SQLite requires it. The walk starts at token
        // 1, since DELETE itself is already written.
        if (isWord(0, "DELETE") && !isWord(1, "FROM")) sql = out(0) + QStringLiteral(" FROM") + sequence(1, m_n);
        else sql = sequence(0, m_n);
        command.statements.append(statement(sql + m_sql.tail()));
    }
    for (const Token &t : m_tok)
        if (t.kind == TokenKind::QuotedName) command.quotedNames.insert(t.value);
    return command;
}

}  // namespace platform::db::embedded::rewriting

namespace platform::db::embedded {

RewrittenCommand rewriteOracleSql(const QString &sql, const RewriteContext &context)
{
    // The rewriter keeps references to the tokens and the context, so both must outlive it; the
    // named local ensures this for the tokens. A rewriter serves one statement.
    const TokenizedSql tokens = tokenizeSql(sql);
    return rewriting::Rewriter(tokens, context).run();
}

QString statementForMessages(const QString &sql)
{
    // The closing quote is optional, so a quoted password left open is masked to the end of the
    // text. An unquoted one is masked up to the next blank, with any semicolon attached:
    // IDENTIFIED BY abc; becomes IDENTIFIED BY ****.
    static const QRegularExpression password(QStringLiteral("(IDENTIFIED\\s+BY\\s+)(\"[^\"]*\"?|\\S+)"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString masked = sql;
    masked.replace(password, QStringLiteral("\\1****"));
    return masked;
}

}  // namespace platform::db::embedded
