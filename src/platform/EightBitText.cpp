/*
 * Turns bytes in the host's 8-bit encoding into QString and back, with UTF-8 as the middle form.
 * The one-argument conversions take the encoding from eightBitEncodingName(), which settles it
 * once, and pass it to the two-argument ones. Those let Qt handle UTF-8 and its equivalents and
 * send other encodings through iconv in convert(). When iconv cannot open the encoding, both
 * directions fall back to UTF-8.
 */
#include "platform/EightBitText.h"

#include <cerrno>
#include <clocale>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

namespace platform {

namespace {

bool isUtf8(const QByteArray &encoding)
{
    const QByteArray name = encoding.toUpper();
    // ANSI_X3.4-1968 is glibc's name for the C locale's ASCII. ASCII bytes read the same in UTF-8,
    // so these need no iconv.
    return name.isEmpty() || name == "UTF-8" || name == "UTF8" || name == "ANSI_X3.4-1968" || name == "ASCII" ||
           name == "US-ASCII";
}

QByteArray currentEncoding()
{
    const char *current = std::setlocale(LC_CTYPE, nullptr);
    const QByteArray name = current ? QByteArray(current) : QByteArray("C");
    if (name != "C" && name != "POSIX") return QByteArray(nl_langinfo(CODESET));
    // The host never called setlocale(): the locale its environment names.
    locale_t environment = newlocale(LC_CTYPE_MASK, "", locale_t(nullptr));
    if (!environment) return QByteArrayLiteral("UTF-8");
    // The name is copied before freelocale(), because the pointer may belong to the locale object.
    const QByteArray codeset(nl_langinfo_l(CODESET, environment));
    freelocale(environment);
    return codeset;
}

size_t utf8SequenceLength(uchar lead)
{
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

// Converts with iconv, skipping what cannot be converted and putting `replacement` in its place.
QByteArray convert(const QByteArray &input, const char *to, const char *from, const QByteArray &replacement, bool *ok)
{
    *ok = false;
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1)) return {};
    QByteArray output(input.size() * 4 + 16, Qt::Uninitialized);
    char *in = const_cast<char *>(input.constData());
    size_t inLeft = size_t(input.size());
    char *out = output.data();
    size_t outLeft = size_t(output.size());
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &out, &outLeft) != size_t(-1)) break;
        if (errno == E2BIG) {
            // The output is full: the buffer grows and the write pointer is rebuilt from its
            // offset, as resize() may move the data. The next call goes on from where `in`
            // stopped.
            const qsizetype used = out - output.data();
            output.resize(output.size() * 2);
            out = output.data() + used;
            outLeft = size_t(output.size() - used);
            continue;
        }
        // EILSEQ or EINVAL: one byte (or character) that does not convert.
        const qsizetype used = out - output.data();
        if (outLeft < size_t(replacement.size())) {
            output.resize(output.size() * 2 + replacement.size());
            out = output.data() + used;
            outLeft = size_t(output.size() - used);
        }
        memcpy(out, replacement.constData(), size_t(replacement.size()));
        out += replacement.size();
        outLeft -= size_t(replacement.size());
        // A UTF-8 character is skipped whole: the euro sign, bytes E2 82 AC, has length 3 and
        // gives one "?" in ISO-8859-1. Skipping a single byte would leave 82 and AC to fail in
        // turn, giving three.
        const size_t skip = qstrcmp(from, "UTF-8") == 0 ? utf8SequenceLength(uchar(*in)) : 1;
        in += qMin(skip, inLeft);
        inLeft -= qMin(skip, inLeft);
    }
    // Without input, iconv writes the bytes that return a stateful encoding to its initial shift
    // state.
    iconv(cd, nullptr, nullptr, &out, &outLeft);
    iconv_close(cd);
    output.truncate(out - output.data());
    *ok = true;
    return output;
}

}  // namespace

QByteArray eightBitEncodingName()
{
    static const QByteArray name = currentEncoding();
    return name;
}

QString fromEightBit(const QByteArray &bytes, const QByteArray &encoding)
{
    if (isUtf8(encoding)) return QString::fromUtf8(bytes);
    bool ok = false;
    const QByteArray utf8 = convert(bytes, "UTF-8", encoding.constData(), QByteArrayLiteral("\xEF\xBF\xBD"), &ok);
    return ok ? QString::fromUtf8(utf8) : QString::fromUtf8(bytes);
}

QByteArray toEightBit(const QString &text, const QByteArray &encoding)
{
    if (isUtf8(encoding)) return text.toUtf8();
    bool ok = false;
    const QByteArray bytes = convert(text.toUtf8(), encoding.constData(), "UTF-8", QByteArrayLiteral("?"), &ok);
    return ok ? bytes : text.toUtf8();
}

QString fromEightBit(const QByteArray &bytes) { return fromEightBit(bytes, eightBitEncodingName()); }

QByteArray toEightBit(const QString &text) { return toEightBit(text, eightBitEncodingName()); }

}  // namespace platform
