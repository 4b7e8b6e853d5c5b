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

// The value as it is bound: 8-bit text read in the local code page, a date at the start of its day.
QVariant stagedValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::QByteArray) return QString::fromLocal8Bit(value.toByteArray());
    if (value.typeId() == QMetaType::QDate) return value.toDate().startOfDay();
    return value;
}

QStringList insertLines(const Staging &staging)
{
    return {QStringLiteral("INSERT INTO ZELTA.CLAUSULA_IN ( CHAVE , "), staging.columnLine,
            QStringLiteral("VALUES ( :CHAVE , :DADOS )")};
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
    q.setSql(insertLines(staging));
    q.setParam(QStringLiteral("CHAVE"), Chave, ParamType::Integer);
    q.setParam(QStringLiteral("DADOS"), stagedValue(Dados), staging.type);
    q.execSql();
}

void InsereClausulaInLista(int Chave, const QVariantList &Dados)
{
    QList<Staging> stagings;
    stagings.reserve(Dados.size());
    for (const QVariant &value : Dados) {
        stagings.append(stagingFor(value));
        if (stagings.last().type == ParamType::Unknown) throw DbError(QStringLiteral("Tipo de dado inválido!"));
    }
    // One batch per run of values that share the INSERT text and the bound type, in the list's order.
    for (qsizetype first = 0; first < Dados.size();) {
        const Staging &staging = stagings[first];
        qsizetype end = first + 1;
        while (end < Dados.size() && stagings[end].columnLine == staging.columnLine && stagings[end].type == staging.type)
            ++end;
        QVariantList keys, values;
        keys.reserve(end - first);
        values.reserve(end - first);
        for (qsizetype k = first; k < end; ++k) {
            keys.append(Chave);
            values.append(stagedValue(Dados[k]));
        }
        Query q(connection());
        q.setSql(insertLines(staging));
        q.setParam(QStringLiteral("CHAVE"), keys, ParamType::Integer);
        q.setParam(QStringLiteral("DADOS"), values, staging.type);
        q.execBatch();
        first = end;
    }
}
