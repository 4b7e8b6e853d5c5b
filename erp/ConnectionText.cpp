/*
 * Turns a connection text into the login used to open the ERP. A file is read whole, decoded as
 * UTF-8 and parsed, and each field is then looked up on its own through the platform's
 * connection-text functions.
 */
#include "erp/ConnectionText.h"

#include "platform/db/ConnectionText.h"
#include "platform/db/DbTypes.h"

#include <QFile>

namespace erp {

// Read by the same rules as the library's DBSyncXE reads it.
QString connectionValue(const QString &text, const QString &key)
{
    return platform::db::connectionTextValue(platform::db::connectionTextLines(text), key);
}

// Fields are looked up by key, so the order of the lines does not matter; a missing key leaves its
// text field empty.
ErpLogin parseConnectionText(const QString &text)
{
    ErpLogin login;
    login.folder = connectionValue(text, QStringLiteral("SERVER NAME"));
    login.user = connectionValue(text, QStringLiteral("USER NAME"));
    login.password = connectionValue(text, QStringLiteral("PASSWORD"));
    login.rolePassword = connectionValue(text, QStringLiteral("ROLE PASSWORD"));
    // The company as the library's session reads it.
    login.defaultCompany = int(platform::db::connectionTextCompany(connectionValue(text, QStringLiteral("DEFAULT COMPANY"))));
    return login;
}

ErpLogin readConnectionFile(const QString &path)
{
    QFile file(path);
    // Text mode turns CRLF into LF, so the untrimmed values do not end in a carriage return.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw platform::db::DbError(QStringLiteral("Não foi possível ler o arquivo de conexão %1: %2")
                                        .arg(path, file.errorString()));
    return parseConnectionText(QString::fromUtf8(file.readAll()));
}

}  // namespace erp
