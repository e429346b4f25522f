#include "ui/platform/message_box.h"

#include <QApplication>
#include <QMessageBox>

#include "res/ui/ui_texts.h"

namespace {
MessageBoxHook& Hook() {
    static MessageBoxHook hook;
    return hook;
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
    const int answer = box.exec();
    if (!yesNo) return mb::kIdOk;
    return answer == QMessageBox::Yes ? mb::kIdYes : mb::kIdNo;
}
