#include "SlideShowInput.h"

namespace vlm {

SlideShowAction slideShowKeyAction(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Plus:   // the plus/equals key shifted, and numeric-pad plus
    case Qt::Key_Equal:  // the plus/equals key
      return SlideShowAction::Nothing;
    case Qt::Key_PageUp:
    case Qt::Key_Up:
      return SlideShowAction::BackAndAdvance;
    case Qt::Key_PageDown:
    case Qt::Key_Down:
      return SlideShowAction::Advance;
    case Qt::Key_End:
      return SlideShowAction::SwitchMode;
    default:
      return SlideShowAction::EndShow;
  }
}

}  // namespace vlm
