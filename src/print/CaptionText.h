// A file name under a contact-sheet print: word-wrapped in its box, the last line that fits
// ending in an ellipsis when the text goes on.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

class QPainter;

namespace vlm::print {

// Arial, 400 weight, the given size in points for a device of the given pixels per inch.
QFont captionFont(int points, int pixelsPerInch);
// The lines drawn in a box of that size.
QStringList captionLines(const QString& text, const QFont& font, int width, int height);
void drawCaption(QPainter& painter, const QRect& box, const QString& text, const QFont& font);

}  // namespace vlm::print
