/*
 * Shows two number boxes and turns them into a size request. The boxes accept numbers beyond the
 * limit, accept() checks them when OK is pressed, and Request() rounds the columns afterwards, so
 * its result is within the limit only once the dialog has been accepted.
 */
#include "ui/columns_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "res/ui/ui_texts.h"
#include "ui/platform/message_box.h"

namespace glyphoria {

namespace {

// The boxes' own range: wider than any limit, so that a number being typed keeps its digits
// and a number beyond the limit reaches the check in accept().
constexpr int kTypedMaximum = 99999;

}  // namespace

CColumnsDialog::CColumnsDialog(QWidget* parent, int columns, ArtSizeRequest limit)
    : QDialog(parent), m_limit(limit) {
    setWindowTitle(QString::fromUtf8(texts::kColumnsCaption));
    m_columns = new QSpinBox(this);
    m_columns->setRange(2, kTypedMaximum);
    m_columns->setSingleStep(2);
    // Needs a limit of at least 2 columns, as std::clamp requires ordered bounds. With a limit of
    // 114, a present width of 500 starts as 114.
    m_columns->setValue(std::clamp(columns, 2, limit.columns));
    m_rows = new QSpinBox(this);
    m_rows->setRange(0, kTypedMaximum);
    // Qt shows this text in place of the box's minimum, so 0 reads as "not given".
    m_rows->setSpecialValueText(QString::fromUtf8(texts::kRowsFree));
    m_rows->setValue(0);

    auto* form = new QFormLayout;
    form->addRow(QString::fromUtf8(texts::kColumnsLabel), m_columns);
    form->addRow(QString::fromUtf8(texts::kRowsLabel), m_rows);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8(texts::kOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8(texts::kCancel));
    // accept is virtual, so this connection runs the check below.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QString::fromUtf8(texts::kColumnsNote), this));
    layout->addWidget(buttons);
}

void CColumnsDialog::accept() {
    // Compares the number as typed, before rounding: with a limit of 114, 115 is refused although
    // it would round to 114. Rows of 0 pass.
    if (m_columns->value() > m_limit.columns || m_rows->value() > m_limit.rows) {
        AfxMessageBox(
            QString::fromUtf8(texts::kArtSizeBeyondLimit).arg(m_limit.columns).arg(m_limit.rows));
        return;
    }
    QDialog::accept();
}

ArtSizeRequest CColumnsDialog::Request() const {
    // Integer division drops an odd column: 81 becomes 80, and 3 becomes 2, the smallest request.
    return {m_columns->value() / 2 * 2, m_rows->value()};
}

}  // namespace glyphoria
