#pragma once
// Qt's own texts in Brazilian Portuguese: the edit menu of a line edit, the file and print dialogs,
// the buttons of a message box. The catalogue comes from Qt's translations folder (Debian package
// qt6-translations-l10n).
namespace platform {

// Installs Qt's pt_BR catalogue into the running application, once. Nothing is installed when Qt's
// texts are already translated: a host that loaded its own catalogue keeps its language. Returns
// true when the catalogue was installed by this call.
bool loadQtTranslations();

}  // namespace platform
