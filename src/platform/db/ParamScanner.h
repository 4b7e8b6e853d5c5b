#pragma once
// Finds the named parameters (":name") of an SQL text. Skips string literals, quoted names,
// line and block comments, and "::" / ":=" so that PL/SQL and casts are left alone.
#include <QList>
#include <QString>

namespace platform::db {

struct ParamOccurrence {
    QString name;    // without the colon, as written
    int offset = 0;  // position of the colon
    int length = 0;  // colon included
};

QList<ParamOccurrence> scanParameters(const QString &sql);

// Distinct names in order of first appearance, compared without regard to letter case.
QStringList distinctParameterNames(const QString &sql);

}  // namespace platform::db
