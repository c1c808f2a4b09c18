/*
 * Keeps window frames on the usable screen area, and turns a placement into its settings text and
 * back.
 */
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cstdio>

namespace vlm {

QRect keptInside(const QRect& frame, const QRect& usable) {
  QRect kept(frame.topLeft(), frame.size().boundedTo(usable.size()));
  // Right and bottom are pulled in before left and top, so the top-left wins; a 400-wide frame at
  // x 1800 on a 1920-wide area moves to x 1520.
  if (kept.right() > usable.right()) kept.moveRight(usable.right());
  if (kept.bottom() > usable.bottom()) kept.moveBottom(usable.bottom());
  if (kept.left() < usable.left()) kept.moveLeft(usable.left());
  if (kept.top() < usable.top()) kept.moveTop(usable.top());
  return kept;
}

void keepFrameOnScreen(QWidget& window) {
  QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = window.frameGeometry();
  QRect kept = keptInside(frame, screen->availableGeometry());
  // resize sets the inner size, so the window shrinks by the frame's overshoot.
  if (kept.size() != frame.size()) window.resize(window.size() - (frame.size() - kept.size()));
  if (kept.topLeft() != frame.topLeft()) window.move(kept.topLeft());
}

std::string placementText(const QRect& placement) {
  return std::to_string(placement.x()) + "," + std::to_string(placement.y()) + "," +
         std::to_string(placement.width()) + "," + std::to_string(placement.height());
}

QRect placementFromText(const std::string& text) {
  int x = 0, y = 0, width = 0, height = 0;
  char tail = 0;
  // A fifth field catches any trailing text, which makes the count 5 and the text unreadable.
  if (std::sscanf(text.c_str(), "%d,%d,%d,%d%c", &x, &y, &width, &height, &tail) != 4) return {};
  if (width < 100 || height < 100 || width > 20000 || height > 20000) return {};
  return {x, y, width, height};
}

}  // namespace vlm
