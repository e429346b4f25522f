// The mnemonics of a form's buttons ("&Fterm COPY": Alt+F), handled the way a dialog handles
// them: the form sees Alt+letter before the menu bar does. An enabled, visible button of the
// form with that letter is clicked at once (one press, one action); when no such button is
// enabled, the key goes on to the menu bar, so Alt+F opens the File menu while "Fterm COPY" is
// disabled and presses "Fterm COPY" once it is enabled.
#pragma once

#include <QObject>
#include <vector>

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace glyphoria {

class CFormMnemonics : public QObject {
  public:
    // Watches the keys of `form`'s window; `buttons` are the form's buttons with mnemonics.
    CFormMnemonics(QWidget* form, std::vector<QAbstractButton*> buttons);

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    QAbstractButton* ButtonFor(const QKeyEvent& key) const;

    QWidget* m_form;
    std::vector<QAbstractButton*> m_buttons;
};

}  // namespace glyphoria
