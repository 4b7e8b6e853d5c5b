#pragma once
// Creating the ERP's database accounts and roles (sample data and test fixtures). Passwords are
// stored as salted hashes only.
#include <QByteArray>
#include <QList>
#include <QStringList>

struct sqlite3;

namespace erp {

// The ERP's application role and what it grants.
inline constexpr char kApplicationRole[] = "ZELTA_USER";

struct ErpAccount {
    QString user;
    QString password;
    QStringList roles;        // granted roles, e.g. ZELTA_USER
    QList<int> companies;     // ZELTA_FIS.USUARIO_EMPRESA
    bool locked = false;
};

// On a handle with SYS and ZELTA_FIS attached. salt: at least 8 bytes, unique per account.
void createAccount(sqlite3 *db, const ErpAccount &account, const QByteArray &salt);

// The application role with its password, granted SELECT on every table of the stored ERP schemas
// (SYS excepted) and the use of the session's ZELTA objects.
void createApplicationRole(sqlite3 *db, const QString &rolePassword, const QByteArray &salt);

// Adds an account to an existing ERP folder, with a fresh random salt. Throws DbError.
void addAccount(const QString &folder, const ErpAccount &account);

}  // namespace erp
