/*
 * Holds the library's two database connections and prepares each session of the main one. Opening
 * DBXConnection fires a hook that sets the role, then the NLS parameters, then the company, so the
 * role password and the company parameter must be in place before the open. A step that fails
 * throws out of the hook and the later ones do not run. SQLconectionThreads takes its parameters
 * and driver from DBXConnection just before it connects.
 */
#include "session/U_Global_Library.h"

#include "platform/db/ConnectionText.h"
#include "platform/db/Query.h"
#include "session/LogWriter.h"

using namespace platform::db;

TGlobal_Library *Global_Library = nullptr;

namespace {
const QString kDefaultCompany = QStringLiteral("DEFAULT COMPANY");

// Result columns as the library reads them: fractional numbers as doubles, small whole numbers as
// integers by precision, dates as date-time stamps.
QList<MapRule> libraryMapRules()
{
    // Each rule gives source type, precision range, scale range and target: a Bcd of precision 4
    // and scale 0 becomes Int16, one of precision 5 Int32. Whole numbers of precision 9 or more
    // match no rule here.
    return {
        {FieldType::FmtBcd, 0, 38, 1, 38, FieldType::Double},
        {FieldType::Bcd, 0, 2, 0, 0, FieldType::SByte},
        {FieldType::Bcd, 3, 4, 0, 0, FieldType::Int16},
        {FieldType::Bcd, 5, 8, 0, 0, FieldType::Int32},
        {FieldType::DateTime, 0, INT_MAX, 0, INT_MAX, FieldType::DateTime},
    };
}
}  // namespace

TGlobal_Library::TGlobal_Library(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("Global_Library"));
    SQLconectionThreads = new Connection(this);
    SQLconectionThreads->setObjectName(QStringLiteral("SQLconectionThreads"));
    SQLconectionThreads->setConnectionName(QStringLiteral("OracleConnection"));
    SQLconectionThreads->beforeConnect = [this](Connection &) { SQLconectionThreadsBeforeConnect(); };

    DBXConnection = new Connection(this);
    DBXConnection->setObjectName(QStringLiteral("DBXConnection"));
    DBXConnection->setConnectionName(QStringLiteral("OracleConnection"));
    DBXConnection->setDriverId(QStringLiteral("Ora"));
    DBXConnection->setOwnMapRules(true);
    DBXConnection->setMapRules(libraryMapRules());
    DBXConnection->afterConnect = [this](Connection &) { DBXConnectionAfterConnect(); };
    FormCreate();
}

TGlobal_Library::~TGlobal_Library()
{
    SQLconectionThreads->close();
    DBXConnection->close();
}

const TGlobal_Library::GridStyle &TGlobal_Library::gridStyle()
{
    // Built on the first call, not at load, because QFont needs the application object to exist.
    static const GridStyle style;
    return style;
}

void TGlobal_Library::FormCreate()
{
    SQLconectionThreads->close();
}

void TGlobal_Library::SQLconectionThreadsBeforeConnect()
{
    // Read at connect time, so settings changed on DBXConnection after construction carry over.
    // The list is a copy: EnableBCD is added for this connection alone.
    auto params = DBXConnection->params();
    params.append({QStringLiteral("EnableBCD"), QStringLiteral("False")});
    SQLconectionThreads->setParams(params);
    SQLconectionThreads->setDriverId(DBXConnection->driverId());
}

void TGlobal_Library::DBXConnectionAfterConnect()
{
    // Stopping here names the missing setting; otherwise the statement would end after IDENTIFIED
    // BY.
    if (m_rolePassword.isEmpty())
        throw platform::Error(QStringLiteral("A senha da role ZELTA_USER não foi configurada (chave \"ROLE PASSWORD\" "
                                     "do texto de conexão)."));
    {
        const QString statement = QStringLiteral("SET ROLE ZELTA_USER IDENTIFIED BY ") + m_rolePassword;
        Query q(DBXConnection);
        q.setSql({statement});
        try {
            q.execSql();
        } catch (const DbError &e) {
            // The statement holds the role's password: it never travels with the error, neither as the
            // error's statement nor quoted whole in the driver's message. The rest of the message
            // stays as the driver wrote it.
            const QString shown = QStringLiteral("SET ROLE ZELTA_USER IDENTIFIED BY ****");
            QString message = e.message();
            message.replace(statement, shown);
            // The native code is kept, so callers can still tell errors apart by number.
            throw DbError(message, shown, e.nativeCode());
        }
    }
    {
        Query q(DBXConnection);
        q.setSql({QStringLiteral("BEGIN ZELTA.SET_NLS_PARAMETERS; END;")});
        q.execSql();
    }
    // Runs at each connect, so a company chosen through SetEmpresa lasts until the next one.
    SetEmpresa(platform::db::connectionTextCompany(DBXConnection->param(kDefaultCompany)));
}

void TGlobal_Library::SetEmpresa(double codigo_empresa)
{
    // The choice lives in the database session, not in this object; EmpresaAtual reads it back
    // from there.
    Query q(DBXConnection);
    q.setSql({QStringLiteral("BEGIN ZELTA.PKG_ZELTA.SET_EMPRESA(:empresa); END;")});
    q.setParam(QStringLiteral("empresa"), codigo_empresa, ParamType::Float);
    q.execSql();
}

void TGlobal_Library::SaveLog(const QString &msg, const QString &Nome)
{
    writeDayLog(msg, Nome);
}
