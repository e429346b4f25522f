/*
 * Moves values between a form's controls and the caller's variables, in the direction fixed when
 * the CDataExchange is made. Text and number calls record their box in m_lastTextId, so a range
 * check must directly follow the exchange of the value it tests. A refused value goes through
 * Fail, whose flag makes later text, number, check box and range calls return at once.
 */
#include "ui/platform/data_exchange.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "res/ui/ui_texts.h"
#include "ui/platform/form_view.h"
#include "ui/platform/message_box.h"
#include "ui/platform/number_parsing.h"

namespace glyphoria {

namespace {

// A missing control or one of another kind reads as empty text.
QString ControlText(QWidget* control) {
    if (auto* line = qobject_cast<QLineEdit*>(control)) return line->text();
    if (auto* multi = qobject_cast<QPlainTextEdit*>(control)) return multi->toPlainText();
    return {};
}

void SetControlText(QWidget* control, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(control)) line->setText(text);
    if (auto* multi = qobject_cast<QPlainTextEdit*>(control)) multi->setPlainText(text);
}

// Reads a number of the box `id` with `parse`; refuses with `message`.
template <typename T, typename Parse>
void ExchangeNumber(CDataExchange& dx, int id, T& value, Parse parse, const char* message,
                    QString (*format)(T)) {
    if (dx.Failed()) return;
    dx.m_lastTextId = id;
    QWidget* control = dx.Control(id);
    if (!dx.m_bSaveAndValidate) {
        SetControlText(control, format(value));
        return;
    }
    const auto parsed = parse(ControlText(control).toStdString());
    if (!parsed) {
        // The caller's variable is written only after a successful parse, so refused text leaves
        // its old value.
        dx.Fail(id, QString::fromUtf8(message));
        return;
    }
    value = *parsed;
}

QString FormatReal(double value) {
    return QString::fromStdString(FormatRealNumber(value));
}
QString FormatInteger(int value) {
    return QString::number(value);
}

}  // namespace

CDataExchange::CDataExchange(CFormView& form, bool saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_form(form) {}

QWidget* CDataExchange::Control(int id) const {
    return m_form.GetDlgItem(id);
}

void CDataExchange::Fail(int id, const QString& message) {
    m_failed = true;
    AfxMessageBox(message, mb::kOk | mb::kIconExclamation);
    // The focus moves after the message box has closed, and the selected text can then be typed
    // over.
    QWidget* control = Control(id);
    if (!control) return;
    control->setFocus(Qt::OtherFocusReason);
    if (auto* line = qobject_cast<QLineEdit*>(control)) line->selectAll();
    if (auto* multi = qobject_cast<QPlainTextEdit*>(control)) multi->selectAll();
}

void DDX_Text(CDataExchange& dx, int id, double& value) {
    ExchangeNumber(dx, id, value, ParseRealNumber, texts::kEnterNumber, &FormatReal);
}

void DDX_Text(CDataExchange& dx, int id, int& value) {
    ExchangeNumber(dx, id, value, ParseInteger, texts::kEnterInteger, &FormatInteger);
}

void DDX_Text(CDataExchange& dx, int id, std::string& value) {
    if (dx.Failed()) return;
    dx.m_lastTextId = id;
    if (dx.m_bSaveAndValidate)
        value = ControlText(dx.Control(id)).toStdString();
    else
        SetControlText(dx.Control(id), QString::fromStdString(value));
}

void DDV_MinMaxDouble(CDataExchange& dx, double value, double min, double max) {
    if (dx.Failed() || !dx.m_bSaveAndValidate) return;
    if (value >= min && value <= max) return;  // written this way round so NaN is refused too
    const QString message =
        QString::fromUtf8(texts::kNumberRange).arg(FormatReal(min), FormatReal(max));
    // DDX_Text has stored the value by now; Fail reports it and stops only the steps that follow.
    dx.Fail(dx.m_lastTextId, message);
}

void DDX_Check(CDataExchange& dx, int id, int& value) {
    if (dx.Failed()) return;
    auto* box = qobject_cast<QAbstractButton*>(dx.Control(id));
    if (!box) return;
    if (dx.m_bSaveAndValidate) {
        value = box->isChecked() ? 1 : 0;
        return;
    }
    // Values outside 0 to 2 are reset in the caller's variable too. A 2 shows as checked and reads
    // back as 1.
    if (value < 0 || value > 2) value = 0;
    box->setChecked(value != 0);
}

void DDX_Control(CDataExchange& dx, int id, QAbstractButton*& control) {
    // A missing control leaves the pointer null, so the next exchange looks again. This runs in
    // both directions, even after a failure.
    if (control == nullptr) control = qobject_cast<QAbstractButton*>(dx.Control(id));
}

}  // namespace glyphoria
