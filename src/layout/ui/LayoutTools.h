// The mouse tools of the layout view. The current tool and the drag state are the program's, shared
// by every layout view: the current tool survives a closed layout window.
#pragma once

#include <QPoint>
#include <Qt>

namespace vlm::layout {

class CDrawView;

enum ToolKey : int { kPointerTool = 0, kLineTool = 1, kRectTool = 2, kRoundRectTool = 3, kOvalTool = 4, kTextTool = 5 };

struct ToolFlags {
  bool shift = false;
  bool ctrl = false;
};

class LayoutTool {
 public:
  explicit LayoutTool(int key) : key_(key) {}
  virtual ~LayoutTool() = default;
  int key() const { return key_; }
  virtual void press(CDrawView& view, QPoint point, ToolFlags flags) = 0;
  virtual void doubleClick(CDrawView& view, QPoint point, ToolFlags flags) = 0;
  virtual void release(CDrawView& view, QPoint point, ToolFlags flags) = 0;
  virtual void move(CDrawView& view, QPoint point, ToolFlags flags) = 0;
  virtual void cancel();

 private:
  int key_;
};

class LayoutPointerTool : public LayoutTool {
 public:
  LayoutPointerTool() : LayoutTool(kPointerTool) {}
  void press(CDrawView& view, QPoint point, ToolFlags flags) override;
  void doubleClick(CDrawView& view, QPoint point, ToolFlags flags) override;
  void release(CDrawView& view, QPoint point, ToolFlags flags) override;
  void move(CDrawView& view, QPoint point, ToolFlags flags) override;
};

// Keys 1 to 4 (line, rectangle, rounded rectangle, oval) and 5 (text box): the press creates the
// object and drags its corner.
class LayoutShapeTool : public LayoutTool {
 public:
  explicit LayoutShapeTool(int key) : LayoutTool(key) {}
  void press(CDrawView& view, QPoint point, ToolFlags flags) override;
  void doubleClick(CDrawView&, QPoint, ToolFlags) override {}
  void release(CDrawView& view, QPoint point, ToolFlags flags) override;
  void move(CDrawView& view, QPoint point, ToolFlags flags) override;
};

class LayoutTextTool : public LayoutShapeTool {
 public:
  LayoutTextTool() : LayoutShapeTool(kTextTool) {}
};

// The program's tool state.
int currentTool();
void setCurrentTool(int key);
// The tool object of a key (the pointer for an unknown one).
LayoutTool& toolFor(int key);

enum class DragMode { None, NetSelection, Move, Size };
struct DragState {
  DragMode mode = DragMode::None;
  int handle = 0;
  QPoint down, last;  // client pixels
  QPoint lastPage;    // page units
};
DragState& dragState();

}  // namespace vlm::layout
