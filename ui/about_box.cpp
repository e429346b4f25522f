#include "ui/about_box.h"

#include <QAbstractButton>
#include <QLabel>
#include <QVBoxLayout>

#include "res/ui/ui_texts.h"
#include "ui/app_icons.h"
#include "ui/platform/form_view.h"

namespace glyphoria {

CAboutBox::CAboutBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8(texts::kAboutCaption));
    auto* form = new CFormView(AboutBoxTemplate(), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The icon is the one item without an id: the first child label of the form.
    if (auto* icon = form->findChild<QLabel*>()) icon->setPixmap(ApplicationIcon().pixmap(32, 32));
    if (auto* ok = qobject_cast<QAbstractButton*>(form->GetDlgItem(ctl::kIdOk)))
        connect(ok, &QAbstractButton::clicked, this, &QDialog::accept);
}

}  // namespace glyphoria
