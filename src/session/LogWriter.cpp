/*
 * Appends messages to text files, one per name and day, in a folder beside the running program's
 * executable. Each call works out the path again, builds the whole text first, then opens, writes,
 * flushes and closes the file, so nothing stays open between calls.
 */
#include "session/LogWriter.h"

#include "platform/EightBitText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <stdexcept>

namespace {
// The first character of a locale format that is not part of a field: its separator.
QChar separatorOf(const QString &format, QChar fallback)
{
    for (const QChar c : format)
        if (!c.isLetter() && !c.isSpace()) return c;
    return fallback;
}
}  // namespace

QString hostExecutableFolder()
{
    // This link points at the running process's executable, so a library gets its host's folder,
    // not its own. If the link cannot be read, the current directory stands in.
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    return exe.symLinkTarget().isEmpty() ? QDir::currentPath() + QLatin1Char('/')
                                         : QFileInfo(exe.symLinkTarget()).absolutePath() + QLatin1Char('/');
}

void writeDayLog(const QString &msg, const QString &name, const QDateTime &now)
{
    const QString folder = hostExecutableFolder() + QStringLiteral("LogPDV/");
    const QString fileName = (name.isEmpty() ? QStringLiteral("Notificacoes_") : name) +
                             now.toString(QStringLiteral("yyMMdd")) + QStringLiteral(".txt");
    if (!QDir().mkpath(folder)) return;

    QString text;
    // INICIO is tested first, so a message holding both words gets a single line end.
    if (msg.contains(QLatin1String("INICIO"))) {
        text = msg + QStringLiteral("\r\n");
    } else if (msg.contains(QLatin1String("FIM"))) {
        text = msg + QStringLiteral("\r\n\r\n");
    } else {
        const QLocale locale;
        // Only the separators follow the locale; the field order is fixed. With M/d/yy and
        // h:mm:ss, 5 March 2024 at 14:07:09 gives 05/03/2024 14:07:09.
        const QChar dateSep = separatorOf(locale.dateFormat(QLocale::ShortFormat), QLatin1Char('/'));
        const QChar timeSep = separatorOf(locale.timeFormat(QLocale::LongFormat), QLatin1Char(':'));
        const QString stamp = now.toString(QStringLiteral("dd%1MM%1yyyy hh%2mm%2ss").arg(dateSep, timeSep));
        text = stamp + QStringLiteral(" - ") + msg + QStringLiteral("\r\n");
    }

    QFile file(folder + fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw std::runtime_error(QStringLiteral("Erro de E/S ao abrir o log %1: %2")
                                     .arg(file.fileName(), file.errorString()).toStdString());
    const QByteArray bytes = platform::toEightBit(text);
    // The flush brings out errors that buffering would otherwise hide until the close.
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw std::runtime_error(QStringLiteral("Erro de E/S ao gravar o log %1: %2")
                                     .arg(file.fileName(), file.errorString()).toStdString());
    file.close();
}
