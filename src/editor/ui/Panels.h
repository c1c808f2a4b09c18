// The one place that makes the panel of a menu item.
#pragma once

#include "MenuTable.h"

namespace vlm::editor {

class EditorWindow;
class OperationPanel;

// The panel of a menu item; null when the item has none yet.
OperationPanel* createPanel(EditorWindow* editor, const MenuEntry& entry);

}  // namespace vlm::editor
