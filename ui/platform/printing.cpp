/*
 * Prints one image through the print dialog, scaled to fit the page and centred.
 */
#include "ui/platform/printing.h"

#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace glyphoria {

void DrawFitted(QPainter& painter, const QRect& page, const QImage& picture) {
    if (picture.isNull()) return;
    // A 400x200 picture on a 1000x1000 page becomes 1000x500, placed 250 down.
    const QSize size = picture.size().scaled(page.size(), Qt::KeepAspectRatio);
    const QRect target(page.x() + (page.width() - size.width()) / 2,
                       page.y() + (page.height() - size.height()) / 2, size.width(), size.height());
    painter.drawImage(target, picture);
}

void PrintPicture(QWidget* parent, const QImage& picture) {
    QPrinter printer;
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted) return;
    // The painter starts the print job, so it is made only after the dialog is accepted.
    QPainter painter(&printer);
    DrawFitted(painter, painter.viewport(), picture);
}

}  // namespace glyphoria
