/*
 * Filters Qt's messages for the object's lifetime: one warning is dropped by its opening words,
 * the rest go to the displaced handler, kept in g_previous.
 */
#include "platform/QuietStartup.h"

#include <QString>

namespace platform {

namespace {
QtMessageHandler g_previous = nullptr;

void dropStartupNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    if (g_previous) g_previous(type, context, message);
}
}  // namespace

QuietQtStartup::QuietQtStartup() : m_previous(qInstallMessageHandler(dropStartupNotes)) { g_previous = m_previous; }

QuietQtStartup::~QuietQtStartup()
{
    // The old handler goes back first, so the filter is uninstalled before its g_previous is
    // cleared.
    qInstallMessageHandler(m_previous);
    g_previous = nullptr;
}

}  // namespace platform
