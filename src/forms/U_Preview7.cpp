#include "forms/U_Preview7.h"

#include "forms/NumEdit.h"
#include "platform/report/Report.h"
#include "platform/report/ui/OutlineList.h"
#include "platform/report/ui/Viewer.h"
#include "platform/ui/FormFont.h"
#include "platform/ui/Glyphs.h"
#include "platform/Error.h"
#include "platform/ui/HandlerDispatch.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/ToolButtons.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

using platform::report::Viewer;
using platform::ui::handler;

namespace {

enum class Arrow { First, Prior, Next, Last };

// The page-navigation glyphs: a triangle, with a bar for first and last.
QIcon arrowGlyph(Arrow kind)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 128));
    const bool left = kind == Arrow::First || kind == Arrow::Prior;
    QPainterPath triangle;
    if (left) {
        triangle.moveTo(12, 3);
        triangle.lineTo(12, 13);
        triangle.lineTo(5, 8);
    } else {
        triangle.moveTo(4, 3);
        triangle.lineTo(4, 13);
        triangle.lineTo(11, 8);
    }
    triangle.closeSubpath();
    p.drawPath(triangle);
    if (kind == Arrow::First) p.drawRect(QRectF(2.5, 3, 2, 10));
    if (kind == Arrow::Last) p.drawRect(QRectF(11.5, 3, 2, 10));
    return QIcon(pixmap);
}

QToolButton *speedButton(QWidget *parent, const QString &name, const QString &hint, const QIcon &icon, QSize size)
{
    QToolButton *b = platform::ui::flatButton(parent, name, icon, hint);
    b->setFixedSize(size);
    return b;
}

// A lowered panel titled by a navy label, its controls in one row below the title.
QFrame *titledPanel(QWidget *parent, const QString &name, QLabel *&title, const QString &caption)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);  // as wide as its controls
    title = new QLabel(caption, panel);
    QPalette navy = title->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    title->setPalette(navy);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 1, 4, 2);
    layout->setSpacing(1);
    layout->addWidget(title);
    return panel;
}

}  // namespace

TCF_Preview7::TCF_Preview7(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("CF_Preview7"));
    setWindowTitle(QStringLiteral("Visualização"));
    setFont(platform::ui::formFont());  // the library's window font, as the sizes below assume
    buildWindow();
}

TCF_Preview7::~TCF_Preview7() = default;

