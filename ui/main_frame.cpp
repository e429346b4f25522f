/*
 * Builds the window round the form and sends the user's choices on. A menu item or key carries
 * only a number, which RunCommand hands to the application, the form or the window itself. The map
 * m_actions, filled while the menus are built, leads from that number back to the action, for its
 * check mark and for greying it. Palettes, boards and recent files have runs of numbers, where the
 * distance from the first number is the place in the list. The recent files' actions are kept
 * apart in m_recentActions, since they are rebuilt whenever the list changes.
 */
#include "ui/main_frame.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <string_view>

#include "res/ui/menu_table.h"
#include "res/ui/ui_texts.h"
#include "ui/glyphoria_app.h"
#include "ui/glyphoria_view.h"
#include "ui/platform/lock_keys.h"
#include "ui/platform/recent_file_list.h"
#include "ui/remembered_settings.h"

namespace glyphoria {

namespace {

constexpr int kRecentDisplayLength = 30;
constexpr int kLockPollMilliseconds = 500;
// The order caps, num, scroll must match the array `on` in UpdateLockPanes, as both are read with
// the same index.
constexpr const char* kLockTexts[3] = {texts::kCapsLock, texts::kNumLock, texts::kScrollLock};

// Keeps the part before the first line break: "Open a picture\nOpen" gives "Open a picture". A
// prompt without a line break comes back whole.
QString Prompt(const char* prompt) {
    return QString::fromUtf8(prompt).section('\n', 0, 0);
}

// The palette's label in the menu; its name when it has none.
const char* PaletteLabel(const char* name) {
    // Compares the characters through string_view; == on two const char* would compare addresses.
    for (const texts::PaletteLabel& label : texts::kPaletteLabels)
        if (std::string_view(label.name) == name) return label.label;
    return name;
}

// The board's label in the menu; its name when it has none.
const char* BoardLabel(const char* name) {
    for (const texts::BoardLabel& label : texts::kBoardLabels)
        if (std::string_view(label.name) == name) return label.label;
    return name;
}

// Leaves out addresses that are not local files, so dragging only a web link gives an empty list
// and dragEnterEvent does not accept it.
QStringList LocalFiles(const QMimeData* data) {
    QStringList files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) files << url.toLocalFile();
    return files;
}

}  // namespace

// The menus are built before the form exists, so nothing in CreateMenus may reach m_view. Setting
// check marks there is harmless to this order: the actions are connected to triggered, which
// setChecked does not emit, so no command runs.
CMainFrame::CMainFrame(CGlyphoriaApp& app) : m_app(app) {
    CreateMenus();
    CreateAccelerators();
    CreateStatusLine();
    auto* scroller = new QScrollArea(this);
    scroller->setFocusPolicy(Qt::NoFocus);     // Tab goes round the form's controls only
    scroller->setFrameShape(QFrame::NoFrame);  // the whole width for the pictures
    scroller->setWidgetResizable(true);        // the form fills the window, at least its size
    m_view = new CGlyphoriaView(scroller);
    scroller->setWidget(m_view);
    setCentralWidget(scroller);
    setAcceptDrops(true);
}

void CMainFrame::CreateMenus() {
    QMenu* menu = nullptr;
    for (const MenuSpec& menuSpec : MainMenu()) {
        menu = menuBar()->addMenu(QString::fromUtf8(menuSpec.title));
        // The first menu of the table counts as the file menu, whatever its title; ShowRecentFiles
        // puts its entries there.
        if (!m_fileMenu) m_fileMenu = menu;
        for (const MenuItemSpec& item : menuSpec.items) {
            // An id of 0 marks a separator, so no command can have that number.
            if (item.id == 0) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(QString::fromUtf8(item.text));
            action->setStatusTip(Prompt(item.prompt));
            action->setEnabled(!item.greyed);
            action->setCheckable(item.checkable);
            if (item.shortcut != nullptr) action->setShortcut(QKeySequence(item.shortcut));
            const int id = item.id;
            connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
            m_actions[id] = action;
        }
    }
    // The ids looked up from here on must be in the menu table: operator[] makes a null entry for
    // one that is not, and the calls below go through the pointer.
    m_recentPlaceholder = m_actions[cmd::kFirstRecentFile];
    m_actions[cmd::kFileOpen]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    m_actions[cmd::kViewStatusBar]->setCheckable(true);
    m_actions[cmd::kViewStatusBar]->setChecked(true);
    // Ctrl++ zooms in too, where "+" is a key of its own or shares one with "=".
    m_actions[cmd::kViewZoomIn]->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)});
    m_actions[cmd::kViewRememberSettings]->setChecked(RememberSettingsChosen());
    // Both start grey; EnableConverterCommands later sets them by what the form can undo or redo.
    m_actions[cmd::kViewUndoCharset]->setEnabled(false);
    m_actions[cmd::kViewRedoCharset]->setEnabled(false);
    // `menu` is now the table's last menu. The palette menu goes in front of it and the target
    // menu in front of that, so a table of File, View, Help shows File, View, targets, palettes,
    // Help.
    CreateTargetMenu(CreatePaletteMenu(menu));
}

