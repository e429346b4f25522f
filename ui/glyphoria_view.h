// The main form view: the controls that set the conversion, the picture area below them, and
// the engine object. Its handlers are spread over a few files by concern:
//   glyphoria_view.cpp   members, data exchange, colour swatches, first set-up, presets
//   view_settings.cpp    the form, the view menu's and the palette menu's choices as one
//                        ConversionSettings value
//   view_display.cpp     drawing the picture area and the three view-mode radio buttons
//   view_loading.cpp     loading a picture on a thread of its own, and watching it for changes
//   view_commands.cpp    GO and the export commands
//   view_conversion.cpp  GO's conversion on a thread of its own, and what the form does meanwhile
//   view_zoom.cpp        the picture area's zoom and side-by-side layout
//   view_preview.cpp     the live preview of the form's edits
//   view_form_menu.cpp   the view menu's form commands: columns, colours, remembered settings
//   view_targets.cpp     the target menu's board and the larger art
//   view_charset_undo.cpp  undo and redo of the character-set presets and 清空
//   view_cells.cpp       board art opened as cells, and the Ascii图 art shown from its cells
//   view_cell_editing.cpp  编辑字符图: picking, filling and painting cells, their undo
#pragma once

#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/converter.h"
#include "library/conversion_settings.h"
#include "picture/picture_loader.h"
#include "res/ui/form_template.h"
#include "ui/background_task.h"
#include "ui/cell_editing.h"
#include "ui/kept_result.h"
#include "ui/live_preview.h"
#include "ui/platform/form_view.h"
#include "ui/platform/wait_cursor.h"
#include "ui/remembered_settings.h"
#include "ui/status_throttle.h"

class QAbstractButton;
class QDockWidget;
class QMouseEvent;
class QScrollBar;

namespace glyphoria {

// An art with the scaled picture it was made from, as the picture area shows them.
struct ShownArt {
    QImage picture;
    QImage art;
};

// The form's controls whose commands reach the converter or the working files it writes (the
// clear button goes with the presets): disabled while a conversion or a load runs.
inline constexpr std::array<int, 15> kConverterControls{ctl::kGo,           ctl::kOpen,
                                                        ctl::kPresetSingle, ctl::kPresetTriangles,
                                                        ctl::kPresetBlocks, ctl::kPresetMoreBlocks,
                                                        ctl::kClearCharset, ctl::kCopy,
                                                        ctl::kFtermCopy,    ctl::kAnsi,
                                                        ctl::kSaveBmp,      ctl::kSaveAscii,
                                                        ctl::kShowLoaded,   ctl::kShowGrid,
                                                        ctl::kShowAscii};

class CArtEditorPanel;

class CGlyphoriaView : public CFormView {
  public:
    explicit CGlyphoriaView(QWidget* parent = nullptr);
    ~CGlyphoriaView() override;

    // Called after the document is created and after every successful open.
    void OnInitialUpdate();
    // The change watch, run whenever the main window becomes active.
    void OnActivateView(bool activate);
    // Reads the form, then loads the picture at `path` on a thread of its own; `loaded` follows
    // on this thread once the view has taken the picture (true) or refused it with its message
    // (false). False, with nothing done and `loaded` never called, while a conversion or another
    // load runs.
    using LoadedHandler = std::function<void(bool loaded)>;
    bool OpenPicture(const std::string& path, LoadedHandler loaded = {});
    // Prints the picture the picture area shows, fitted to the page.
    void OnFilePrint();

    void OnPresetSingle();
    void OnPresetTriangles();
    void OnPresetBlocks();
    void OnPresetMoreBlocks();
    void OnClearCharset();
    void OnShowLoaded();
    void OnShowGrid();
    void OnShowAscii();
    void OnOpen();
    void OnGo();
    void OnCopy();
    void OnFtermCopy();
    void OnAnsi();
    void OnSaveBmp();
    void OnSaveAscii();

    // True while GO's conversion runs on its thread: the converter is then that thread's alone.
    bool IsConverting() const { return m_conversion.Running(); }
    // True while a picture is being decoded on its thread, until the view has taken it; the
    // converter is not touched before then.
    bool IsLoading() const { return m_loading.Running(); }
    // Shows a progress text of the converter in the status line. Called on another thread, the
    // text is shown on this one, in the order the texts came, at most every 50 ms; the last one
    // always shows.
    void ShowConverterStatus(const char* text);

    // The picture area's zoom (1 = one screen pixel per picture pixel) and layout.
    double Zoom() const { return m_zoom; }
    void SetZoom(double factor);
    void OnZoomIn();
    void OnZoomOut();
    void OnFitWindow();
    void OnActualSize();
    bool SideBySide() const { return m_sideBySide; }
    // The form's size with room for the pictures the area shows at their zoom: the size at
    // which nothing scrolls.
    QSize WholeSize() const;
    // Side by side: the picture (scaled as for the art) and the art next to each other.
    void SetSideBySide(bool on);
    // The pictures the area shows, left to right, at 1:1.
    std::vector<QImage> ShownPictures() const;

