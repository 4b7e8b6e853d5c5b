#pragma once
// TCF_Global_Form7: the common ancestor of the library's own windows. A fixed-size window centred on
// the screen with a white toolbar strip at the top (descendants put their buttons on ToolBar1), the
// rule that Enter moves on to the next field, and the routines that set the update flags of a data
// set's fields. Descendants place their controls on the form itself, below the 37-pixel strip.
#include "platform/db/DataSet.h"

#include <QDialog>
#include <QStringList>

class QFrame;
class QToolBar;

class TCF_Global_Form7 : public QDialog {
    Q_OBJECT
public:
    explicit TCF_Global_Form7(QWidget *owner = nullptr);
    ~TCF_Global_Form7() override;

    // Components.
    QFrame *Panel_ToolBar;      // the white strip, 37 px, across the top
    QFrame *Panel_TopToolBar;   // its 5 px top margin
    QToolBar *ToolBar1;         // 30 px; descendants add their buttons here
    QWidget *Template_Separator1;  // 4 px, first item of ToolBar1
    QFrame *Panel_Separator_1;  // 1 px white separator inside ToolBar1
    QFrame *Bevel_Panel;        // the rule under the strip

    // Enter (outside a data grid) moves the focus on like Tab and is swallowed; in a data grid it
    // selects the next column (wrapping) and the grid receives the key as well. Returns true when
    // the key was swallowed.
    bool FormKeyPress(QWidget *focused, int key);
    // Ctrl+Enter is the line-break character, not Enter: in a multi-line box it starts a new line
    // (the memos take one value per line); elsewhere it does nothing. Returns true when swallowed.
    bool FormCtrlEnter(QWidget *focused, int key);

    // Sets the provider flags of the named fields and clears their Required; a name the data set does
    // not have raises the data layer's field-not-found error (names before it are already changed).
    void SetFlagField(platform::db::DataSet *DataSet, const QStringList &Field, platform::db::ProviderFlags Flags);
    // The named fields (exact names) become the key: pfInUpdate, pfInWhere and pfInKey; every other
    // field loses pfInWhere. An empty list changes nothing.
    void SetFlagKey(platform::db::DataSet *DataSet, const QStringList &Keys);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool centred = false;
};
