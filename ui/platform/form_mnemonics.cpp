#include "ui/platform/form_mnemonics.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace glyphoria {

namespace {

// The letter after a single "&" of a label, upper case; a null character when there is none.
QChar MnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] != '&') return text[i + 1].toUpper();
        ++i;  // "&&" is a literal "&"
    }
    return {};
}

}  // namespace

CFormMnemonics::CFormMnemonics(QWidget* form, std::vector<QAbstractButton*> buttons)
    : QObject(form), m_form(form), m_buttons(std::move(buttons)) {
    // The buttons' own shortcuts would compete with the menu bar's for the same keys (Qt then
    // only moves the focus); this filter decides instead.
    for (QAbstractButton* button : m_buttons) button->setShortcut(QKeySequence());
    QCoreApplication::instance()->installEventFilter(this);
}

QAbstractButton* CFormMnemonics::ButtonFor(const QKeyEvent& key) const {
    if (key.modifiers() != Qt::AltModifier || key.key() < Qt::Key_A || key.key() > Qt::Key_Z)
        return nullptr;
    const QChar letter(char16_t(key.key()));
    for (QAbstractButton* button : m_buttons)
        if (MnemonicOf(button->text()) == letter && button->isEnabled() && button->isVisible())
            return button;
    return nullptr;
}

bool CFormMnemonics::eventFilter(QObject* watched, QEvent* e) {
    const bool override = e->type() == QEvent::ShortcutOverride;
    if (!override && e->type() != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != m_form->window()) return false;
    QAbstractButton* button = ButtonFor(static_cast<QKeyEvent&>(*e));
    if (!button) return false;
    if (override) {
        e->accept();  // the key comes as a key press, not as the menu bar's shortcut
        return true;
    }
    button->setFocus(Qt::ShortcutFocusReason);
    button->click();
    return true;
}

}  // namespace glyphoria
