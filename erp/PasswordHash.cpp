/*
 * Derives a 32-byte key from a password and a salt, packs it with its parameters into one text
 * value, and checks a password against such a value. Hashing and checking share one derivation.
 * The check takes the salt and the iteration count from the stored text, so values made with other
 * counts still verify after the default changes.
 */
#include "erp/PasswordHash.h"

#include <QMessageAuthenticationCode>
#include <QStringList>

namespace erp {

namespace {
const QString kScheme = QStringLiteral("PBKDF2-SHA256");
constexpr int kMaxIterations = 10'000'000;  // refuses stored forms that would hang a login
}

QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    mac.addData(salt);
    mac.addData(QByteArray("\x00\x00\x00\x01", 4));  // block index 1, big-endian
    QByteArray u = mac.result();
    QByteArray out = u;
    // Starts at 1 because u already holds the first round, so a count of 1 skips the loop.
    for (int i = 1; i < iterations; ++i) {
        // reset() drops the message but keeps the key, so the password is set only once.
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (int b = 0; b < out.size(); ++b)
            out[b] = char(out[b] ^ u[b]);
    }
    return out;
}

QString hashPassword(const QString &password, const QByteArray &salt, int iterations)
{
    Q_ASSERT(salt.size() >= 8 && iterations > 0);
    const QByteArray hash = pbkdf2Sha256(password.toUtf8(), salt, iterations);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kScheme)
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

bool verifyPassword(const QString &password, const QString &stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != kScheme)
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    if (!ok || iterations <= 0 || iterations > kMaxIterations)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts.at(2).toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts.at(3).toLatin1());
    const QByteArray actual = pbkdf2Sha256(password.toUtf8(), salt, iterations);
    // The loop below indexes expected up to actual's size, so another length must be refused
    // first.
    if (expected.size() != actual.size())
        return false;
    char difference = 0;
    for (int i = 0; i < actual.size(); ++i)
        difference |= char(actual[i] ^ expected[i]);
    return difference == 0;
}

}  // namespace erp
