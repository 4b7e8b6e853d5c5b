#pragma once
class QWidget;

namespace host {
// Creates and shows a new R20 report form owned by `owner`; modal waits until it closes.
void showR20Form(QWidget *owner, bool modal);
}