    // Live preview: every edit of the form converts, on a worker thread, into the picture area.
    bool LivePreview() const { return m_preview != nullptr; }
    void SetLivePreview(bool on);
    // Whether the area shows a preview rather than GO's result (the preview replaces the art in
    // the Ascii图 view only), and that preview.
    bool PreviewShown() const { return PreviewInView(); }
    const PreviewResult& ShownPreview() const { return m_previewResult; }
    const CLivePreview* Preview() const { return m_preview.get(); }
    // A form value, a colour, the colour match or the dither changed.
    void OnSettingsEdited();

    // The settings of a conversion as the form's members and the view menu's choices give them:
    // the one value GO, the grid view, a load and the live preview hand to the converter.
    ConversionSettings FormSettings() const;
    // The view menu's conversion choices: 感知配色 (the perceptual colour match instead of the
    // classic one) and 抖动 (error diffusion at the command line's default strength). Each
    // keeps its menu item's check and updates the live preview.
    void SetPerceptualMatch(bool on);
    void SetDither(bool on);
    // The palette menu's choice: the named palette (NamedPalettes) the next GO converts for, and
    // the colours the colour boxes show. Checks its menu item and updates the live preview.
    void SetPalette(const std::string& name);
    const std::string& PaletteName() const { return m_paletteName; }
    // The target menu's choice: the board (a name of BoardTargets()) the art is made for, or
    // none (empty). Checks its menu item, chooses the board's palette in the palette menu and
    // updates the live preview.
    void SetBoardTarget(const std::string& name);
    const std::string& BoardName() const { return m_boardName; }
    // 更大的字符图: the command line's scale limit instead of the 800 x 600 world.
    void SetLargerArt(bool on);
    bool LargerArt() const { return m_largerArt; }
    // The largest art the present scale limit gives, in columns and rows.
    ArtSizeRequest ArtLimit() const;

    // Undo and redo of the presets and 清空 on the character set; whether there is any.
    void OnUndoCharset();
    void OnRedoCharset();
    bool CanUndoCharset() const { return !m_charsetUndo.empty(); }
    bool CanRedoCharset() const { return !m_charsetRedo.empty(); }

    // Whether the Ascii图 art is drawn from cells the window holds (an opened art file, or an
    // edited art) rather than from the converter: then GO, 原图 and 格线图 have no picture.
    bool ShowsCells() const { return m_showsCells; }
    // Makes `grid` the art: written for the chosen target, drawn, shown in the Ascii图 view.
    void ShowCells(const ArtGrid& grid);

    // 编辑字符图: the panel beside the form and the pointer's edits of the Ascii图 art's cells.
    void SetEditing(bool on);
    bool Editing() const { return m_editing; }
    CArtEditorPanel* Editor() const { return m_editorPanel; }
    // The picked cell or the dragged rectangle, in rows and columns.
    const std::optional<CellRect>& Selection() const { return m_selection; }
    // Puts the panel's character and colours over the selection: one step of the history.
    void OnFillSelection();
    // Ctrl+Z and Ctrl+Y: the art's edits while editing, the character set's presets otherwise.
    void OnUndo();
    void OnRedo();
    bool CanUndo() const;
    bool CanRedo() const;

    // The view menu's form commands.
    void OnColumns();
    void OnAllColors();
    void OnDefaultColors();
    // The form as it stands, read without messages, with the view menu's choices: a box the
    // exchange would refuse counts with its member's value, and `allRead` tells whether every box
    // was read. RestoreForm puts remembered values back into the form and the menu.
    RememberedForm CurrentForm(bool* allRead = nullptr) const;
    void RestoreForm(const RememberedForm& form);

    // Where the file dialogs start: the folder of the loaded picture, else the last one used in
    // this run, else the folder of the newest recent file (the last run's picture).
    QString DialogStartFolder() const;
    // The result of this window's last successful GO.
    const KeptResult& LastResult() const { return m_keptResult; }
    // What COPY, Fterm COPY, ANSI and the Saves hand over: the art the view shows, the preview's
    // while the Ascii图 view shows a preview, otherwise GO's.
    const KeptResult& ShownResult() const;

    CConverter m_converter;
    int m_viewMode = -1;
    std::int64_t m_fileTime = 0;
    std::string m_path;  // UTF-8
    std::array<QAbstractButton*, 16> m_colorButtons{};
    double m_xRate = 1.0;
    double m_yRate = 1.0;
    int m_dx = 0;
    int m_dy = 0;
    std::array<int, 16> m_colorEnabled = kDefaultColorChoice;
    std::string m_charsetText;  // UTF-8