void CMainFrame::CreateTargetMenu(QMenu* before) {
    auto* menu = new QMenu(QString::fromUtf8(texts::kTargetMenu), this);
    menuBar()->insertMenu(before->menuAction(), menu);
    auto* group = new QActionGroup(menu);  // one target at a time
    const auto addTarget = [&](const QString& text, const QString& prompt, int id) {
        QAction* action = menu->addAction(text);
        action->setStatusTip(prompt);
        action->setCheckable(true);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        m_actions[id] = action;
        return action;
    };
    // "No target" takes the first number of the run, so board k has the number first + 1 + k.
    // RunCommand takes that 1 off again.
    addTarget(QString::fromUtf8(texts::kNoTarget), QString::fromUtf8(texts::kNoTargetPrompt),
              cmd::kFirstBoardTarget)
        ->setChecked(true);
    const std::vector<BoardTarget>& boards = BoardTargets();
    for (std::size_t k = 0; k < boards.size(); ++k) {
        const QString label = QString::fromUtf8(BoardLabel(boards[k].name));
        // Qt shows what follows the tab in the shortcut column, so the board's own name stands at
        // the right of its label.
        addTarget(label + "\t" + QString::fromUtf8(boards[k].name),
                  QString::fromUtf8(texts::kTargetPrompt).arg(label),
                  cmd::kFirstBoardTarget + 1 + static_cast<int>(k));
    }
}

QMenu* CMainFrame::CreatePaletteMenu(QMenu* before) {
    auto* menu = new QMenu(QString::fromUtf8(texts::kPaletteMenu), this);
    menuBar()->insertMenu(before->menuAction(), menu);
    auto* group = new QActionGroup(menu);  // one palette at a time
    const std::vector<NamedPalette>& palettes = NamedPalettes();
    for (std::size_t k = 0; k < palettes.size(); ++k) {
        const QString label = QString::fromUtf8(PaletteLabel(palettes[k].name));
        QAction* action = menu->addAction(label + "\t" + QString::fromUtf8(palettes[k].name));
        action->setStatusTip(QString::fromUtf8(texts::kPalettePrompt).arg(label));
        action->setCheckable(true);
        // The first palette of the list is the one ticked at start.
        action->setChecked(k == 0);
        group->addAction(action);
        const int id = cmd::kFirstPalette + static_cast<int>(k);
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        m_actions[id] = action;
    }
    return menu;
}

void CMainFrame::CreateAccelerators() {
    // Print has a key but no menu item. The editing keys have no command here, so they keep
    // their usual meaning inside the form's edit boxes.
    auto* print = new QAction(this);
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(print, &QAction::triggered, this, [this] { RunCommand(cmd::kFilePrint); });
    // A shortcut works only while its action belongs to a widget; with no menu to hold this one,
    // the window does.
    addAction(print);
    // Entered in the map like the menu items, so that EnableConverterCommands can switch the key
    // off too.
    m_actions[cmd::kFilePrint] = print;
}

