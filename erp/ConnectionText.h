#pragma once
// A connection text as the ERP host hands it to the library: name=value lines ("SERVER NAME",
// "USER NAME", "PASSWORD", "ROLE PASSWORD", "DEFAULT COMPANY", ...). A key is the whole text before the
// first "=", compared without regard to letter case; the first matching line wins; the value is the
// rest of the line, untrimmed.
#include <QString>

namespace erp {

QString connectionValue(const QString &text, const QString &key);  // empty when absent

struct ErpLogin {
    QString folder;        // SERVER NAME
    QString user;          // USER NAME
    QString password;      // PASSWORD
    QString rolePassword;  // ROLE PASSWORD
    int defaultCompany = 0;
};

ErpLogin parseConnectionText(const QString &text);

// Reads a connection-text file (UTF-8). Throws DbError when it cannot be read.
ErpLogin readConnectionFile(const QString &path);

}  // namespace erp
