// The main form view: the controls that set the conversion, the picture area below them, and
// the engine object. Its handlers are spread over a few files by concern:
//   glyphoria_view.cpp   members, data exchange, colour swatches, first set-up, presets
//   view_display.cpp     drawing the picture area and the three view-mode radio buttons
//   view_loading.cpp     loading a picture and watching it for changes on disk
//   view_commands.cpp    GO and the export commands
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/converter.h"
#include "res/ui/form_template.h"
#include "ui/platform/form_view.h"

class QAbstractButton;

class CGlyphoriaView : public CFormView {
  public:
    explicit CGlyphoriaView(QWidget* parent = nullptr);
    ~CGlyphoriaView() override;

    // Called after the document is created and after every successful open.
    void OnInitialUpdate();
    // The change watch, run whenever the main window becomes active.
    void OnActivateView(bool activate);
    bool OpenPicture(const std::string& path);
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

  private:
    void MapCommands();
    void SetPreset(int preset);
    // Copies the form's settings and character set into the converter.
    void ApplySettingsToConverter();
    void CopyWorkingText(bool collapseEscapes);
    // Shows the size in characters of the art of the last scaling in the status line, or
    // clears it (`shown` false) when no art belongs to the shown picture.
    void ShowArtSize(bool shown = true);
    void SaveWorkingFile(const char* fileName, const char* filter, const char* suffix);
};

extern CGlyphoriaView* g_view;  // the one view, set by its constructor
extern bool g_firstInit;        // cleared by the view's first initialisation

// Controls whose state follows the program's stage, in the order they are set.
inline constexpr std::array<int, 9> kStagedControls{
    ctl::kSaveBmp, ctl::kSaveAscii,  ctl::kGo,       ctl::kCopy,     ctl::kFtermCopy,
    ctl::kAnsi,    ctl::kShowLoaded, ctl::kShowGrid, ctl::kShowAscii};
