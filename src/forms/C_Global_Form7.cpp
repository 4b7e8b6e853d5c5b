/*
 * Builds the frame shared by the library's dialogs and routes their keyboard input. The
 * constructor creates the toolbar strip and registers the form as a filter on the application, so
 * a key press reaches eventFilter before the focused control; from there it goes to FormCtrlEnter
 * or FormKeyPress, and a true result ends its delivery. Keys that pass the filter and are ignored
 * by the control climb to keyPressEvent, which holds back Esc. The provider-flag routines use no
 * state of the window, only the data set passed in.
 */
#include "forms/C_Global_Form7.h"

#include "platform/ui/FormFont.h"
#include "platform/ui/WindowPlacement.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

using namespace platform::db;

namespace {

// The sum of the strip's fixed heights: 5 (top margin) + 30 (toolbar) + 2 (rule) = 37. Change one
// of them and this must follow.
constexpr int kStripHeight = 37;

QFrame *whitePanel(QWidget *parent, const QString &name)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::NoFrame);
    // A plain child frame does not paint its Window colour by itself; without this the white set
    // below would not show.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    return panel;
}

}  // namespace

TCF_Global_Form7::TCF_Global_Form7(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("CF_Global_Form7"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    // CustomizeWindowHint drops the default decorations, so only the hints listed here remain:
    // there is no minimize or maximize button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(615, 335);
    setFont(platform::ui::formFont());
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);

    Panel_ToolBar = whitePanel(this, QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setFixedHeight(kStripHeight);
    auto *strip = new QVBoxLayout(Panel_ToolBar);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);

    Panel_TopToolBar = whitePanel(Panel_ToolBar, QStringLiteral("Panel_TopToolBar"));
    Panel_TopToolBar->setFixedHeight(5);
    strip->addWidget(Panel_TopToolBar);

    ToolBar1 = new QToolBar(Panel_ToolBar);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(30);
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ToolBar1->setContentsMargins(0, 0, 0, 0);
    ToolBar1->setStyleSheet(QStringLiteral("QToolBar { background: white; border: none; spacing: 0px; }"));
    strip->addWidget(ToolBar1);

    Template_Separator1 = new QWidget(ToolBar1);
    Template_Separator1->setObjectName(QStringLiteral("Template_Separator1"));
    Template_Separator1->setFixedWidth(4);
    ToolBar1->addWidget(Template_Separator1);
    Panel_Separator_1 = whitePanel(ToolBar1, QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFixedWidth(1);
    ToolBar1->addWidget(Panel_Separator_1);

    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    Bevel_Panel->setFixedHeight(2);
    strip->addWidget(Bevel_Panel);

    // Key preview: the form sees every key pressed in its controls before they do.
    qApp->installEventFilter(this);
}

TCF_Global_Form7::~TCF_Global_Form7()
{
    qApp->removeEventFilter(this);
}

void TCF_Global_Form7::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The constructor puts the strip in no layout of the form, so its width has to follow the
    // form's here.
    Panel_ToolBar->setGeometry(0, 0, width(), kStripHeight);
}

void TCF_Global_Form7::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The focus frame shows from the start, not only after the first Tab: the first field has the
    // focus, and a key pressed there must be seen to change it.
    setAttribute(Qt::WA_KeyboardFocusChange);
    // A show event comes at every show; centring only at the first keeps the place the user moved
    // the window to.
    if (centred) return;
    centred = true;
    platform::ui::centreOnScreen(this);
}

bool TCF_Global_Form7::eventFilter(QObject *watched, QEvent *event)
{
    // An application filter also gets events of objects that are not widgets, such as native
    // window handles, so the type is tested before the static_cast.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto *widget = static_cast<QWidget *>(watched);
    // Only the key's first delivery, to the focused control of this form (not its propagation to
    // the parents, not a key of another window).
    if (widget != QApplication::focusWidget() || widget->window() != this) return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Any combination with Ctrl ends here, so Ctrl+Enter never moves the focus.
    if (key->modifiers() & Qt::ControlModifier) return FormCtrlEnter(widget, key->key());
    return FormKeyPress(widget, key->key());
}

bool TCF_Global_Form7::FormKeyPress(QWidget *focused, int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    if (auto *grid = qobject_cast<QTableView *>(focused)) {
        if (QAbstractItemModel *model = grid->model()) {
            const QModelIndex current = grid->currentIndex();
            const int last = model->columnCount() - 1;
            // The row stays the same while the column wraps: with 5 columns (last = 4), column 2
            // goes to 3 and column 4 to 0. With no current cell the column is -1, which gives
            // column 0 of row 0.
            const int column = current.column() >= last ? 0 : current.column() + 1;
            const int row = current.isValid() ? current.row() : 0;
            if (model->rowCount() > 0 && last >= 0) grid->setCurrentIndex(model->index(row, column));
        }
        return false;  // the grid gets the key as well
    }
    focusNextChild();  // wraps at the end of the tab order, as Tab does
    return true;
}

bool TCF_Global_Form7::FormCtrlEnter(QWidget *focused, int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    auto *memo = qobject_cast<QPlainTextEdit *>(focused);
    if (!memo || memo->isReadOnly()) return false;
    QTextCursor cursor = memo->textCursor();
    cursor.insertText(QStringLiteral("\n"));  // over the selection, as typing does
    // textCursor() returned a copy; setting it back leaves the caret after the new line with
    // nothing selected.
    memo->setTextCursor(cursor);
    memo->ensureCursorVisible();
    return true;
}

void TCF_Global_Form7::keyPressEvent(QKeyEvent *event)
{
    // Esc does not close a form of the library: only its own Sair does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Returning before the base handler is what keeps the form open, since QDialog rejects the
        // dialog on Esc.
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TCF_Global_Form7::SetFlagField(DataSet *DataSet, const QStringList &Field, ProviderFlags Flags)
{
    for (const QString &name : Field) {
        platform::db::Field field = DataSet->fieldByName(name);
        // Replaces the field's whole flag set; flags missing from the argument are lost.
        field.setProviderFlags(Flags);
        field.setRequired(false);
    }
}

void TCF_Global_Form7::SetFlagKey(DataSet *DataSet, const QStringList &Keys)
{
    // Without this return every field would take the else branch below and lose pfInWhere.
    if (Keys.isEmpty()) return;
    // The loop walks the data set's fields, not the names, so a key name that matches no field is
    // passed over without an error, unlike in SetFlagField.
    for (int i = 0; i < DataSet->fieldCount(); ++i) {
        platform::db::Field field = DataSet->field(i);
        if (Keys.contains(field.name(), Qt::CaseSensitive)) field.setProviderFlags(pfInUpdate | pfInWhere | pfInKey);
        else field.setProviderFlags(field.providerFlags() & ~ProviderFlags(pfInWhere));
    }
}
