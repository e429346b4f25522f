#include "ui/platform/message_box.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>

#include "res/ui/ui_texts.h"

namespace glyphoria {

namespace {

// Room beside the caption for the window manager's title-bar icon and buttons, in lines of text.
constexpr int kTitleBarDecorationLines = 10;

MessageBoxHook& Hook() {
    static MessageBoxHook hook;
    return hook;
}

// Window managers size a title bar's text from the box's own width; a short message would cut
// the caption. The box is made at least as wide as the caption in a bold, larger title font
// plus the title bar's icon and buttons.
void KeepCaptionWhole(QMessageBox& box) {
    QFont titleFont = box.font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    const QFontMetrics title(titleFont);
    const int minimum = title.horizontalAdvance(box.windowTitle()) +
                        kTitleBarDecorationLines * QFontMetrics(box.font()).height();
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    grid->addItem(new QSpacerItem(minimum, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) {
    Hook() = std::move(hook);
}

int AfxMessageBox(const QString& text, unsigned type) {
    if (Hook()) return Hook()(text, type);
    const bool yesNo = (type & 0xF) == mb::kYesNo;
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(texts::kAppTitle), text,
                    yesNo ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);  // file names in a message never act as markup
    KeepCaptionWhole(box);
    const int answer = box.exec();
    if (!yesNo) return mb::kIdOk;
    return answer == QMessageBox::Yes ? mb::kIdYes : mb::kIdNo;
}

}  // namespace glyphoria