void CMainFrame::CreateStatusLine() {
    m_messagePane = new QLabel(this);
    // The stretch of 1 gives this pane the width the permanent panes at the right leave over.
    statusBar()->addWidget(m_messagePane, 1);
    m_artSizePane = new QLabel(this);
    m_artSizePane->setAlignment(Qt::AlignCenter);
    m_artSizePane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Wide enough for the largest art, 114 x 42 characters.
    m_artSizePane->setMinimumWidth(m_artSizePane->fontMetrics().horizontalAdvance(
                                       QString::fromUtf8(texts::kArtSize).arg(888).arg(88)) +
                                   8);
    statusBar()->addPermanentWidget(m_artSizePane);
    m_zoomPane = new QLabel(this);
    m_zoomPane->setAlignment(Qt::AlignCenter);
    m_zoomPane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Measured with a four-digit level, so the pane keeps its width as the zoom changes between
    // shorter numbers and that one.
    m_zoomPane->setMinimumWidth(m_zoomPane->fontMetrics().horizontalAdvance(
                                    QString::fromUtf8(texts::kZoomLevel).arg("1600")) +
                                8);
    statusBar()->addPermanentWidget(m_zoomPane);
    for (int i = 0; i < 3; ++i) {
        m_lockPanes[i] = new QLabel(QString::fromUtf8(kLockTexts[i]), this);
        // Measured while the label still has its text: UpdateLockPanes blanks it when the key is
        // off, and the minimum width keeps the neighbouring panes from moving.
        m_lockPanes[i]->setMinimumWidth(m_lockPanes[i]->sizeHint().width() + 8);
        m_lockPanes[i]->setAlignment(Qt::AlignCenter);
        m_lockPanes[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        statusBar()->addPermanentWidget(m_lockPanes[i]);
    }
    // Without this first call all three panes would show their keys as on until the timer first
    // fires, half a second later.
    UpdateLockPanes();
    auto* lockTimer = new QTimer(this);
    connect(lockTimer, &QTimer::timeout, this, [this] { UpdateLockPanes(); });
    lockTimer->start(kLockPollMilliseconds);
}

void CMainFrame::UpdateLockPanes() {
    // No value means the state could not be had; all three panes are then blank, as if the keys
    // were off.
    const std::optional<LockKeys> keys = QueryLockKeys();
    const bool on[] = {keys && keys->caps, keys && keys->num, keys && keys->scroll};
    for (int i = 0; i < 3; ++i)
        m_lockPanes[i]->setText(on[i] ? QString::fromUtf8(kLockTexts[i]) : QString());
}

// Tries the runs of numbers first and the single commands after them, so a single command's number
// must lie outside every run.
void CMainFrame::RunCommand(int id) {
    if (id >= cmd::kFirstRecentFile && id < cmd::kFirstRecentFile + 4)
        return m_app.OnOpenRecentFile(id - cmd::kFirstRecentFile);
    // A number below the run wraps to a huge value in this cast, which is why the number itself is
    // compared as well as the place.
    const auto palette = static_cast<std::size_t>(id - cmd::kFirstPalette);
    if (id >= cmd::kFirstPalette && palette < NamedPalettes().size())
        return m_view->SetPalette(NamedPalettes()[palette].name);
    const auto target = static_cast<std::size_t>(id - cmd::kFirstBoardTarget);
    // The test is <= because place 0 is "no target": with 3 boards the places 0 to 3 are valid,
    // and place 3 is BoardTargets()[2].
    if (id >= cmd::kFirstBoardTarget && target <= BoardTargets().size())
        return m_view->SetBoardTarget(target == 0 ? "" : BoardTargets()[target - 1].name);
    switch (id) {
        case cmd::kFileOpen:
            return m_app.OnFileOpen();
        case cmd::kFilePrint:
            return m_view->OnFilePrint();
        case cmd::kAppExit:
            // Goes through closeEvent, so ExitInstance runs just as when the window is closed by
            // its frame.
            close();
            return;
        case cmd::kAppAbout:
            return m_app.OnAppAbout();
        case cmd::kViewStatusBar:
            statusBar()->setVisible(!statusBar()->isVisible());
            // The click has already flipped the check mark; it is set again from the bar itself,
            // so the two cannot drift apart.
            m_actions[cmd::kViewStatusBar]->setChecked(statusBar()->isVisible());
            return;
        case cmd::kViewPerceptualMatch:  // the item checks itself; the next GO uses it
            return m_view->SetPerceptualMatch(m_actions[id]->isChecked());
        case cmd::kViewDither:  // likewise
            return m_view->SetDither(m_actions[id]->isChecked());
        default:
            return RunViewCommand(id);
    }
}

void CMainFrame::RunViewCommand(int id) {
    // A function, not a value, so that the map is read only in the cases that need it; an id
    // without an action would give a null pointer here. Qt flips the check mark before it emits
    // triggered, so this is the new state.
    const auto checked = [this, id] { return m_actions[id]->isChecked(); };
    switch (id) {
        case cmd::kViewShowLoaded:
            return ClickViewButton(ctl::kShowLoaded);
        case cmd::kViewShowGrid:
            return ClickViewButton(ctl::kShowGrid);
        case cmd::kViewShowAscii:
            return ClickViewButton(ctl::kShowAscii);
        case cmd::kViewZoomIn:
            return m_view->OnZoomIn();
        case cmd::kViewZoomOut:
            return m_view->OnZoomOut();
        case cmd::kViewFitWindow:
            return m_view->OnFitWindow();
        case cmd::kViewActualSize:
            return m_view->OnActualSize();
        case cmd::kViewSideBySide:
            return m_view->SetSideBySide(checked());
        case cmd::kViewLivePreview:
            return m_view->SetLivePreview(checked());
        case cmd::kViewRememberSettings:
            return SetRememberSettingsChosen(checked());
        case cmd::kViewLargerArt:
            return m_view->SetLargerArt(checked());
        case cmd::kViewUndoCharset:
            return m_view->OnUndo();
        case cmd::kViewRedoCharset:
            return m_view->OnRedo();
        case cmd::kViewEditArt:
            return m_view->SetEditing(checked());
        case cmd::kViewColumns:
            return m_view->OnColumns();
        case cmd::kViewAllColors:
            return m_view->OnAllColors();
        case cmd::kViewDefaultColors:
            return m_view->OnDefaultColors();
        default:
            return;  // the tool bar item: there is no tool bar
    }
}

void CMainFrame::ClickViewButton(int id) {
    // As a click on the radio button: only while the button may be clicked.
    auto* button = qobject_cast<QAbstractButton*>(m_view->GetDlgItem(id));
    // The cast gives null both when the form has no such control and when the control is no
    // button.
    if (button != nullptr && button->isEnabled()) button->click();
}

void CMainFrame::SetMessageText(const QString& text) {
    m_messagePane->setText(text);
    // repaint() draws at once, without waiting for the event loop, so a message set just before
    // long work on this thread is seen while the work runs.
    m_messagePane->repaint();
}

QString CMainFrame::MessageText() const {
    return m_messagePane->text();
}

void CMainFrame::SetArtSizeText(const QString& text) {
    m_artSizePane->setText(text);
}

QString CMainFrame::ArtSizeText() const {
    return m_artSizePane->text();
}

void CMainFrame::SetZoomText(const QString& text) {
    m_zoomPane->setText(text);
}

QString CMainFrame::ZoomText() const {
    return m_zoomPane->text();
}

void CMainFrame::SetDocumentTitle(const QString& title) {
    setWindowTitle(title + " - " + QString::fromUtf8(texts::kAppTitle));
}

void CMainFrame::ShowRecentFiles(const QStringList& paths) {
    // The actions leave the menu and are deleted, then the list is cleared, since qDeleteAll
    // leaves the dead pointers in it and EnableConverterCommands walks the same list.
    for (QAction* action : m_recentActions) m_fileMenu->removeAction(action);
    qDeleteAll(m_recentActions);
    m_recentActions.clear();
    // The placeholder shows only when there are no files. Hidden, it still marks the place: each
    // entry is inserted in front of it, which keeps the order of `paths`.
    m_recentPlaceholder->setVisible(paths.isEmpty());
    for (int i = 0; i < paths.size(); ++i) {
        // "&" in a file name is shown as itself, not as the mnemonic of the next character.
        const QString name = CRecentFileList::DisplayName(paths[i], kRecentDisplayLength);
        // The digit is the mnemonic: the first file "a&b.png" becomes "&1 a&&b.png". The name is
        // filled in last, so a "%1" inside it is not taken for a place to fill.
        const QString text = QString("&%1 %2").arg(i + 1).arg(QString(name).replace("&", "&&"));
        auto* action = new QAction(text, m_fileMenu);
        action->setStatusTip(QString::fromUtf8(kRecentFilePrompt));
        // RunCommand takes four numbers as recent files, so `paths` must hold no more than four.
        const int id = cmd::kFirstRecentFile + i;
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        m_fileMenu->insertAction(m_recentPlaceholder, action);
        m_recentActions.push_back(action);
    }
}

void CMainFrame::ResizeParentToFit() {
    // The frame's smallest size with the scroll area held at the form's size plus its border is
    // the size at which the form shows whole.
    auto* scroller = static_cast<QScrollArea*>(centralWidget());
    const int border = 2 * scroller->frameWidth();
    scroller->setMinimumSize(m_view->WholeSize() + QSize(border, border));
    QSize fitted = minimumSizeHint();
    // The minimum was only needed for measuring. Taking it away lets the user make the window
    // smaller than the form, which then scrolls.
    scroller->setMinimumSize(0, 0);
    const QScreen* screen = this->screen();
    if (!screen) return resize(fitted);
    const QRect free = screen->availableGeometry();
    // The window manager's title bar and borders come on top of the frame; leave room for them.
    const int titleRoom = 2 * fontMetrics().height() + 8;
    // On a free area of 1024 x 768 with a font 16 high, titleRoom is 40 and the frame gets at most
    // 1008 x 728.
    fitted = fitted.boundedTo(free.size() - QSize(16, titleRoom));
    resize(fitted);
    // Centres the frame together with its title room: on that same area a frame of 800 x 600 goes
    // 112 to the right and 64 down from the corner.
    move(free.x() + (free.width() - fitted.width()) / 2,
         free.y() + (free.height() - fitted.height() - titleRoom) / 2);
}

void CMainFrame::EnableConverterCommands(bool enable) {
    for (int id : {cmd::kFileOpen, cmd::kFilePrint, cmd::kViewPerceptualMatch, cmd::kViewDither,
                   cmd::kViewLargerArt})
        m_actions[id]->setEnabled(enable);
    for (std::size_t k = 0; k < NamedPalettes().size(); ++k)
        m_actions[cmd::kFirstPalette + static_cast<int>(k)]->setEnabled(enable);
    // Runs to <= size because the entry for "no target" comes before the boards.
    for (std::size_t k = 0; k <= BoardTargets().size(); ++k)
        m_actions[cmd::kFirstBoardTarget + static_cast<int>(k)]->setEnabled(enable);
    // The character set's undo and redo go with the presets, which a conversion holds.
    m_actions[cmd::kViewUndoCharset]->setEnabled(enable && m_view->CanUndo());
    m_actions[cmd::kViewRedoCharset]->setEnabled(enable && m_view->CanRedo());
    // These are not in m_actions, so they need a loop of their own.
    for (QAction* recent : m_recentActions) recent->setEnabled(enable);
}

bool CMainFrame::RemembersSettings() const {
    // The menu item's check mark is itself the state asked for, so the answer follows a click at
    // once.
    return Action(cmd::kViewRememberSettings)->isChecked();
}

QAction* CMainFrame::Action(int id) const {
    // Uses find, as operator[] would add a null entry for an unknown id; the caller gets null for
    // one.
    const auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

bool CMainFrame::event(QEvent* e) {
    // Menu prompts go to the message pane; leaving the menu brings back the idle text.
    if (e->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(e)->tip();
        SetMessageText(tip.isEmpty() ? QString::fromUtf8(texts::kReady) : tip);
        // The event ends here. QMainWindow would show the tip as a temporary message of the status
        // bar, which hides the message pane.
        return true;
    }
    return QMainWindow::event(e);
}

void CMainFrame::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // This event comes both when the window gains and when it loses activation; only the gain is
    // passed on.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !isMinimized())
        m_view->OnActivateView(true);
}

void CMainFrame::closeEvent(QCloseEvent* e) {
    // Runs before the base class handles the event, while the window and its form are still there.
    m_app.ExitInstance();
    QMainWindow::closeEvent(e);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* e) {
    // Qt sends no drop to a window that did not accept the drag, so dropEvent follows only when
    // there was at least one local file.
    if (!LocalFiles(e->mimeData()).isEmpty()) e->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* e) {
    const QStringList files = LocalFiles(e->mimeData());
    e->acceptProposedAction();
    activateWindow();
    // All local files of the drop go on in one call, in the order they were dragged; two pictures
    // and a web link give a list of two.
    m_app.OpenDocumentFiles(files);
}

}  // namespace glyphoria
