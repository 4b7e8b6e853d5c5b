// Qt's own texts at the library's start-up: Portuguese when the host loaded no catalogue of its own,
// the host's language when it did.
#include "host/LibraryLifecycle.h"
#include "platform/QtTranslations.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

namespace {

// A host's own catalogue of Qt's texts (German here).
class HostCatalogue : public QTranslator {
public:
    // The base class reports itself empty while no catalogue file is loaded; this one answers from
    // code, so it has to say that it has content.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, "QLineEdit") == 0 && qstrcmp(sourceText, "&Undo") == 0) return QStringLiteral("&Rückgängig");
        // A null string means "not translated here", which lets Qt go on to other installed
        // translators and finally to the source text.
        return {};
    }
};

QStringList menuTexts(QLineEdit &edit)
{
    // The caller owns the menu that createStandardContextMenu() returns, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    // Qt may append the shortcut after a tab, so "&Desfazer\tCtrl+Z" is cut to "&Desfazer".
    // Separators are skipped, which leaves Undo at index 0.
    for (QAction *a : menu->actions())
        if (!a->isSeparator()) texts << a->text().section(QLatin1Char('\t'), 0, 0);
    return texts;
}

}  // namespace

class tst_QtTranslations : public QObject {
    Q_OBJECT
private slots:
    // Has to stay the first slot: Qt Test runs them in order of declaration, and the next one
    // installs the library's texts for the whole process.
    void hostCatalogueIsKept()
    {
        HostCatalogue host;
        // The application doesn't take ownership of a translator, so this local one is removed
        // again before it goes out of scope.
        QCoreApplication::installTranslator(&host);
        QVERIFY(!platform::loadQtTranslations());
        QLineEdit edit;
        QCOMPARE(menuTexts(edit).value(0), QStringLiteral("&Rückgängig"));
        // The host's catalogue has no text for this one, so the English source shows that no
        // Portuguese catalogue was added beside it, which would give a mix of languages.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
        QCoreApplication::removeTranslator(&host);
    }

    void startUpSpeaksPortuguese()
    {
        host::ensureStarted();
        QLineEdit edit;
        const QStringList menu = menuTexts(edit);
        QCOMPARE(menu.value(0), QStringLiteral("&Desfazer"));
        QVERIFY2(menu.contains(QStringLiteral("C&olar")), qPrintable(menu.join(", ")));
        QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("x"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancelar"));
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Sim"));
        QFileDialog files;
        // Makes Qt build the dialog from its own widgets; a native dialog would have no
        // fileTypeLabel child to find.
        files.setOption(QFileDialog::DontUseNativeDialog);
        auto *typeLabel = files.findChild<QLabel *>(QStringLiteral("fileTypeLabel"));
        QVERIFY(typeLabel);
        // Checks only that the English text is gone, so the test doesn't depend on the exact
        // Portuguese wording.
        QVERIFY2(!typeLabel->text().contains(QStringLiteral("Files of type")), qPrintable(typeLabel->text()));
        // Started once: a second call installs nothing more.
        QVERIFY(!platform::loadQtTranslations());
        host::libExit();
    }
};

QTEST_MAIN(tst_QtTranslations)
#include "tst_qt_translations.moc"