void TCF_Preview7::buildWindow()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(55);
    ToolBar1->setStyleSheet(QStringLiteral("QToolBar#ToolBar1 { border-bottom: 1px solid palette(mid); }"));

    auto bigButton = [this](const QString &name, const QString &caption, const QString &hint, platform::ui::Glyph glyph) {
        QToolButton *b = speedButton(ToolBar1, name, hint, platform::ui::glyph(glyph), QSize(65, 50));
        b->setText(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        return b;
    };
    B_Sair = bigButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"),
                       platform::ui::Glyph::Exit);
    B_Imprime = bigButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"), QStringLiteral("Imprimir o relatório"),
                          platform::ui::Glyph::Print);
    ToolBar1->addWidget(B_Sair);
    ToolBar1->addWidget(B_Imprime);
    ToolBar1->addSeparator()->setObjectName(QStringLiteral("ToolButton7"));

    Panel2 = titledPanel(ToolBar1, QStringLiteral("Panel2"), Label1, QStringLiteral("Paginação"));
    const QSize small(25, 25);
    SpeedButton3 = speedButton(Panel2, QStringLiteral("SpeedButton3"), QStringLiteral("Primeira página"), arrowGlyph(Arrow::First), small);
    SpeedButton4 = speedButton(Panel2, QStringLiteral("SpeedButton4"), QStringLiteral("Página anterior"), arrowGlyph(Arrow::Prior), small);
    NumEdit1 = new TNumEdit(Panel2);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    NumEdit1->setAlignment(Qt::AlignHCenter);
    QFont bold = NumEdit1->font();
    bold.setBold(true);
    bold.setPixelSize(13);
    NumEdit1->setFont(bold);
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    // 34 px as designed, or wider when this font needs more for a four-digit page number.
    const int fourDigits = QFontMetrics(bold).horizontalAdvance(QStringLiteral("9999")) + 12;
    NumEdit1->setFixedSize(std::max(34, fourDigits), 24);
    NumEdit1->setValue(1);
    SpeedButton5 = speedButton(Panel2, QStringLiteral("SpeedButton5"), QStringLiteral("Próxima página"), arrowGlyph(Arrow::Next), small);
    SpeedButton6 = speedButton(Panel2, QStringLiteral("SpeedButton6"), QStringLiteral("Última página"), arrowGlyph(Arrow::Last), small);
    auto *pagingRow = new QHBoxLayout;
    pagingRow->setSpacing(1);
    for (QWidget *w : {static_cast<QWidget *>(SpeedButton3), static_cast<QWidget *>(SpeedButton4),
                       static_cast<QWidget *>(NumEdit1), static_cast<QWidget *>(SpeedButton5),
                       static_cast<QWidget *>(SpeedButton6)})
        pagingRow->addWidget(w);
    static_cast<QVBoxLayout *>(Panel2->layout())->addLayout(pagingRow);
    ToolBar1->addWidget(Panel2);

    Panel3 = titledPanel(ToolBar1, QStringLiteral("Panel3"), Label2, QStringLiteral("Zoom"));
    AdrockComboBox1 = new QComboBox(Panel3);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setEditable(false);
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    AdrockComboBox1->addItems({QStringLiteral("Largura da Página"), QStringLiteral("Página Inteira"),
                               QStringLiteral("Tamanho Normal"), QStringLiteral("10%"), QStringLiteral("25%"),
                               QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"), QStringLiteral("150%")});
    // 124 px as designed, or wider when this style's arrow leaves too little room for the longest item.
    AdrockComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    AdrockComboBox1->setFixedWidth(std::max(124, AdrockComboBox1->sizeHint().width()));
    Panel3->layout()->addWidget(AdrockComboBox1);
    ToolBar1->addWidget(Panel3);
    ToolBar1->addSeparator()->setObjectName(QStringLiteral("ToolButton8"));
    B_Localiza = bigButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localiza"),
                           QStringLiteral("Localizar um texto em todas as páginas (Ctrl+F)"), platform::ui::Glyph::Search);
    B_Indice = bigButton(QStringLiteral("B_Indice"), QStringLiteral("Í&ndice"),
                         QStringLiteral("Mostrar ou ocultar o índice do relatório (Ctrl+T)"), platform::ui::Glyph::Outline);
    B_Indice->setCheckable(true);
    ToolBar1->addWidget(B_Localiza);
    ToolBar1->addWidget(B_Indice);

    ppViewer1 = new Viewer(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    ppViewer1->setZoomPercentage(100);
    ppViewer1->setZoomSetting(Viewer::ZoomSetting::PageWidth);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(15);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    QFont statusFont = L_Status->font();
    statusFont.setBold(true);
    L_Status->setFont(statusFont);
    auto *statusLayout = new QHBoxLayout(Panel1);
    statusLayout->setContentsMargins(4, 0, 4, 0);
    statusLayout->addWidget(L_Status);

    Panel4 = new QFrame(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Label3 = new QLabel(QStringLiteral("Locali&zar:"), Panel4);
    Label3->setObjectName(QStringLiteral("Label3"));
    edtLocaliza = new QLineEdit(Panel4);
    edtLocaliza->setObjectName(QStringLiteral("edtLocaliza"));
    edtLocaliza->setPlaceholderText(QStringLiteral("lote, O.P., produto... (maiúsculas e acentos não importam)"));
    edtLocaliza->setToolTip(QStringLiteral("Enter: próxima ocorrência; Shift+Enter: anterior; Esc: fechar a busca"));
    edtLocaliza->setMinimumWidth(320);
    Label3->setBuddy(edtLocaliza);
    auto textButton = [this](const QString &name, const QString &caption, const QString &hint) {
        auto *b = new QToolButton(Panel4);
        b->setObjectName(name);
        b->setText(caption);
        b->setToolTip(hint);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    B_LocalizaAnterior = textButton(QStringLiteral("B_LocalizaAnterior"), QStringLiteral("Anterior"),
                                    QStringLiteral("Ocorrência anterior (Shift+F3)"));
    B_LocalizaProxima = textButton(QStringLiteral("B_LocalizaProxima"), QStringLiteral("Próxima"),
                                   QStringLiteral("Próxima ocorrência (F3)"));
    B_FechaLocaliza = textButton(QStringLiteral("B_FechaLocaliza"), QStringLiteral("Fechar"), QStringLiteral("Fechar a busca (Esc)"));
    auto *findRow = new QHBoxLayout(Panel4);
    findRow->setContentsMargins(4, 2, 4, 2);
    findRow->setSpacing(4);
    findRow->addWidget(Label3);
    findRow->addWidget(edtLocaliza);
    findRow->addWidget(B_LocalizaAnterior);
    findRow->addWidget(B_LocalizaProxima);
    findRow->addWidget(B_FechaLocaliza);
    findRow->addStretch(1);
    Panel4->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(ppViewer1, 1);
    layout->addWidget(Panel4);
    layout->addWidget(Panel1);

    // The page field comes first in tab order; the zoom list next; the buttons take no focus.
    setTabOrder(NumEdit1, AdrockComboBox1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto item = [this](const QString &name, const QString &caption, const QKeySequence &shortcut, void (TCF_Preview7::*slot)()) {
        auto *action = PopupMenu1->addAction(caption);
        action->setObjectName(name);
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);  // the shortcuts work anywhere in the window
        connect(action, &QAction::triggered, this, handler(this, slot));
    };
    item(QStringLiteral("Imprime1"), QStringLiteral("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P), &TCF_Preview7::Imprime1Click);
    PopupMenu1->addSeparator();
    item(QStringLiteral("Irparapgina1"), QStringLiteral("Ir para página ..."), QKeySequence(Qt::CTRL | Qt::Key_G),
         &TCF_Preview7::Irparapgina1Click);
    item(QStringLiteral("Zoom1"), QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z), &TCF_Preview7::Zoom1Click);
    PopupMenu1->addSeparator();
    item(QStringLiteral("Localizar1"), QStringLiteral("Localizar ..."), QKeySequence(Qt::CTRL | Qt::Key_F),
         &TCF_Preview7::B_LocalizaClick);
    item(QStringLiteral("Proximaocorrencia1"), QStringLiteral("Próxima ocorrência"), QKeySequence(Qt::Key_F3),
         &TCF_Preview7::B_LocalizaProximaClick);
    item(QStringLiteral("Ocorrenciaanterior1"), QStringLiteral("Ocorrência anterior"), QKeySequence(Qt::SHIFT | Qt::Key_F3),
         &TCF_Preview7::B_LocalizaAnteriorClick);
    item(QStringLiteral("Indice1"), QStringLiteral("Índice"), QKeySequence(Qt::CTRL | Qt::Key_T), &TCF_Preview7::B_IndiceClick);
    PopupMenu1->addSeparator();
    item(QStringLiteral("Abrirarquivo1"), QStringLiteral("Abrir arquivo do relatório ..."), QKeySequence(Qt::CTRL | Qt::Key_O),
         &TCF_Preview7::Abrirarquivo1Click);
    PopupMenu1->addSeparator();
    item(QStringLiteral("Sair1"), QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape), &TCF_Preview7::Sair1Click);
    // The menu's shortcuts come before the page field's own editing keys (Ctrl+Z is Zoom here), and
    // the field offers the window's menu, not the edit menu whose Ctrl+Z would be Undo.
    NumEdit1->installEventFilter(this);
    NumEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(NumEdit1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(NumEdit1->mapToGlobal(at)); });
    // The page and scroll keys work wherever the focus is in the viewer (the page, the thumbnails).
    ppViewer1->installEventFilter(this);
    for (QWidget *part : ppViewer1->findChildren<QWidget *>()) part->installEventFilter(this);

    // The search field keeps Enter and Esc for itself; F3 and the window's other shortcuts still fire.
    edtLocaliza->installEventFilter(this);
    connect(B_Localiza, &QToolButton::clicked, this, handler(this, &TCF_Preview7::B_LocalizaClick));
    connect(B_Indice, &QToolButton::clicked, this, handler(this, &TCF_Preview7::B_IndiceClick));
    connect(B_LocalizaProxima, &QToolButton::clicked, this, handler(this, &TCF_Preview7::B_LocalizaProximaClick));
    connect(B_LocalizaAnterior, &QToolButton::clicked, this, handler(this, &TCF_Preview7::B_LocalizaAnteriorClick));
    connect(B_FechaLocaliza, &QToolButton::clicked, this, handler(this, &TCF_Preview7::B_FechaLocalizaClick));
    connect(ppViewer1, &Viewer::outlineVisibleChanged, B_Indice, &QToolButton::setChecked);
    connect(B_Sair, &QToolButton::clicked, this, handler(this, &TCF_Preview7::B_SairClick));
    connect(B_Imprime, &QToolButton::clicked, this, handler(this, &TCF_Preview7::B_ImprimeClick));
    connect(SpeedButton3, &QToolButton::clicked, this, handler(this, &TCF_Preview7::SpeedButton3Click));
    connect(SpeedButton4, &QToolButton::clicked, this, handler(this, &TCF_Preview7::SpeedButton4Click));
    connect(SpeedButton5, &QToolButton::clicked, this, handler(this, &TCF_Preview7::SpeedButton5Click));
    connect(SpeedButton6, &QToolButton::clicked, this, handler(this, &TCF_Preview7::SpeedButton6Click));
    connect(NumEdit1, &TNumEdit::OnEnter, this, handler(this, &TCF_Preview7::NumEdit1Enter));
    connect(NumEdit1, &TNumEdit::OnExit, this, handler(this, &TCF_Preview7::NumEdit1Exit));
    connect(NumEdit1, &TNumEdit::OnKeyDown, this, [this](int &Key, Qt::KeyboardModifiers Shift) {
        platform::ui::runHandler([&] { NumEdit1KeyDown(Key, Shift); }, this);
    });
    connect(AdrockComboBox1, &QComboBox::currentIndexChanged, this, handler(this, &TCF_Preview7::AdrockComboBox1Change));
    connect(ppViewer1, &Viewer::pageChanged, this, handler(this, &TCF_Preview7::ppViewer1PageChange));
    connect(ppViewer1, &Viewer::statusChanged, this, handler(this, &TCF_Preview7::ppViewer1StatusChange));
}

namespace {

// The keys of the page field's table (NumEdit1KeyDown).
bool isPageKey(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: return true;
    default: return false;
    }
}

}  // namespace

bool TCF_Preview7::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtLocaliza && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (key->key() == Qt::Key_Escape || enter) {
            // Esc here closes the search, not the window (the report stays open).
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept();
                return true;
            }
            if (enter) platform::ui::runHandler([&] { edtLocalizaReturn(key->modifiers() & Qt::ShiftModifier); }, this);
            else platform::ui::runHandler([this] { B_FechaLocalizaClick(); }, this);
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    // The outline keeps its own keys: arrows walk its entries, Enter opens one.
    for (QObject *o = watched; o; o = o->parent())
        if (o == ppViewer1->outline()) return QDialog::eventFilter(watched, event);
    if (watched != NumEdit1 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isPageKey(key->key())) {
            // The viewer's own scrolling would go by other steps: the window's table decides.
            int code = key->key();
            platform::ui::runHandler([&] { NumEdit1KeyDown(code, key->modifiers()); }, this);
            return true;
        }
    }
    if (watched == NumEdit1 && event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(key->keyCombination());
        for (QAction *action : PopupMenu1->actions())
            if (!action->shortcut().isEmpty() && action->shortcut() == pressed) {
                event->ignore();  // not overridden: the window's shortcut fires
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

void TCF_Preview7::Execute(platform::report::Report *report)
{
    ppViewer1->setReport(report);
    showMaximizedModal();
    ppViewer1->setReport(nullptr);
}

void TCF_Preview7::ExecuteArquivo(const QString &fileName)
{
    try {
        AbreArquivo(fileName);
    } catch (const platform::Error &error) {
        // Opened from the desktop, no terminal shows the caller's message: the reason shows where the
        // window would have. Off screen nobody could answer the box, so there the caller alone reports it.
        const QString system = QGuiApplication::platformName();
        if (system != QLatin1String("offscreen") && system != QLatin1String("minimal"))
            platform::ui::showError(nullptr, error.message());
        throw;
    }
    showMaximizedModal();
}

void TCF_Preview7::showMaximizedModal()
{
    // Without a window manager to honour the maximised state, the window takes the screen itself.
    if (QScreen *screen = this->screen()) setGeometry(screen->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void TCF_Preview7::AbreArquivo(const QString &fileName)
{
    ppViewer1->openArchive(fileName);  // a corrupt or newer archive throws before anything changes
    ppViewer1->setReport(nullptr);     // the archive's pages are what the window shows and prints
    Executed = true;
    ppViewer1->firstPage();
    // The pages are no longer a run of this session: the title says which file they come from.
    setWindowTitle(QStringLiteral("Visualização - ") + QFileInfo(fileName).fileName());
}

void TCF_Preview7::Abrirarquivo1Click()
{
    const QString fileName = QFileDialog::getOpenFileName(
        this, QStringLiteral("Abrir arquivo do relatório"),
        QFileInfo(platform::report::Report::expandFileName(QStringLiteral("($MyDocuments)/ReportArchive.raf"))).absolutePath(),
        QStringLiteral("Arquivo do relatório (*.raf);;Todos os arquivos (*)"));
    if (!fileName.isEmpty()) AbreArquivo(fileName);
}

void TCF_Preview7::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    const bool fieldStillActive = focusWidget() == NumEdit1;
    FormShow();
    NumEdit1->setFocus(Qt::OtherFocusReason);
    // Shown again with the page field still its active control: the field is not entered anew, so
    // the entry handler runs once the window is up.
    if (fieldStillActive)
        QMetaObject::invokeMethod(this, handler(this, &TCF_Preview7::NumEdit1Enter), Qt::QueuedConnection);
}

void TCF_Preview7::FormShow()
{
    Executed = false;
    const QSignalBlocker quiet(AdrockComboBox1);
    AdrockComboBox1->setCurrentIndex(0);
    ppViewer1->setZoomSetting(Viewer::ZoomSetting::PageWidth);
}

void TCF_Preview7::NumEdit1Enter()
{
    if (Executed || !ppViewer1->report()) return;
    Executed = true;  // set first: the window stays responsive while the pages are made
    // The run starts from the window's event loop, not from inside the focus change: the window may
    // be entered while it is still being shown, before its modal loop runs, and closing it during
    // the run must end that loop.
    QMetaObject::invokeMethod(this, [this] {
        if (isVisible()) platform::ui::runHandler([this] { ppViewer1->generate(); }, this);
    }, Qt::QueuedConnection);
}

void TCF_Preview7::NumEdit1Exit()
{
    // The value as decimal text, read back as a page number (a huge value stands for "the last").
    const double value = std::clamp(NumEdit1->Value(), 0.0, 2e9);
    const int page = QString::number(value, 'f', 0).toInt();
    ppViewer1->gotoPage(page);
    // A page beyond the report shows its last page: the field says which.
    if (ppViewer1->absolutePageNo() > 0 && NumEdit1->Value() != ppViewer1->absolutePageNo())
        NumEdit1->setValue(ppViewer1->absolutePageNo());
}

int TCF_Preview7::verticalBottom() const
{
    // Range minus client height; when the page is shorter than the box, the top is also the bottom.
    return std::max(0, ppViewer1->verticalRange() - ppViewer1->clientHeight());
}

void TCF_Preview7::NumEdit1KeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    QScrollBar *vertical = ppViewer1->verticalBar();
    QScrollBar *horizontal = ppViewer1->horizontalBar();
    const bool onlyCtrl = (Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::ControlModifier;
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit();
        Key = 0;  // used up here: the field would refuse it with a beep
        break;
    case Qt::Key_PageUp:
        if (vertical->value() != 0) {
            vertical->setValue(vertical->value() - 10 * vertical->singleStep());
        } else if (ppViewer1->absolutePageNo() > 1) {
            ppViewer1->priorPage();
            vertical->setValue(verticalBottom());
        }
        break;
    case Qt::Key_PageDown:
        if (vertical->value() < verticalBottom()) {
            vertical->setValue(vertical->value() + 10 * vertical->singleStep());
        } else if (ppViewer1->absolutePageNo() < ppViewer1->pageCount()) {
            ppViewer1->nextPage();
            vertical->setValue(0);
        }
        break;
    case Qt::Key_End:
        if (onlyCtrl) ppViewer1->lastPage();
        else vertical->setValue(verticalBottom());
        break;
    case Qt::Key_Home:
        if (onlyCtrl) ppViewer1->firstPage();
        else vertical->setValue(0);
        break;
    case Qt::Key_Left:
        horizontal->setValue(horizontal->value() - horizontal->singleStep());
        break;
    case Qt::Key_Right:
        horizontal->setValue(horizontal->value() + horizontal->singleStep());
        break;
    case Qt::Key_Up:
        vertical->setValue(vertical->value() - vertical->singleStep());
        break;
    case Qt::Key_Down:
        vertical->setValue(vertical->value() + vertical->singleStep());
        break;
    default:
        break;
    }
}

void TCF_Preview7::ppViewer1PageChange()
{
    if (ppViewer1->absolutePageNo() <= 0) return;
    NumEdit1->setValue(ppViewer1->absolutePageNo());
    // The field stays ready to be typed over while it is the window's active control, also when the
    // page changes as the window is still being activated.
    if (focusWidget() == NumEdit1) NumEdit1->selectAll();
}

void TCF_Preview7::ppViewer1StatusChange() { L_Status->setText(ppViewer1->statusText()); }

void TCF_Preview7::SpeedButton3Click() { ppViewer1->firstPage(); }
void TCF_Preview7::SpeedButton4Click() { ppViewer1->priorPage(); }
void TCF_Preview7::SpeedButton5Click() { ppViewer1->nextPage(); }
void TCF_Preview7::SpeedButton6Click() { ppViewer1->lastPage(); }

void TCF_Preview7::AdrockComboBox1Change()
{
    const QString item = AdrockComboBox1->currentText();
    if (item == QStringLiteral("Largura da Página")) {
        ppViewer1->setZoomSetting(Viewer::ZoomSetting::PageWidth);
    } else if (item == QStringLiteral("Página Inteira")) {
        ppViewer1->setZoomSetting(Viewer::ZoomSetting::WholePage);
    } else if (item == QLatin1String("Tamanho Normal")) {
        ppViewer1->setZoomPercentage(100);
    } else if (item.endsWith(QLatin1Char('%'))) {
        ppViewer1->setZoomPercentage(item.chopped(1).toInt());
    }
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TCF_Preview7::B_ImprimeClick() { ppViewer1->print(); }
void TCF_Preview7::B_SairClick() { close(); }
void TCF_Preview7::Imprime1Click() { B_Imprime->click(); }
void TCF_Preview7::Sair1Click() { B_Sair->click(); }
void TCF_Preview7::Irparapgina1Click() { NumEdit1->setFocus(Qt::ShortcutFocusReason); }
void TCF_Preview7::Zoom1Click() { AdrockComboBox1->setFocus(Qt::ShortcutFocusReason); }

void TCF_Preview7::B_LocalizaClick()
{
    Panel4->show();
    edtLocaliza->setFocus(Qt::ShortcutFocusReason);
    edtLocaliza->selectAll();
}

void TCF_Preview7::edtLocalizaReturn(bool previous)
{
    if (edtLocaliza->text() != ppViewer1->findText()) {
        ppViewer1->find(edtLocaliza->text());
        if (previous) ppViewer1->findPrevious();
    } else if (previous) {
        ppViewer1->findPrevious();
    } else {
        ppViewer1->findNext();
    }
}

void TCF_Preview7::B_LocalizaProximaClick()
{
    // F3 before any search: the bar opens to ask what to find.
    if (ppViewer1->findText().isEmpty() && edtLocaliza->text().isEmpty()) return B_LocalizaClick();
    edtLocalizaReturn(false);
}

void TCF_Preview7::B_LocalizaAnteriorClick()
{
    if (ppViewer1->findText().isEmpty() && edtLocaliza->text().isEmpty()) return B_LocalizaClick();
    edtLocalizaReturn(true);
}

void TCF_Preview7::B_FechaLocalizaClick()
{
    Panel4->hide();
    ppViewer1->clearFind();
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TCF_Preview7::B_IndiceClick()
{
    const bool show = !ppViewer1->isOutlineVisible();
    ppViewer1->setOutlineVisible(show);
    if (show) ppViewer1->outline()->setFocus(Qt::OtherFocusReason);
    else NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TCF_Preview7::done(int result)
{
    ppViewer1->cancel();  // a run still making pages stops after the page under way
    QDialog::done(result);
}

void TCF_Preview7::contextMenuEvent(QContextMenuEvent *event) { PopupMenu1->exec(event->globalPos()); }
