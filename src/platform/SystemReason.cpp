/*
 * Puts Portuguese wording on system errors by two routes over one table, ourWords().
 * systemReason() looks an errno value up; portugueseReason() has only a finished text, so it asks
 * the C library how it words each listed error and swaps that wording for ours.
 */
#include "platform/SystemReason.h"

#include <QList>
#include <QPair>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <locale.h>

namespace platform {

namespace {
const QList<QPair<int, QString>> &ourWords()
{
    static const QList<QPair<int, QString>> words = {
        {ENOSPC, QStringLiteral("Não há espaço no disco")},
        {EDQUOT, QStringLiteral("A cota de disco do usuário acabou")},
        {EFBIG, QStringLiteral("O arquivo passou do tamanho máximo permitido")},
        {ENOENT, QStringLiteral("O arquivo ou a pasta não existe")},
        {EACCES, QStringLiteral("Permissão negada")},
        {EPERM, QStringLiteral("Operação não permitida")},
        {EROFS, QStringLiteral("O sistema de arquivos é somente leitura")},
        {EISDIR, QStringLiteral("É uma pasta")},
        {ENOTDIR, QStringLiteral("Uma parte do caminho não é uma pasta")},
        {ENAMETOOLONG, QStringLiteral("O nome do arquivo é longo demais")},
        {EEXIST, QStringLiteral("O arquivo já existe")},
        {EIO, QStringLiteral("Erro de entrada e saída no disco")},
        {EMFILE, QStringLiteral("Arquivos abertos demais")},
        {ENXIO, QStringLiteral("O dispositivo não existe")},
    };
    return words;
}

// The C library's own text for `errorNumber`, in the locale it was written in.
QString libraryText(int errorNumber, locale_t locale)
{
    // A null locale means the process's current one, through strerror().
    return QString::fromLocal8Bit(locale ? strerror_l(errorNumber, locale) : std::strerror(errorNumber));
}
}  // namespace

QString systemReason(int errorNumber)
{
    for (const auto &[number, words] : ourWords())
        if (number == errorNumber) return words;
    return libraryText(errorNumber, nullptr);
}

QString portugueseReason(const QString &reason)
{
    // The texts Qt hands on are the C library's, in the process's locale or in English.
    static const locale_t english = newlocale(LC_ALL_MASK, "C", nullptr);
    QString text = reason;
    for (const auto &[number, words] : ourWords()) {
        // Each error is tried in English and in the process's language, since the text may be in
        // either. "x.pdf: No space left on device" becomes "x.pdf: Não há espaço no disco": only
        // the matched words change, and the search goes on through the rest of the table.
        for (const QString &theirs : {libraryText(number, english), libraryText(number, nullptr)})
            if (!theirs.isEmpty() && text.contains(theirs)) text.replace(theirs, words);
    }
    return text;
}

}  // namespace platform
