/*
 * Reads the three lock-key lights through the X11 keyboard extension when the application runs on
 * X11. An indicator name the server does not know, or a query that fails, reads as off.
 */
#include "LockKeys.h"

#include <QGuiApplication>
#include <X11/XKBlib.h>

namespace vlm {

namespace {

bool indicatorOn(Display* display, const char* name) {
  Atom atom = XInternAtom(display, name, True);
  if (atom == None) return false;
  Bool on = False;
  if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr)) return false;
  return on == True;
}

}  // namespace

std::optional<LockKeys> readLockKeys() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 ? x11->display() : nullptr;
  if (!display) return std::nullopt;
  return LockKeys{indicatorOn(display, "Caps Lock"), indicatorOn(display, "Num Lock"),
                  indicatorOn(display, "Scroll Lock")};
}

}  // namespace vlm
