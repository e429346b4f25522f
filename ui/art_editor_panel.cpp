/*
 * Builds a column of Qt widgets and translates between them and the value types the editor uses.
 * Paint reads the character, colour and bright boxes and SetPaint writes the same ones, so the
 * widgets themselves hold the state. The owner supplies the character set, palette and selection
 * text, and is called back through m_fill by the button or by Enter; the art itself is not touched
 * here.
 */
#include "ui/art_editor_panel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QVBoxLayout>
#include <array>

#include "res/ui/ui_texts.h"

namespace glyphoria {

namespace {

// The item's index is the colour number: Paint stores it and SetPalette looks it up in the
// palette, so the names must stay in palette order.
QComboBox* ColorBox(QWidget* parent, int chosen) {
    auto* box = new QComboBox(parent);
    for (const char* name : texts::kBoardColorNames) box->addItem(QString::fromUtf8(name));
    box->setCurrentIndex(chosen);
    return box;
}

}  // namespace

CArtEditorPanel::CArtEditorPanel(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    m_tools = new QButtonGroup(this);
    auto* pick = new QRadioButton(QString::fromUtf8(texts::kEditToolPick), this);
    auto* brush = new QRadioButton(QString::fromUtf8(texts::kEditToolBrush), this);
    // The enum values serve as button ids, which lets Tool and SetTool convert with a cast.
    m_tools->addButton(pick, static_cast<int>(EditTool::Pick));
    m_tools->addButton(brush, static_cast<int>(EditTool::Brush));
    pick->setChecked(true);
    layout->addWidget(pick);
    layout->addWidget(brush);

    auto* form = new QFormLayout;
    m_character = new QLineEdit(this);
    m_character->setMaxLength(1);
    // Enter puts the typed character over the selection, as 填充所选 does.
    QObject::connect(m_character, &QLineEdit::returnPressed, this, [this] {
        // m_fill is empty until OnFill is called, and calling an empty std::function throws.
        if (m_fill) m_fill();
    });
    m_choices = new QComboBox(this);
    // The activated signal comes only from a user's choice, so refilling the list in
    // SetCharacterChoices leaves the typed character alone.
    QObject::connect(m_choices, &QComboBox::activated, this,
                     [this](int index) { m_character->setText(m_choices->itemText(index)); });
    m_foreground = ColorBox(this, 7);
    m_background = ColorBox(this, 0);
    m_bright = new QCheckBox(QString::fromUtf8(texts::kEditBright), this);
    form->addRow(QString::fromUtf8(texts::kEditCharacter), m_character);
    form->addRow(QString::fromUtf8(texts::kEditFromCharset), m_choices);
    form->addRow(QString::fromUtf8(texts::kEditForeground), m_foreground);
    form->addRow(QString::fromUtf8(texts::kEditBackground), m_background);
    form->addRow(QString(), m_bright);
    layout->addLayout(form);

    m_selection = new QLabel(this);
    layout->addWidget(m_selection);
    m_fillButton = new QPushButton(QString::fromUtf8(texts::kEditFill), this);
    QObject::connect(m_fillButton, &QPushButton::clicked, this, [this] {
        if (m_fill) m_fill();
    });
    layout->addWidget(m_fillButton);
    layout->addStretch();
}

EditTool CArtEditorPanel::Tool() const {
    // checkedId would be -1 with nothing checked, but the constructor checks one button and the
    // exclusive group then keeps one checked.
    return static_cast<EditTool>(m_tools->checkedId());
}

void CArtEditorPanel::SetTool(EditTool tool) {
    m_tools->button(static_cast<int>(tool))->setChecked(true);
}

CellPaint CArtEditorPanel::Paint() const {
    CellPaint paint;
    const QString text = m_character->text();
    // front() needs a non-empty string; with an empty box the character keeps CellPaint's default,
    // a space.
    if (!text.isEmpty()) paint.character = text.toUcs4().front();
    paint.colors.foreground = static_cast<std::uint8_t>(m_foreground->currentIndex());
    paint.colors.background = static_cast<std::uint8_t>(m_background->currentIndex());
    paint.colors.bright = m_bright->isChecked();
    return paint;
}

void CArtEditorPanel::SetPaint(const CellPaint& paint) {
    const char32_t character = paint.character;
    m_character->setText(QString::fromUcs4(&character, 1));
    m_foreground->setCurrentIndex(paint.colors.foreground);
    m_background->setCurrentIndex(paint.colors.background);
    m_bright->setChecked(paint.colors.bright);
}

void CArtEditorPanel::SetCharacterChoices(const std::string& charsetUtf8) {
    m_choices->clear();
    QSet<char32_t> seen;
    for (const char32_t character : QString::fromStdString(charsetUtf8).toUcs4()) {
        // Drops line breaks and other control characters but keeps the space (0x20): "ABA"
        // followed by CR LF offers A and B, in order of first appearance.
        if (character < 0x20 || seen.contains(character)) continue;
        seen.insert(character);
        m_choices->addItem(QString::fromUcs4(&character, 1));
    }
}

void CArtEditorPanel::SetPalette(const PaletteColors& palette) {
    for (QComboBox* box : {m_foreground, m_background}) {
        for (int k = 0; k < box->count(); ++k) {
            // k is both the item's index and the palette entry, so the palette must have an entry
            // for each name in the box.
            const auto& rgb = palette[static_cast<std::size_t>(k)];
            QPixmap swatch(14, 14);
            swatch.fill(QColor(rgb[0], rgb[1], rgb[2]));
            box->setItemIcon(k, QIcon(swatch));
        }
    }
}

void CArtEditorPanel::SetSelectionText(const QString& text) {
    m_selection->setText(text);
}

}  // namespace glyphoria
