#include "platform/ui/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace platform::ui {

namespace {
void show(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &message)
{
    // With no parent the box goes over the active window, so it is not lost behind a modal dialog.
    if (!parent) parent = QApplication::activeWindow();
    QMessageBox box(icon, title, message, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("platformMessageBox"));
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
}  // namespace

void showError(QWidget *parent, const QString &message)
{
    show(parent, QMessageBox::Critical, QStringLiteral("Erro"), message);
}

void showInformation(QWidget *parent, const QString &message)
{
    show(parent, QMessageBox::Information, QStringLiteral("Informação"), message);
}

void showWarning(QWidget *parent, const QString &message)
{
    show(parent, QMessageBox::Warning, QStringLiteral("Atenção"), message);
}

}  // namespace platform::ui
