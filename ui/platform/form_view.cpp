#include "ui/platform/form_view.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "ui/platform/data_exchange.h"
#include "ui/platform/form_mnemonics.h"
#include "ui/platform/swatch_check_box.h"

namespace glyphoria {

namespace {

QWidget* MakeWidget(const ControlSpec& spec, QWidget* parent) {
    const QString text = QString::fromUtf8(spec.text);
    switch (spec.kind) {
        case ControlKind::PushButton:
        case ControlKind::DefPushButton: {
            auto* button = new QPushButton(text, parent);
            button->setAutoDefault(spec.kind == ControlKind::DefPushButton);
            button->setDefault(spec.kind == ControlKind::DefPushButton);
            return button;
        }
        case ControlKind::RadioButton: {
            auto* radio = new QRadioButton(text, parent);
            // Radio buttons are never tab stops, also not after a click.
            radio->setFocusPolicy(Qt::NoFocus);
            return radio;
        }
        case ControlKind::CheckBox:
            return new CSwatchCheckBox(text, parent);
        case ControlKind::Edit:
            return new QLineEdit(text, parent);
        case ControlKind::MultiEdit: {
            auto* edit = new QPlainTextEdit(text, parent);
            edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            edit->setTabChangesFocus(true);
            return edit;
        }
        case ControlKind::Static:
        case ControlKind::Icon:
            break;
    }
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Room between a push button's frame and its label, in pixels on each side.
constexpr int kLabelMargin = 5;

// The Song face's letters are wide: a label such as "Save Ascii" fills its button at the
// template's size. Such a label is drawn with its letters slightly closer, just enough to fit
// `room` pixels; the control keeps its size.
void FitLabel(QAbstractButton* button, double room) {
    QFont font = button->font();
    const double needed = QFontMetricsF(font).horizontalAdvance(LabelText(button->text()));
    if (needed <= room || room <= 0) return;
    font.setLetterSpacing(QFont::PercentageSpacing, std::floor(100.0 * room / needed));
    button->setFont(font);
}

// A push button's label keeps a margin inside the frame; a radio button's text fits beside its
// circle.
void KeepLabelWhole(QAbstractButton* button) {
    const QStyle* style = button->style();
    if (qobject_cast<QPushButton*>(button)) {
        const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        FitLabel(button, button->width() - 2 * (frame + kLabelMargin));
    } else if (qobject_cast<QRadioButton*>(button)) {
        FitLabel(button,
                 button->width() -
                     style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button) -
                     style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button));
    }
}

}  // namespace

QString LabelText(const QString& text) {
    QString shown = text;
    shown.replace("&&", QChar(0xE000)).remove('&').replace(QChar(0xE000), "&");
    return shown;
}

CFormView::CFormView(const DialogTemplate& dialog, QWidget* parent)
    : QWidget(parent), m_units(FormFont()) {
    setFont(FormFont());
    auto* radios = new QButtonGroup(this);
    std::vector<QAbstractButton*> buttons;
    for (const ControlSpec& spec : dialog.controls) {
        QWidget* control = CreateControl(spec);
        if (spec.kind == ControlKind::RadioButton)
            radios->addButton(static_cast<QAbstractButton*>(control));
        if (auto* button = qobject_cast<QAbstractButton*>(control)) buttons.push_back(button);
    }
    new CFormMnemonics(this, std::move(buttons));
    setFixedSize(m_units.ToPixels(dialog.width, dialog.height));
}

QWidget* CFormView::CreateControl(const ControlSpec& spec) {
    QWidget* control = MakeWidget(spec, this);
    control->setGeometry(m_units.ToPixels(spec.x, spec.y, spec.width, spec.height));
    if (auto* button = qobject_cast<QAbstractButton*>(control)) KeepLabelWhole(button);
    // A static text has no frame: one a little wider than its box (such as "dx:") runs on to its
    // natural width rather than losing its last letter.
    if (auto* label = qobject_cast<QLabel*>(control))
        label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
    if (spec.id != 0) {
        control->setObjectName(QString::number(spec.id));
        m_controls[spec.id] = control;
    }
    m_allControls.push_back(control);
    return control;
}

QWidget* CFormView::GetDlgItem(int id) const {
    const auto found = m_controls.find(id);
    return found == m_controls.end() ? nullptr : found->second;
}

void CFormView::EnableWindow(int id, bool enable) {
    if (QWidget* control = GetDlgItem(id)) control->setEnabled(enable);
}

void CFormView::CheckRadioButton(int first, int last, int checked) {
    for (int id = first; id <= last; ++id)
        if (auto* radio = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            radio->setChecked(id == checked);
}

bool CFormView::UpdateData(bool saveAndValidate) {
    CDataExchange dx(*this, saveAndValidate);
    DoDataExchange(dx);
    ApplyControlColors();  // controls bound by the exchange may now have a colour of their own
    return !dx.Failed();
}

void CFormView::DoDataExchange(CDataExchange&) {}

std::optional<QBrush> CFormView::OnCtlColor(QWidget*) {
    return std::nullopt;
}

void CFormView::OnDraw(QPainter&) {}

void CFormView::MapCommand(int id, const std::function<void()>& handler) {
    if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
        QObject::connect(button, &QAbstractButton::clicked, this, [handler] { handler(); });
}

void CFormView::ApplyControlColors() {
    for (QWidget* control : m_allControls) {
        if (m_coloredControls.contains(control)) continue;
        const std::optional<QBrush> brush = OnCtlColor(control);
        if (!brush) continue;
        m_coloredControls.insert(control);
        QPalette palette = control->palette();
        palette.setBrush(QPalette::Window, *brush);
        palette.setBrush(QPalette::Button, *brush);
        control->setPalette(palette);
        control->setAutoFillBackground(true);
    }
}

void CFormView::RefreshControlColors() {
    m_coloredControls.clear();
    ApplyControlColors();
    for (QWidget* control : m_coloredControls) control->update();
}

bool CFormView::event(QEvent* e) {
    // Polish comes before the first show, once the derived view is complete.
    if (e->type() == QEvent::Polish) ApplyControlColors();
    return QWidget::event(e);
}

void CFormView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    OnDraw(painter);
}

}  // namespace glyphoria
