// Printing a picture: the print dialog, then the picture scaled to fit the page, centred.
#pragma once

class QImage;
class QPainter;
class QRect;
class QWidget;

namespace glyphoria {

// Shows the print dialog; when the user confirms, prints `picture` (an empty picture gives a
// blank page).
void PrintPicture(QWidget* parent, const QImage& picture);

// Draws `picture` as large as fits into `page`, keeping its proportions, centred.
void DrawFitted(QPainter& painter, const QRect& page, const QImage& picture);

}  // namespace glyphoria
