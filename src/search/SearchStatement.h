#pragma once
// The statement mechanics shared by the two search dialogs. The caller's SELECT is wrapped in an outer
// SELECT followed by two marker comment lines; a search keeps exactly one WHERE line after the WHERE
// marker and a sort keeps one ORDER BY line after the ORDER BY marker. The searched word always
// travels as the bound parameter :PALAVRA_PESQUISA, never as statement text.
#include <QString>
#include <QStringList>

namespace search {

inline const QString kWhereMarker = QStringLiteral("/* Clausula WHERE */");
inline const QString kOrderByMarker = QStringLiteral("/* Clausula ORDER BY */");
inline const QString kWordParameter = QStringLiteral("PALAVRA_PESQUISA");

// The match modes, in the order of the dialogs' list: "Iniciado", "Finalizado", "Contendo", "=", "<",
// "<=", ">", ">=", "<>".
const QStringList &matchModes();

enum class LetterCase { Upper, Lower, AsTyped };

// The comparison part of a WHERE line and the value of its bound parameter.
struct Predicate {
    QString text;            // e.g. "LIKE :PALAVRA_PESQUISA"
    QString parameterValue;  // e.g. "%word%"
};
// `mode` is one of matchModes(); anything else raises an error (a mode never becomes statement text).
// The word is trimmed of leading and trailing blanks and control characters; "%" and "_" typed by
// the user keep their LIKE meaning.
Predicate predicate(const QString &mode, const QString &word);

// A column name as a double-quoted identifier (a double quote inside is doubled).
QString quotedIdentifier(const QString &name);
// The searched column, wrapped in Upper(...) or Lower(...) for the case options that convert.
QString columnExpression(const QString &column, LetterCase letterCase);
// The word converted as the database converts text (every letter, accented ones included).
QString convertCase(const QString &word, LetterCase letterCase);

// "WHERE <column expression> <predicate>"; raises an error when no column is chosen.
QString whereLine(const QString &column, LetterCase letterCase, const Predicate &predicate);

// Replaces the WHERE part: the lines from the last WHERE marker up to the last ORDER BY marker give
// way to the WHERE marker and `line`.
void replaceWhere(QStringList &lines, const QString &line);
// Replaces everything from the last ORDER BY marker on by the marker and "ORDER BY <column>".
void replaceOrderBy(QStringList &lines, const QString &column);

}  // namespace search
