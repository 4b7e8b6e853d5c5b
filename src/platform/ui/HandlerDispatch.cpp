#include "platform/ui/HandlerDispatch.h"

#include "platform/db/DbTypes.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/SilentAbort.h"

#include <QWidget>

namespace platform::ui {

bool runHandler(const std::function<void()> &handler, QWidget *parent)
{
    QString message;
    try {
        handler();
        return true;
    } catch (const SilentAbort &) {
        return false;
    } catch (const platform::Error &e) {
        message = e.message();
    } catch (const std::exception &e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Erro inesperado.");
    }
    // Shown outside the catch block, so a nested handler run by the box's own event loop starts clean.
    if (message.isEmpty()) message = QStringLiteral("Erro inesperado.");
    showError(parent && parent->isVisible() ? parent : nullptr, message);
    return false;
}

}  // namespace platform::ui
