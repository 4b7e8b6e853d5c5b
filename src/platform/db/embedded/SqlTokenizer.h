#pragma once
// Splits an Oracle SQL text into tokens for the embedded engine's rewriter. String literals, quoted
// names and comments come out whole, so nothing inside them is ever rewritten. Whitespace and
// comments are kept as the "trivia" in front of each token, so the text can be put back together.
#include <QList>
#include <QString>

namespace platform::db::embedded {

enum class TokenKind {
    Word,        // unquoted name or keyword
    QuotedName,  // "name"
    String,      // 'text' or N'text'
    Number,
    Param,       // :name
    Operator,    // || <= >= <> != = < > + - * / % and the like
    LParen,
    RParen,
    Comma,
    Dot,
    Semicolon,
    Other,       // anything else (kept as it is)
};

struct Token {
    TokenKind kind = TokenKind::Other;
    int triviaBegin = 0;  // whitespace and comments before the token start here
    int begin = 0;
    int end = 0;
    QString value;  // Word: upper case; QuotedName: the name; String: the text; Param: the name, upper case
};

struct TokenizedSql {
    QString source;
    QList<Token> tokens;
    int tailTrivia = 0;  // start of the trivia after the last token

    QString text(int index) const;    // the token as written
    QString trivia(int index) const;  // what stands before it
    QString tail() const { return source.mid(tailTrivia); }
};

// Throws DbError for text the engine cannot accept (a positional "?" parameter).
TokenizedSql tokenizeSql(const QString &sql);

}  // namespace platform::db::embedded
