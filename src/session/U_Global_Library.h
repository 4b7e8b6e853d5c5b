#pragma once
// The library's database session module: the main connection through which every query of the
// library runs, the preparation of each new Oracle session, the company selection and the day log.
#include "platform/db/Connection.h"

#include <QColor>
#include <QFont>
#include <QObject>

class TGlobal_Library : public QObject {
    Q_OBJECT
public:
    explicit TGlobal_Library(QObject *owner = nullptr);
    ~TGlobal_Library() override;  // closes both connections

    // Components, in declaration order.
    platform::db::Connection *SQLconectionThreads;
    platform::db::Connection *DBXConnection;

    void SetEmpresa(double codigo_empresa);
    void SaveLog(const QString &msg, const QString &Nome);

    // The role password used by the session preparation (a configuration value of the library).
    void setRolePassword(const QString &password) { m_rolePassword = password; }

    // Grid look of the library's tables (alternating rows, header and selection colours, fonts).
    struct GridStyle {
        QColor rowColor{255, 255, 255};
        QColor alternateRowColor{241, 240, 237};
        QColor headerColor{212, 208, 200};
        QColor selectionColor{10, 36, 106};
        QColor selectionTextColor{255, 255, 255};
        QFont tableFont{QStringLiteral("Verdana"), 8};
        QFont bandHeaderFont{QStringLiteral("Tahoma"), 10};
    };
    static const GridStyle &gridStyle();

    void FormCreate();
    void DBXConnectionAfterConnect();
    void SQLconectionThreadsBeforeConnect();

private:
    QString m_rolePassword;
};

// The one instance, created at load and destroyed by LibExit.
extern TGlobal_Library *Global_Library;
