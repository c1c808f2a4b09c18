// Cell texts of the photo list: word-wrapped into the cell, ending in an ellipsis when they do
// not fit, without prefix processing.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

namespace vlm {

void drawWrappedText(QPainter& painter, const QRect& box, const QString& text, const QFont& font);

// The 17 x 16 sound mark of the "Snd" column.
QPixmap soundIcon();

}  // namespace vlm