  protected:
    void DoDataExchange(CDataExchange& dx) override;
    std::optional<QBrush> OnCtlColor(QWidget* control) override;
    void OnDraw(QPainter& painter) override;
    void wheelEvent(QWheelEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    void MapCommands();
    void SetTooltips();
    void WatchFormEdits();
    // Lays the picture area out for the present zoom and layout, then repaints.
    void RefreshPicture();
    QSize ShownContentSize() const;
    // The part of the picture area the window shows (its scroll bars aside), in the form's
    // pixels, and how far the pictures are scrolled within it.
    QRect AreaViewport() const;
    QPoint AreaScroll() const;
    void LayOutArea();
    void ShowZoomLevel();
    // Zooms so that the picture point under `anchor` (in the form's pixels) stays under it.
    void SetZoomAround(double factor, QPoint anchor);
    bool PreviewInView() const;
    // Whether the area shows the art from its cells.
    bool CellsInView() const;
    // Whether the shown picture is larger than the display buffer (the larger art).
    bool PictureBeyondDisplay() const;
    void DrawZoomed(QPainter& painter);
    void RequestPreview();
    void OnPreviewReady(const PreviewResult& result);
    // Drops the preview: the Ascii图 view shows GO's art again (or, without one, the view goes
    // back to the loaded picture).
    void HidePreview();
    // The preview's art size in the art-size pane, while the view shows it.
    void ShowPreviewSize();
    // The export buttons and Ascii图 as the art there is to show: GO's since the load, or a
    // preview (the exports only while it is shown).
    void UpdateArtStates();
    // Enables a staged control now, or, while a conversion or a load holds the controls, when
    // they are given back.
    void SetStagedEnabled(int id, bool enable);
    // The picture that just loaded, as the preview and the side-by-side layout take it.
    void TakeLoadedPicture();
    std::optional<PreviewRequest> QuietPreviewRequest() const;
    void SetPreset(int preset);
    void CopyWorkingText(bool collapseEscapes);
    // Shows the size in characters of the art of the last scaling in the status line, or
    // clears it (`shown` false) when no art belongs to the shown picture.
    void ShowArtSize(bool shown = true);
    // Builds the display buffer from the converter's picture for the view mode.
    void RebuildDisplay();
    // Asks for a file name and writes `bytes` there (replaced whole or not at all).
    void SaveResult(const std::string& bytes, const char* filter, const char* suffix);
    // The same, with the bytes made for the chosen path (its suffix picks the file type).
    void SaveChosen(const QString& filter, const char* suffix,
                    const std::function<std::string(const QString&)>& bytesFor);
    // Runs the converter on its thread; the form waits for it with the converter's controls
    // disabled, and OnConversionEnded follows on this thread.
    void StartConversion(const ConversionSettings& settings, const std::string& ansPath,
                         const std::string& bmpPath);
    void OnConversionEnded(bool converted);
    // Decodes the picture on its thread, with the converter's controls disabled as for GO;
    // OnLoadEnded follows on this thread and gives the picture to the converter.
    void StartLoading(const std::string& path, const PictureLimits& limits, LoadedHandler loaded);
    // Reads board art with the library's art reader and shows it; a refusal says why.
    bool OpenArtFile(const std::string& path, const LoadedHandler& loaded);
    // The cells' text, picture and page anew for the form's target.
    void RewriteCells();
    // The text for COPY, ANSI and Save Ascii; false, after saying why, when the target refuses it.
    bool TextAvailable(const KeptResult& shown);
    // The status line's bytes of the line `row` against the target's budget.
    void ShowLineBudget(std::size_t row);
    // Whether the pointer edits cells now: editing, in the Ascii图 view, no preview shown, no
    // work running. GO's art there becomes cells.
    bool CellsEditable();
    // Widens the window by the panel's width while the panel shows, and back.
    void MakeRoomForEditor(bool on);
    // The panel's characters (the form's character set) and colours (the palette).
    void UpdateEditorChoices();
    // A new art: no history, no selection.
    void ForgetCellEdits();
    // Where the art's top-left corner is in the form, and the cell (column, row) under a point.
    QPoint ArtOrigin() const;
    std::optional<QPoint> CellUnder(QPoint at) const;
    void PickCell(QPoint cell);
    void SelectCells(const CellRect& rect);
    void PaintUnder(QPoint cell);
    // Applies `edit` to the cells; when it changes them, that is one step of the history.
    bool EditCells(const std::function<bool(ArtGrid&)>& edit);
    void DrawSelection(QPainter& painter) const;
    void OnLoadEnded(const std::string& path, const LoadedHandler& loaded);
    // The form for a picture just taken: path, time, view, control states, preview.
    void ShowLoadedPicture(const std::string& path, const std::string& fit);
    // The change watch that an activation during a conversion or a load put off.
    void RunMissedChangeWatch();
    // The message of a failed conversion, or the art of a successful one with its controls.
    void ShowConversionResult(bool converted);
    // Disables the controls and commands that reach the converter or its working files, with
    // the wait cursor, while a conversion or a load runs; Release gives them back the states
    // they had.
    void HoldConverterControls();
    void ReleaseConverterControls();

    ColorMatch m_colorMatch = ColorMatch::Classic;    // the view menu's 感知配色
    DitherSetting m_dither;                           // the view menu's 抖动
    std::string m_paletteName = kDefaultPaletteName;  // the palette menu's choice
    std::string m_boardName;                          // the target menu's choice; empty: none
    bool m_largerArt = false;                         // the view menu's 更大的字符图
    bool m_showsCells = false;                        // the Ascii图 art is m_keptResult.cells
    bool m_editing = false;                           // the view menu's 编辑字符图
    QDockWidget* m_editorDock = nullptr;              // owned by the main window
    CArtEditorPanel* m_editorPanel = nullptr;
    int m_editorRoom = 0;              // how far the window grew for the panel
    std::vector<ArtGrid> m_cellsUndo;  // the cells before each edit, newest last
    std::vector<ArtGrid> m_cellsRedo;
    std::optional<CellRect> m_selection;
    std::optional<std::size_t> m_budgetRow;  // the line whose bytes the status line shows
    enum class PointerEdit { None, Selecting, Painting };
    PointerEdit m_pointerEdit = PointerEdit::None;
    QPoint m_dragStart;     // the cell a selection was dragged from
    ArtGrid m_strokeStart;  // the cells before the brush's stroke
    bool m_strokePainted = false;
    // The character set's texts before each preset or 清空, newest last, and those undone.
    std::vector<std::string> m_charsetUndo;
    std::vector<std::string> m_charsetRedo;
    bool m_settingUp = false;  // the first set-up fills the form
    void ReplaceCharsetText(const std::string& text);
    void UpdateCharsetUndoCommands();
    // ANSI's copy of the shown art, in a folder of this window's own.
    std::unique_ptr<QTemporaryDir> m_ansiFolder;
    std::string m_conversionRefusal;  // why GO's last conversion failed, for a board

    // What the threads write, taken at their ends.
    KeptResult m_resultOfRun;    // by GO's conversion
    PictureResult m_loadResult;  // by the loading of a picture
    // Declared after m_converter and what the threads write, so that they are destroyed first:
    // running work ends before anything it uses goes.
    CBackgroundTask m_conversion;
    CBackgroundTask m_loading;
    std::optional<CWaitCursor> m_waitCursor;
    QPointer<QWidget> m_focusBeforeHold;
    QPointer<QWidget> m_focusDuringHold;
    std::array<bool, kConverterControls.size()> m_enabledBeforeHold{};
    bool m_displayShowsPicture = false;  // whether the display buffer holds a picture to draw
    QSize m_displayPictureSize;          // the picture's size within the display buffer
    bool m_changeWatchMissed = false;    // the window was activated during a conversion or load

    CStatusThrottle m_statusThrottle;
    KeptResult m_keptResult;  // of the last successful GO
    ShownArt m_goArt;         // GO's art since the last load, with its scaled picture
    QImage m_loadedImage;     // the loaded picture
    QImage m_largeGrid;       // the grid picture beyond the display buffer, of the larger art
    QSize m_formSize;         // the form's own size, without a grown picture area
    double m_zoom = 1.0;
    bool m_sideBySide = false;
    QScrollBar* m_areaHScroll = nullptr;  // the picture area's own scroll bars
    QScrollBar* m_areaVScroll = nullptr;

    std::shared_ptr<const PreviewSource> m_previewSource;
    PreviewResult m_previewResult;
    bool m_previewShown = false;      // a preview newer than GO's art is kept
    bool m_showFirstPreview = false;  // the first preview after turning it on chooses Ascii图
    // Last: destroyed first, so that its worker ends before anything it reports to.
    std::unique_ptr<CLivePreview> m_preview;
};

extern CGlyphoriaView* g_view;  // the one view, set by its constructor
extern bool g_firstInit;        // cleared by the view's first initialisation

// Controls whose state follows the program's stage, in the order they are set.
inline constexpr std::array<int, 9> kStagedControls{
    ctl::kSaveBmp, ctl::kSaveAscii,  ctl::kGo,       ctl::kCopy,     ctl::kFtermCopy,
    ctl::kAnsi,    ctl::kShowLoaded, ctl::kShowGrid, ctl::kShowAscii};

}  // namespace glyphoria
