// Where top-level windows go: their frames (title bar included) stay on the usable screen.
#pragma once

#include <QRect>
#include <string>

class QWidget;

namespace vlm {

// The frame rectangle moved (and, if larger, shrunk) to lie inside the usable area.
QRect keptInside(const QRect& frame, const QRect& usable);

// Moves a shown window so that its whole frame lies on its screen's usable area.
void keepFrameOnScreen(QWidget& window);

// "x,y,width,height" of a frame position and inner size, as the settings keep it; empty when unreadable.
std::string placementText(const QRect& placement);
QRect placementFromText(const std::string& text);

}  // namespace vlm
