// The handler dispatch: what each kind of failure inside an event handler leads to, and that nothing
// escapes into the event loop. Also the busy pointer and the beep hook that handlers rely on.
#include "support/ModalDriver.h"
#include "platform/db/DbTypes.h"
#include "platform/ui/Beep.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/HandlerDispatch.h"
#include "platform/ui/SilentAbort.h"

#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

namespace {

// The counter goes up before the throw, so a test can tell a handler that ran and failed from one
// that was never called.
struct Form : QWidget {
    int runs = 0;
    void B_OKClick() { ++runs; throw platform::db::DbError(QStringLiteral("Campo 'X' não encontrado.")); }
};

}  // namespace

class tst_HandlerDispatch : public QObject {
    Q_OBJECT
private slots:
    void failures_data();
    void failures();
    void handlerBoundToASignal();
    void busyCursorReturnsOnError();
    void beepHook();
};

void tst_HandlerDispatch::failures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("box");  // text of the error box; empty: no box
    QTest::newRow("normal end") << "none" << true << "";
    QTest::newRow("silent abort") << "abort" << false << "";
    QTest::newRow("database error") << "db" << false << "ORA-01017: usuário ou senha inválidos";
    // what() returns plain bytes, UTF-8 here, so the accented text matches only if the dispatch
    // decodes it as UTF-8.
    QTest::newRow("other exception") << "std" << false << "Data inválida: 31/02/2024";
    // An exception with an empty what() must not lead to a blank box; it gets the same general
    // text as a thrown value that is no exception, such as the int in the next row.
    QTest::newRow("exception without a message") << "empty" << false << "Erro inesperado.";
    QTest::newRow("anything thrown") << "int" << false << "Erro inesperado.";
}

void tst_HandlerDispatch::failures()
{
    QFETCH(QString, kind);
    QFETCH(bool, ok);
    QFETCH(QString, box);
    testsupport::ModalDriver driver;
    QString shown, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    // An expectation is registered only for rows that name a box. In the others a box that opens
    // has no expectation to meet and has to show up in driver.unexpected().
    if (!box.isEmpty()) {
        driver.expect<QMessageBox>([&](QMessageBox *b) {
            shown = b->text();
            title = b->windowTitle();
            icon = b->icon();
            buttons = int(b->buttons().size());
            b->accept();
        });
    }
    // At most one condition matches a row's kind. "none" matches none of them, so the lambda ends
    // normally and runHandler must return true.
    const bool result = platform::ui::runHandler([&] {
        if (kind == "abort") throw platform::ui::SilentAbort();
        if (kind == "db") throw platform::db::DbError(QStringLiteral("ORA-01017: usuário ou senha inválidos"), "SELECT 1");
        if (kind == "std") throw std::runtime_error("Data inválida: 31/02/2024");
        if (kind == "empty") throw std::runtime_error("");
        if (kind == "int") throw 42;
    });
    QCOMPARE(result, ok);
    // The two checks cover opposite errors: allHandled() fails when the expected box never opened,
    // unexpected() lists those that opened without being expected.
    QVERIFY(driver.allHandled());
    QVERIFY2(driver.unexpected().isEmpty(), qPrintable(driver.unexpected().join('\n')));
    QCOMPARE(shown, box);
    if (!box.isEmpty()) {
        QCOMPARE(title, QStringLiteral("Erro"));
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(buttons, 1);
    }
}

void tst_HandlerDispatch::handlerBoundToASignal()
{
    testsupport::ModalDriver driver;
    Form form;
    // The button is a stack object with a parent, so it must be declared after the form: it is
    // then destroyed first and leaves the form's child list before the form deletes its children.
    QPushButton button(&form);
    QObject::connect(&button, &QPushButton::clicked, &form, platform::ui::handler(&form, &Form::B_OKClick));
    form.show();
    QString shown;
    driver.expectMessage(&shown);
    // click() emits the signal synchronously, so the handler has run and its box is closed when
    // the call returns; runs and shown can be read at once.
    button.click();  // the exception does not reach the event loop
    QCOMPARE(form.runs, 1);
    QCOMPARE(shown, QStringLiteral("Campo 'X' não encontrado."));
}

void tst_HandlerDispatch::busyCursorReturnsOnError()
{
    testsupport::ModalDriver driver;
    // The error thrown below opens a box, which has to be answered or runHandler() would wait on
    // it.
    driver.expectMessage();
    bool busyInside = false;
    platform::ui::runHandler([&] {
        platform::ui::BusyCursor busy;
        // overrideCursor() is null when no override is set, so the pointer is tested before its
        // shape. The result is kept in a variable and checked outside, because the lambda leaves
        // by throwing.
        busyInside = QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
        throw platform::db::DbError(QStringLiteral("falhou"));
    });
    QVERIFY(busyInside);
    // Null means that no override is left at all: unwinding the lambda destroyed busy, and each
    // cursor pushed was popped again.
    QVERIFY(!QGuiApplication::overrideCursor());
}

void tst_HandlerDispatch::beepHook()
{
    int beeps = 0;
    const auto previous = platform::ui::setBeepHook([&] { ++beeps; });
    platform::ui::beep();
    platform::ui::beep();
    // The hook refers to the local counter, so it has to be replaced before this function returns;
    // a later beep would otherwise write to a dead variable.
    platform::ui::setBeepHook(previous);
    platform::ui::beep();  // the real beep again
    // Three beeps were made, but the third came after the earlier hook was put back, so it must
    // not be counted.
    QCOMPARE(beeps, 2);
}

QTEST_MAIN(tst_HandlerDispatch)
#include "tst_handler_dispatch.moc"
