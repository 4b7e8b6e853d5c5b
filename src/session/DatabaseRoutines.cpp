#include "session/DatabaseRoutines.h"

#include "platform/db/Query.h"
#include "session/U_Global_Library.h"

#include <QRegularExpression>

using namespace platform::db;

namespace {
Connection *connection()
{
    if (!Global_Library) throw DbError(QStringLiteral("O módulo de sessão não foi criado."));
    return Global_Library->DBXConnection;
}

// Which column a staged value goes to, and how it is bound; Unknown when the type is not accepted.
struct Staging {
    QString columnLine;
    ParamType type = ParamType::Unknown;
};

Staging stagingFor(const QVariant &value)
{
    if (!value.isValid() || value.isNull()) return {};
    switch (value.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::UChar: return {QStringLiteral("NUMERO ) "), ParamType::Integer};
    case QMetaType::Float:
    case QMetaType::Double: return {QStringLiteral("NUMERO ) "), ParamType::Float};
    case QMetaType::QDateTime:
    case QMetaType::QDate: return {QStringLiteral("DATA )"), ParamType::DateTime};
    case QMetaType::QString:
    case QMetaType::QByteArray: return {QStringLiteral("CARACTER ) "), ParamType::String};
    default: return {};
    }
}

void checkName(const QString &name)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$#]*(\\.[A-Za-z_][A-Za-z0-9_$#]*)*$"));
    if (!identifier.match(name).hasMatch())
        throw DbError(QStringLiteral("Nome de tabela ou campo inválido: \"%1\".").arg(name));
}
}  // namespace

QImage GetLogotipoEmpresa()
{
    try {
        Query q(connection());
        q.setSql({QStringLiteral("SELECT LOGOTIPO FROM ZELTA_FIS.EMPRESA"),
                  QStringLiteral(" WHERE CODIGO_EMPRESA = ZELTA.PKG_ZELTA.GET_EMPRESA")});
        q.open();
        if (q.isEmpty() || q.fieldByName(QStringLiteral("LOGOTIPO")).isNull()) return {};
        return QImage::fromData(q.fieldByName(QStringLiteral("LOGOTIPO")).asBytes(), "BMP");
    } catch (...) {
        return {};  // the report goes on without a logo
    }
}

QVariant BuscaCampo(const QString &Tabela, const QString &Campo, const QString &CampoChave,
                    const QString &Condicao, const QVariant &Valor)
{
    checkName(Tabela);
    checkName(Campo);
    checkName(CampoChave);
    Query q(connection());
    QStringList lines{QStringLiteral("SELECT ") + Campo + QStringLiteral(" FROM ") + Tabela + QStringLiteral(" WHERE ") +
                      CampoChave + QStringLiteral(" = :1")};
    if (!Condicao.isEmpty()) lines.append(QStringLiteral("AND (") + Condicao + QStringLiteral(")"));
    q.setSql(lines);
    const Staging staging = stagingFor(Valor);
    q.setParam(QStringLiteral("1"), Valor, staging.type);
    q.open();
    if (q.isEmpty()) return {};
    return q.field(0).asString();
}

int EmpresaAtual()
{
    Query q(connection());
    q.setSql({QStringLiteral("select ZELTA.PKG_ZELTA.Get_Empresa EMPRESA from dual")});
    q.open();
    return q.isEmpty() ? 0 : q.fieldByName(QStringLiteral("EMPRESA")).asInteger();
}

QDateTime GetDataHoraServidor()
{
    Query q(connection());
    q.setSql({QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL")});
    q.open();
    const QDateTime value = q.fieldByName(QStringLiteral("Data")).asDateTime();
    q.close();
    return value;
}

void LimpaClausulaIn(int Chave)
{
    Query q(connection());
    q.setSql({QStringLiteral("DELETE ZELTA.CLAUSULA_IN WHERE CHAVE = :Chave")});
    q.setParam(QStringLiteral("Chave"), Chave, ParamType::Integer);
    q.execSql();
}

void InsereClausulaIn(int Chave, const QVariant &Dados)
{
    const Staging staging = stagingFor(Dados);
    if (staging.type == ParamType::Unknown) throw DbError(QStringLiteral("Tipo de dado inválido!"));
    Query q(connection());
    q.setSql({QStringLiteral("INSERT INTO ZELTA.CLAUSULA_IN ( CHAVE , "), staging.columnLine,
              QStringLiteral("VALUES ( :CHAVE , :DADOS )")});
    q.setParam(QStringLiteral("CHAVE"), Chave, ParamType::Integer);
    QVariant value = Dados;
    if (Dados.typeId() == QMetaType::QByteArray) value = QString::fromLocal8Bit(Dados.toByteArray());
    if (Dados.typeId() == QMetaType::QDate) value = Dados.toDate().startOfDay();
    q.setParam(QStringLiteral("DADOS"), value, staging.type);
    q.execSql();
}
