// The main window: menu, status line (message pane and the three lock-key panes), the form view
// in a scroll area, dropped files, and the activation that drives the view's change watch.
#pragma once

#include <QMainWindow>
#include <map>

class QLabel;
class QMenu;

namespace glyphoria {

class CGlyphoriaApp;
class CGlyphoriaView;

class CMainFrame : public QMainWindow {
  public:
    explicit CMainFrame(CGlyphoriaApp& app);

    CGlyphoriaView* View() const { return m_view; }
    // Shows the text in the message pane at once, repainted before returning.
    void SetMessageText(const QString& text);
    QString MessageText() const;
    void SetDocumentTitle(const QString& title);
    // The status-line pane with the art's size in characters; empty hides the text.
    void SetArtSizeText(const QString& text);
    QString ArtSizeText() const;
    // The status-line pane with the picture area's zoom; empty hides the text.
    void SetZoomText(const QString& text);
    QString ZoomText() const;
    void ShowRecentFiles(const QStringList& paths);
    QAction* Action(int id) const;
    // Enables or disables the menu and key commands that wait for a conversion or a load: open,
    // the recent files, print, the colour match, the dither, the palettes.
    void EnableConverterCommands(bool enable);
    // Sizes the frame so that the whole form, with the pictures its area shows at their zoom,
    // shows without scrolling, as far as the screen's free area allows, and centres it there.
    void ResizeParentToFit();
    // Whether this window's form is to be kept at its close: its 记住设置 item is checked (it
    // starts as the last choice made in any window, and follows this window's clicks); another
    // window's choice meanwhile does not count here.
    bool RemembersSettings() const;

  protected:
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

  private:
    void CreateMenus();
    // The palette menu and the target menu, before the menu `before`.
    QMenu* CreatePaletteMenu(QMenu* before);
    void CreateTargetMenu(QMenu* before);
    void CreateStatusLine();
    void CreateAccelerators();
    void UpdateLockPanes();
    void RunCommand(int id);
    // The view menu's commands on the picture area and the form.
    void RunViewCommand(int id);
    void ClickViewButton(int id);

    CGlyphoriaApp& m_app;
    CGlyphoriaView* m_view = nullptr;
    QLabel* m_messagePane = nullptr;
    QLabel* m_artSizePane = nullptr;
    QLabel* m_zoomPane = nullptr;
    std::array<QLabel*, 3> m_lockPanes{};
    QMenu* m_fileMenu = nullptr;
    QAction* m_recentPlaceholder = nullptr;
    std::vector<QAction*> m_recentActions;
    std::map<int, QAction*> m_actions;
};

}  // namespace glyphoria
