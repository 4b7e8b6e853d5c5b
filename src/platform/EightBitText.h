#pragma once
// Text in the host process's 8-bit encoding: the connection text the host hands over and the day log
// the library writes. The encoding is the character set of the process's LC_CTYPE locale or, when the
// host never chose one (the "C" locale), of the locale its environment names (LC_ALL, LC_CTYPE, LANG);
// ASCII and unknown sets count as UTF-8, as Qt counts them.
//
// It is fixed on first use. Qt switches LC_CTYPE to UTF-8 when it creates an application object, so
// the library asks for it before it creates one of its own.
#include <QByteArray>
#include <QString>

namespace platform {

QByteArray eightBitEncodingName();  // as the C library names it: "UTF-8", "ISO-8859-1", ...

// Bytes that are not text in the encoding become U+FFFD.
QString fromEightBit(const QByteArray &bytes);
// Characters the encoding cannot hold become '?'.
QByteArray toEightBit(const QString &text);

// For tests: the same conversions in a named encoding.
QString fromEightBit(const QByteArray &bytes, const QByteArray &encoding);
QByteArray toEightBit(const QString &text, const QByteArray &encoding);

}  // namespace platform
