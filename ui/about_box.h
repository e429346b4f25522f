// The About box (dialog 100): the icon, the version text and an OK button.
#pragma once

#include <QDialog>

namespace glyphoria {

class CAboutBox : public QDialog {
  public:
    explicit CAboutBox(QWidget* parent = nullptr);
};

}  // namespace glyphoria
