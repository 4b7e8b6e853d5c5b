/*
 * Turns raw fuzzer bytes into calls on the library's readers and checks what comes back. Each
 * entry converts the bytes to what its reader takes, a buffer or decoded text, and returns 0
 * whether the input was read or refused. The archive and rewriter entries catch the reader's own
 * error type; any other exception escapes and counts as a failure. Results that break a rule end
 * in an abort.
 */
#include "FuzzTargets.h"

#include "erp/ConnectionText.h"
#include "platform/db/ConnectionText.h"
#include "platform/EightBitText.h"
#include "platform/db/DbTypes.h"
#include "platform/db/ParamScanner.h"
#include "platform/db/embedded/OracleRewriter.h"
#include "platform/db/embedded/SqlTokenizer.h"
#include "platform/report/Archive.h"
#include "platform/report/ReportError.h"

#include <QBuffer>
#include <cstdlib>

namespace fuzz {

namespace {
// Copies exactly size bytes, so zero bytes inside the input are kept.
QByteArray bytesOf(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A broken invariant is a finding: abort so that the fuzzer keeps the input.
void require(bool condition)
{
    // An abort, unlike an exception, cannot be swallowed by the catch blocks of the entries, and
    // unlike assert it also works in release builds.
    if (!condition) std::abort();
}
}  // namespace

QList<Target> targets()
{
    return {{"archive", archive}, {"connection_text", connectionText}, {"rewriter", rewriter}, {"param_scanner", paramScanner}};
}

int archive(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes = bytesOf(data, size);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        const platform::report::Document doc = platform::report::readArchive(buffer, QStringLiteral("fuzz.raf"));
        for (int p = 0; p < doc.pageCount(); ++p)
            for (const platform::report::PageItem &item : doc.page(p).items)
                require(item.kind != platform::report::ItemKind::Text || item.font < doc.fonts.size());
    } catch (const platform::report::ReportError &) {
    }
    return 0;
}

int connectionText(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = bytesOf(data, size);
    // Every byte is a character in ISO-8859-1, so input that is broken as UTF-8 still gets through
    // as text.
    for (const char *encoding : {"UTF-8", "ISO-8859-1"}) {
        const QString text = platform::fromEightBit(bytes, encoding);
        const QStringList lines = platform::db::connectionTextLines(text);
        for (const char *key : {"SERVER NAME", "USER NAME", "PASSWORD", "ROLE PASSWORD", "DEFAULT COMPANY", "DRIVER"}) {
            const QString value = platform::db::connectionTextValue(lines, QLatin1String(key));
            // A value may be cut out of the text but never made up.
            require(value.isEmpty() || text.contains(value));
        }
        erp::parseConnectionText(text);
    }
    return 0;
}

int rewriter(const std::uint8_t *data, std::size_t size)
{
    using namespace platform::db::embedded;
    const QString sql = QString::fromUtf8(bytesOf(data, size));
    RewriteContext context;
    context.userName = QStringLiteral("R20DEMO");
    context.routines = {{QStringLiteral("ZELTA.PKG_ZELTA.GET_EMPRESA"), QStringLiteral("ZELTA_GET_EMPRESA")},
                        {QStringLiteral("ZELTA.SET_NLS_PARAMETERS"), QStringLiteral("ZELTA_SET_NLS")}};
    try {
        const TokenizedSql tokens = tokenizeSql(sql);
        for (const Token &token : tokens.tokens) require(token.triviaBegin <= token.begin && token.begin <= token.end);
        rewriteOracleSql(sql, context);
    } catch (const platform::db::DbError &) {
    }
    // Outside the try on purpose: it must cope with refused statements too, without throwing.
    statementForMessages(sql);
    return 0;
}

int paramScanner(const std::uint8_t *data, std::size_t size)
{
    const QString sql = QString::fromUtf8(bytesOf(data, size));
    for (const platform::db::ParamOccurrence &p : platform::db::scanParameters(sql)) {
        // The bounds are checked before at() and mid() use them. In "x=:A" the parameter has
        // offset 2 and length 2, the colon and one letter, and ends at 4, the size of the text.
        require(p.offset >= 0 && p.length >= 2 && p.offset + p.length <= sql.size());
        require(sql.at(p.offset) == QLatin1Char(':'));
        require(sql.mid(p.offset + 1, p.length - 1) == p.name);
    }
    platform::db::distinctParameterNames(sql);
    return 0;
}

}  // namespace fuzz
