#pragma once
// A stand-in Qt SQL driver for the Oracle engine: it records every statement the library would send to
// Oracle, with its bound values, and answers with rows that the test scripts. Registered as the Qt
// driver "R20RECORD" and, through install(), as the engine of the driver id "Ora". Like Oracle's driver
// it binds arrays: a batch execution is one recorded statement whose binds are lists.
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

namespace testsupport::recording {

struct Statement {
    QString sql;
    QVariantMap binds;  // by placeholder name, colon included (":empresa")
    bool batch = false;  // one execution with arrays: each bind is a QVariantList, one entry per row
};

struct Answer {
    QStringList columns;
    QList<QVariantList> rows;
    QString error;  // non-empty: the statement fails with this database text
};

void install();    // registers the driver and the "Ora" engine over it
void uninstall();  // gives "Ora" back to Qt's QOCI driver

void clear();
QList<Statement> statements();
// The connect options of the last session opened (QSqlDatabase::setConnectOptions).
QString connectOptions();
QStringList statementTexts();

// Answers a statement; the default answers every statement with no rows.
void setResponder(std::function<Answer(const Statement &)> responder);
// Statements destroyed after their connection was removed (a real driver would crash there).
int statementsOutlivingTheirConnection();

// Logins: the default accepts every one; a non-empty error refuses it with that text.
void setLoginCheck(std::function<QString(const QString &user, const QString &password)> check);

}  // namespace testsupport::recording
