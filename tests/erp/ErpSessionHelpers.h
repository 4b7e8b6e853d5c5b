#pragma once
// Sessions on a sample ERP through the real embedded engine, as the library opens them.
#include "erp/EmbeddedErp.h"
#include "support/ErpTestFolder.h"
#include "platform/db/Connection.h"

#include <memory>

inline std::unique_ptr<platform::db::Connection> erpConnection(const QString &folder, const QString &user,
                                                               const QString &password)
{
    auto connection = std::make_unique<platform::db::Connection>();
    connection->setDriverId(QStringLiteral("SQLite"));
    connection->setParam(QStringLiteral("Database"), folder);
    connection->setParam(QStringLiteral("User_Name"), user);
    connection->setParam(QStringLiteral("Password"), password);
    return connection;
}

// Logged in as the demo account, role not yet set.
inline std::unique_ptr<platform::db::Connection> openDemoSession(const testsupport::ErpTestFolder &erp)
{
    const erp::ErpLogin login = testsupport::ErpTestFolder::demoLogin();
    auto connection = erpConnection(erp.folder(), login.user, login.password);
    connection->open();
    return connection;
}

// Logged in as the demo account with the application role set: what the library's session preparation does.
inline std::unique_ptr<platform::db::Connection> openDemoSessionWithRole(const testsupport::ErpTestFolder &erp)
{
    auto connection = openDemoSession(erp);
    connection->execute(QStringLiteral("SET ROLE ZELTA_USER IDENTIFIED BY ") + testsupport::ErpTestFolder::demoLogin().rolePassword);
    return connection;
}

inline QVariant scalar(platform::db::Connection &connection, const QString &sql, const platform::db::ParamList &params = {})
{
    const platform::db::ResultSet result = connection.execute(sql, params);
    return result.rows.isEmpty() ? QVariant() : result.rows.first().value(0);
}
