// The layout toolbar's button pictures, 16 x 15 pixels, drawn rather than loaded.
#pragma once

#include <QIcon>

namespace vlm::layout {

QIcon layoutToolbarIcon(int commandId);

}  // namespace vlm::layout
