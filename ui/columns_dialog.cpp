/*
 * Lets the user choose a size within fixed limits and hands it back as an ArtSizeRequest. The
 * constructor clamps the present size into the spin boxes' ranges and ties the buttons to accept
 * and reject; Request() reads the boxes' current values.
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

namespace glyphoria {

CColumnsDialog::CColumnsDialog(QWidget* parent, int columns, int rows) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8(texts::kColumnsCaption));
    m_columns = new QSpinBox(this);
    // The range must be set before the value: a spin box starts with 0..99 and would cut 114 to
    // 99.
    m_columns->setRange(2, kDesktopMaxColumns);
    m_columns->setSingleStep(2);
    m_columns->setValue(std::clamp(columns, 2, kDesktopMaxColumns));
    m_rows = new QSpinBox(this);
    m_rows->setRange(0, kDesktopMaxRows);
    // Shown in place of the minimum, 0, which means that no row count is given.
    m_rows->setSpecialValueText(QString::fromUtf8(texts::kRowsFree));
    m_rows->setValue(std::clamp(rows, 0, kDesktopMaxRows));

    auto* form = new QFormLayout;
    form->addRow(QString::fromUtf8(texts::kColumnsLabel), m_columns);
    form->addRow(QString::fromUtf8(texts::kRowsLabel), m_rows);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8(texts::kOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8(texts::kCancel));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QString::fromUtf8(texts::kColumnsNote), this));
    layout->addWidget(buttons);
}

ArtSizeRequest CColumnsDialog::Request() const {
    // The step of 2 does not stop an odd number being typed; the integer division turns 81 into
    // 80.
    return {m_columns->value() / 2 * 2, m_rows->value()};
}

}  // namespace glyphoria
