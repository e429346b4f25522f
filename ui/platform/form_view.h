// A form view: a fixed-size widget whose controls are placed from a dialog template in dialog
// units, looked up by id, and moved to and from members by data exchange.
#pragma once

#include <QBrush>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "res/ui/form_template.h"
#include "ui/platform/dialog_units.h"

class QAbstractButton;

namespace glyphoria {

class CDataExchange;

// A control's text as it shows: without the "&" that marks a mnemonic ("&&" shows one "&").
QString LabelText(const QString& text);

class CFormView : public QWidget {
  public:
    explicit CFormView(const DialogTemplate& dialog, QWidget* parent = nullptr);

    QWidget* GetDlgItem(int id) const;
    void EnableWindow(int id, bool enable);
    // Checks `checked` and clears the other radio buttons with ids first..last.
    void CheckRadioButton(int first, int last, int checked);

    // true: controls into members, stopping at the first refused value (its message has been
    // shown and the focus put on its box). false: members into controls.
    bool UpdateData(bool saveAndValidate = true);

  protected:
    virtual void DoDataExchange(CDataExchange& dx);
    // The brush that paints a control's background, or nothing for the default look. Asked once
    // per control, before the first show and after each exchange until it gives a brush, and
    // again for every control after RefreshControlColors.
    virtual std::optional<QBrush> OnCtlColor(QWidget* control);
    // Asks every control for its brush anew (the colours it stands for changed) and repaints.
    void RefreshControlColors();
    virtual void OnDraw(QPainter& painter);

    // Runs `handler` when the button with this id is clicked.
    void MapCommand(int id, const std::function<void()>& handler);

    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

  private:
    QWidget* CreateControl(const ControlSpec& spec);
    void ApplyControlColors();

    DialogUnits m_units;
    std::map<int, QWidget*> m_controls;
    std::vector<QWidget*> m_allControls;
    std::set<QWidget*> m_coloredControls;  // each control gets its brush once
};

}  // namespace glyphoria
