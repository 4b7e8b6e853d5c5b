#include "session/DatabaseRoutines.h"

#include "platform/db/Query.h"
#include "platform/db/WallClock.h"
#include "session/U_Global_Library.h"

#include <QRegularExpression>

using namespace platform::db;

namespace {
Connection *connection()
{
    if (!Global_Library) throw platform::Error(QStringLiteral("O módulo de sessão não foi criado."));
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

// The value as it is bound: 8-bit text read in the local code page, a date as that day at 00:00.
QVariant stagedValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::QByteArray) return QString::fromLocal8Bit(value.toByteArray());
    if (value.typeId() == QMetaType::QDate) return platform::db::wallClock(value.toDate());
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
        throw platform::Error(QStringLiteral("Nome de tabela ou campo inválido: \"%1\".").arg(name));
}
}  // namespace

namespace {
quint32 littleEndian32(const QByteArray &bytes, int at)
{
    return quint32(uchar(bytes[at])) | quint32(uchar(bytes[at + 1])) << 8 | quint32(uchar(bytes[at + 2])) << 16 |
           quint32(uchar(bytes[at + 3])) << 24;
}

// True when the bytes hold the whole bitmap their header describes. The bitmap reader paints what a
// cut file holds and leaves the rest blank, which would print as half a logo.
bool isWholeBitmap(const QByteArray &bytes)
{
    if (bytes.size() < 26 || !bytes.startsWith("BM")) return false;
    const qint64 dataOffset = littleEndian32(bytes, 10);
    const quint32 headerSize = littleEndian32(bytes, 14);
    qint64 width = 0, height = 0, bits = 0, compression = 0, imageSize = 0;
    if (headerSize == 12) {  // the oldest header: 16-bit sizes
        width = quint16(littleEndian32(bytes, 18));
        height = quint16(littleEndian32(bytes, 20) & 0xffff);
        bits = quint16(littleEndian32(bytes, 22) >> 16);
    } else {
        if (headerSize < 40 || bytes.size() < 54) return false;
        width = qint32(littleEndian32(bytes, 18));
        height = qAbs(qint64(qint32(littleEndian32(bytes, 22))));  // negative: rows from the top
        bits = littleEndian32(bytes, 26) >> 16;
        compression = littleEndian32(bytes, 30);
        imageSize = littleEndian32(bytes, 34);
    }
    if (width <= 0 || height <= 0 || bits <= 0) return false;
    // Uncompressed rows are padded to 4 bytes; compressed data says its own size.
    const bool uncompressed = compression == 0 || compression == 3 || compression == 6;
    const qint64 pixelBytes = uncompressed ? (width * bits + 31) / 32 * 4 * height : imageSize;
    if (!uncompressed && pixelBytes == 0) return littleEndian32(bytes, 2) <= quint32(bytes.size());
    return dataOffset + pixelBytes <= bytes.size();
}
}  // namespace

// The company's logo, or a null image when there is none, it is not a whole bitmap, or it cannot be
// read: the report then goes on without one.
QImage GetLogotipoEmpresa()
{
    try {
        Query q(connection());
        q.setSql({QStringLiteral("SELECT LOGOTIPO FROM ZELTA_FIS.EMPRESA"),
                  QStringLiteral(" WHERE CODIGO_EMPRESA = ZELTA.PKG_ZELTA.GET_EMPRESA")});
        q.open();
        if (q.isEmpty() || q.fieldByName(QStringLiteral("LOGOTIPO")).isNull()) return {};
        const QByteArray bytes = q.fieldByName(QStringLiteral("LOGOTIPO")).asBytes();
        if (!isWholeBitmap(bytes)) return {};
        return QImage::fromData(bytes, "BMP");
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
    if (staging.type == ParamType::Unknown) throw platform::Error(QStringLiteral("Tipo de dado inválido!"));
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
        if (stagings.last().type == ParamType::Unknown) throw platform::Error(QStringLiteral("Tipo de dado inválido!"));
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
