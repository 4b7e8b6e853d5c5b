#pragma once
// Salted password hashes of the ERP's accounts and roles: PBKDF2-HMAC-SHA256, stored as
// "PBKDF2-SHA256$<iterations>$<salt base64>$<hash base64>". Clear passwords are never stored.
#include <QByteArray>
#include <QString>

namespace erp {

inline constexpr int kDefaultHashIterations = 10000;

// PBKDF2-HMAC-SHA256 with one output block (32 bytes).
QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations);

// The stored form of a password with the given salt (at least 8 bytes).
QString hashPassword(const QString &password, const QByteArray &salt, int iterations = kDefaultHashIterations);

// True when the password matches the stored form; false for a malformed stored form.
// The comparison takes the same time wherever the first difference lies.
bool verifyPassword(const QString &password, const QString &stored);

}  // namespace erp
