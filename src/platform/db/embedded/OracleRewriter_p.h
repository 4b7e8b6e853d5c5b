#pragma once
// The rewriter of one Oracle statement, shared by its two files: OracleRewriter.cpp (the statement
// read term by term and written for SQLite) and OracleSemiJoin.cpp (its IN-to-EXISTS pass). Private to
// the embedded engine; rewriteOracleSql() is the way in.
#include "platform/db/DbTypes.h"
#include "platform/db/embedded/OracleRewriter.h"
#include "platform/db/embedded/SqlTokenizer.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace platform::db::embedded::rewriting {

// Parentheses and CASE ... END nested deeper than this are refused.
constexpr int kMaxNesting = 100;

// Words that never start an operand, so an expression chain stops before them.
const QSet<QString> &keywords();

QString quoteLiteral(const QString &text);

class Rewriter {
public:
    Rewriter(const TokenizedSql &sql, const RewriteContext &context)
        : m_sql(sql), m_tok(sql.tokens), m_n(int(sql.tokens.size())), m_context(context)
    {
        matchPairs();
    }

    RewrittenCommand run();

private:
    struct Chain {
        QList<int> begins, ends;  // terms
        QList<int> ops;           // operator between term k and k + 1
    };

    [[noreturn]] void fail(const QString &message) const { throw DbError(message, m_sql.source); }

    bool isWord(int i, const char *word) const
    {
        return i >= 0 && i < m_n && m_tok[i].kind == TokenKind::Word && m_tok[i].value == QLatin1String(word);
    }
    bool isOperator(int i, const char *op) const
    {
        return i >= 0 && i < m_n && m_tok[i].kind == TokenKind::Operator && m_tok[i].value == QLatin1String(op);
    }
    bool isAdditive(int i) const { return isOperator(i, "+") || isOperator(i, "-") || isOperator(i, "||"); }
    bool isMultiplicative(int i) const { return isOperator(i, "*") || isOperator(i, "/"); }
    bool isComparison(int i) const
    {
        for (const char *op : {"=", "<>", "!=", "^=", "<", ">", "<=", ">="})
            if (isOperator(i, op)) return true;
        return false;
    }

    void matchPairs();
    int parsePrimary(int i, int e) const;
    int parseFactor(int i, int e) const;
    int parseTerm(int i, int e) const;
    int parseChain(int i, int e, Chain *chain) const;
    int nameEnd(int i, int e) const;  // end of a dotted name starting at i
    QString qualifiedName(int begin, int end) const;

    QString tokenText(int i);
    QString out(int i) { return m_sql.trivia(i) + tokenText(i); }
    QString sequence(int begin, int end);
    QString emitChain(const Chain &chain);
    QString emitTerm(int begin, int end, bool lead);
    QString emitFactor(int begin, int end, bool lead);
    QString emitPrimary(int begin, int end, bool lead);
    QString literal(int i);
    bool comparedLiteral(int i) const;
    QString parameterMark(const QString &name);
    int emitOperand(const Chain &left, int j, int end, QString &r);
    bool numberOperand(const Chain &chain) const;
    bool textLiteral(const Chain &chain) const;
    QString paddedLiteral(int i) const;
    bool simpleOperand(int begin, int end) const;
    bool holdsQuery(int begin, int end) const;
    struct SemiJoin {
        int lhsEnd, close, column, columnEnd, from, where;
    };
    bool semiJoinAt(int i, int end, SemiJoin &join) const;
    int whereOfConjunct(int i) const;
    bool pinnedByParameter(int where, int i) const;
    bool endsClause(int k) const;
    QString emitSemiJoin(int i, const SemiJoin &join);
    QString bare(const QString &emitted, int token) const { return emitted.mid(m_sql.trivia(token).size()); }
    QString emitDecode(int open, int close);
    QString emitTrim(int open, int close);

    RewrittenStatement statement(const QString &sql)
    {
        RewrittenStatement s{sql, m_params};
        m_params.clear();
        return s;
    }
    RewrittenCommand block();
    RewrittenCommand setRole();

    const TokenizedSql &m_sql;
    const QList<Token> &m_tok;
    const int m_n;
    const RewriteContext &m_context;
    QList<int> m_match;  // '(' -> its ')', CASE -> its END, else -1
    QList<int> m_opener;  // ')' -> its '(', END -> its CASE, else -1
    QStringList m_params;
};

}  // namespace platform::db::embedded::rewriting
