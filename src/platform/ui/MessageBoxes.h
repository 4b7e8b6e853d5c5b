#pragma once
// Modal message boxes with one OK button, as the library shows its messages to the user.
#include <QString>

class QWidget;

namespace platform::ui {

// The application's error box: an error that ended an action.
void showError(QWidget *parent, const QString &message);
// A message for the user (an "information" box).
void showInformation(QWidget *parent, const QString &message);
// A warning about the user's input.
void showWarning(QWidget *parent, const QString &message);

}  // namespace platform::ui
