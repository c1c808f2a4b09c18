/*
 * Implements the layout mouse tools: one shared instance per tool key, a process-wide current
 * tool, and one drag state shared by all tools. CDrawView hands each left-button press, move,
 * release and double click to toolFor(currentTool()); press records the drag in dragState() and
 * sets view.captured, move shifts the selected objects' tracking rectangles, and release commits
 * them with final true, clears captured and returns to the pointer tool. Shape tools create their
 * object at press and reuse the pointer's size drag, turning into a pointer click when nothing was
 * drawn.
 */
#include "layout/ui/LayoutTools.h"

#include <QScrollBar>
#include <cstdlib>
#include <memory>

#include "layout/DrawObj.h"
#include "layout/ui/CDrawView.h"

namespace vlm::layout {

namespace {

// Global, so one current tool is shared by every view.
int g_currentTool = kPointerTool;

// Shifts all four edges by the same page-unit delta, keeping the size.
PageRect movedBy(PageRect r, QPoint delta) {
  r.left += delta.x();
  r.right += delta.x();
  r.top += delta.y();
  r.bottom += delta.y();
  return r;
}

// The kind of the object a shape tool draws.
int kindOfTool(int key) {
  switch (key) {
    case kLineTool: return kLine;
    case kRoundRectTool: return kRoundRect;
    case kOvalTool: return kOval;
    // The rectangle tool and any unknown key give a rectangle.
    default: return kRectangle;
  }
}

}  // namespace

int currentTool() { return g_currentTool; }
// Keys outside the kPointerTool..kTextTool range fall back to the pointer.
void setCurrentTool(int key) { g_currentTool = key >= kPointerTool && key <= kTextTool ? key : kPointerTool; }

// Function-local static: one drag state, created on first use and shared by all tools and views.
DragState& dragState() {
  static DragState state;
  return state;
}

// The instances are created on the first call and live for the program; an unknown key returns the
// pointer tool.
LayoutTool& toolFor(int key) {
  static LayoutPointerTool pointer;
  static LayoutShapeTool line(kLineTool), rect(kRectTool), roundRect(kRoundRectTool), oval(kOvalTool);
  static LayoutTextTool text;
  static LayoutTool* const tools[] = {&pointer, &line, &rect, &roundRect, &oval, &text};
  for (LayoutTool* tool : tools)
    if (tool->key() == key) return *tool;
  return pointer;
}

void LayoutTool::cancel() { setCurrentTool(kPointerTool); }

// --- pointer -----------------------------------------------------------------------------------

void LayoutPointerTool::press(CDrawView& view, QPoint point, ToolFlags flags) {
  DragState& drag = dragState();
  const QPoint local = view.toPage(point);
  drag.mode = DragMode::None;
  const auto& selection = view.selection();
  int handle = 0;
  // Handles are tested only with exactly one object selected, and take priority over the object
  // under the point; hitHandle 0 means no handle.
  if (selection.size() == 1 && (handle = selection.front()->hitHandle(local, view)) != 0) {
    drag.mode = DragMode::Size;
    drag.handle = handle;
  } else if (CDrawObj* object = view.page().objectAt(local)) {
    drag.mode = DragMode::Move;
    // An unselected object replaces the selection, or joins it with Shift; clicking a selected
    // object keeps the whole selection so it moves as a group.
    if (!view.isSelected(*object)) view.select(object, flags.shift);
    if (flags.ctrl) {
      // The copies stay behind, on top of the drawing order; the selected originals move.
      const std::vector<CDrawObj*> originals = view.selection();
      // The loop runs over a copy, since each clone is added to the page while the originals stay
      // selected.
      for (CDrawObj* original : originals) original->clone(view.page());
      view.viewport()->update();
    }
  } else {
    if (!flags.shift) view.select(nullptr, false);
    drag.mode = DragMode::NetSelection;
    // The net starts as an empty rectangle at the press point in client pixels.
    view.showNet(point, point);
  }
  // lastPage, in page units, drives moves and sizes; down and last, in client pixels, drive the
  // net.
  drag.lastPage = local;
  view.captured = true;
  drag.down = drag.last = point;
}

void LayoutPointerTool::move(CDrawView& view, QPoint point, ToolFlags) {
  DragState& drag = dragState();
  // Without a capture only the hover cursor changes, and only while the pointer tool is current.
  if (!view.captured) {
    if (currentTool() != kPointerTool) return;
    const QPoint local = view.toPage(point);
    const auto& selection = view.selection();
    int handle = selection.size() == 1 ? selection.front()->hitHandle(local, view) : 0;
    view.viewport()->setCursor(handle ? selection.front()->handleCursor(handle) : Qt::ArrowCursor);
    return;
  }
  if (drag.mode == DragMode::NetSelection) {
    view.showNet(drag.down, point);
    view.viewport()->setCursor(Qt::ArrowCursor);
    drag.last = point;
    return;
  }
  const QPoint local = view.toPage(point);
  // A copy, so calls made back into the view during the loop cannot change the list being walked.
  const std::vector<CDrawObj*> selection = view.selection();
  for (CDrawObj* object : selection) {
    // Move shifts tracking by the page distance since the last event: lastPage (10, 10) and now
    // (14, 7) move it by (4, -3). With final false only the tracking changes, shown as an outline
    // by paintTracking.
    if (drag.mode == DragMode::Move)
      object->moveTo(movedBy(object->tracking(), local - drag.lastPage), &view, false);
    else if (drag.mode == DragMode::Size && drag.handle != 0)
      object->moveHandleTo(drag.handle, local, &view, false);
  }
  drag.lastPage = local;
  drag.last = point;
  // When a shape tool delegates here the current tool is not the pointer, so its cross cursor is
  // kept.
  if (currentTool() == kPointerTool) {
    if (drag.mode == DragMode::Size && !selection.empty())
      view.viewport()->setCursor(selection.front()->handleCursor(drag.handle));
    else
      view.viewport()->setCursor(Qt::ArrowCursor);
  }
}

void LayoutPointerTool::release(CDrawView& view, QPoint point, ToolFlags) {
  DragState& drag = dragState();
  if (view.captured) {
    const QPoint local = view.toPage(point);
    // A copy, because deselect below removes objects from the selection inside the loop.
    const std::vector<CDrawObj*> selection = view.selection();
    for (CDrawObj* object : selection) {
      if (drag.mode == DragMode::Move) {
        object->moveTo(movedBy(object->tracking(), local - drag.lastPage), &view, true);
        // Dragged wholly off the paper: it stays in the layout, no longer selected.
        if (view.offPage(view.objectArea(*object))) view.deselect(*object);
      } else if (drag.mode == DragMode::Size && drag.handle != 0) {
        object->moveHandleTo(drag.handle, local, &view, true);
      }
    }
    if (drag.mode == DragMode::NetSelection) {
      view.hideNet();
      // The net's client rectangle from press to the last move is added to the selection; any
      // clearing was done at press unless Shift was held.
      view.selectWithin(QRect(drag.down, drag.last).normalized(), true);
    } else if (drag.mode == DragMode::Move || drag.mode == DragMode::Size) {
      view.viewport()->update();
    }
  }
  // Captured is cleared even when the release arrives without a capture.
  view.captured = false;
  drag.mode = DragMode::None;
  // Every drawing tool serves for one object.
  setCurrentTool(kPointerTool);
}

void LayoutPointerTool::doubleClick(CDrawView& view, QPoint point, ToolFlags flags) {
  // Shift double click deselects the object under the point; otherwise the only selected object is
  // opened, and with none or several nothing happens.
  if (flags.shift) {
    if (CDrawObj* object = view.page().objectAt(view.toPage(point))) view.deselect(*object);
    return;
  }
  if (view.selection().size() == 1) view.selection().front()->open(view);
}

// --- shapes and text boxes ---------------------------------------------------------------------

void LayoutShapeTool::press(CDrawView& view, QPoint point, ToolFlags) {
  DragState& drag = dragState();
  view.captured = true;
  const QPoint local = view.toPage(point);
  // A zero-size rectangle at the press point; the size drag on handle 1 grows it.
  const PageRect r{local.x(), local.y(), local.x(), local.y()};
  std::unique_ptr<CDrawObj> object;
  // The text tool key makes a text box; every other key makes a CDrawRect whose kind comes from
  // kindOfTool.
  if (key() == kTextTool) {
    object = std::make_unique<CDrawText>(r);
  } else {
    auto shape = std::make_unique<CDrawRect>(r);
    shape->fields().kind = std::uint16_t(kindOfTool(key()));
    object = std::move(shape);
  }
  CDrawObj* added = view.page().add(std::move(object));
  // The new object becomes the only selection, so the pointer's move drags its handle.
  view.select(added, false);
  drag.mode = DragMode::Size;
  drag.handle = 1;
  drag.lastPage = local;
  drag.down = drag.last = point;
}

void LayoutShapeTool::move(CDrawView& view, QPoint point, ToolFlags flags) {
  view.viewport()->setCursor(Qt::CrossCursor);
  // The pointer's move runs the captured size drag on the new object.
  toolFor(kPointerTool).move(view, point, flags);
}

void LayoutShapeTool::release(CDrawView& view, QPoint point, ToolFlags flags) {
  DragState& drag = dragState();
  CDrawObj* created = view.selection().empty() ? nullptr : view.selection().front();
  bool keep = false;
  // Kept only when the pointer moved since press and the object is a line or its tracking spans
  // more than 1 page unit both ways; the 64-bit differences cannot overflow.
  if (created && point != drag.down) {
    const PageRect& t = created->tracking();
    keep = created->kind() == kLine ||
           (std::llabs(std::int64_t(t.right) - t.left) > 1 && std::llabs(std::int64_t(t.bottom) - t.top) > 1);
  }
  LayoutTool& pointer = toolFor(kPointerTool);
  if (keep) {
    pointer.release(view, point, flags);
    return;
  }
  // A click without a drag draws nothing: it acts as the pointer's click.
  if (created) view.page().remove(created);
  view.captured = false;
  // The removed object was the selection; replaying press and release at the point selects what
  // lies there, or clears the selection, and returns to the pointer tool.
  pointer.press(view, point, flags);
  pointer.release(view, point, flags);
}

}  // namespace vlm::layout
