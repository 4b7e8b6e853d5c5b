#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

bool loadQtTranslations()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) return false;
    // A text every catalogue of Qt's base module translates: already translated means a catalogue
    // (the host's, or ours from an earlier start) is in place.
    const QString probe = QStringLiteral("&Undo");
    if (QCoreApplication::translate("QLineEdit", "&Undo") != probe) return false;
    auto *translator = new QTranslator(app);  // lives as long as the application
    if (!translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

}  // namespace platform
