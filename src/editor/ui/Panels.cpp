/*
 * Maps a menu entry's item id to a new panel of the matching class. The panel gets the editor as
 * its parent widget through OperationPanel's constructor. Several ids share the masked-area panel,
 * and clone and paint share the brush panel; each of these receives the whole entry, including its
 * item id. Ids that are not listed give null, and the caller must handle that.
 */
#include "Panels.h"

#include "AdjustPanels.h"
#include "BrushPanels.h"
#include "EffectPanels.h"
#include "GeometryPanels.h"
#include "MaskPanels.h"
#include "editor/ops/Records.h"

namespace vlm::editor {

// --- the panels of the menu's items ------------------------------------------------------------

OperationPanel* createPanel(EditorWindow* editor, const MenuEntry& entry) {
  // The switch is on the item id alone; the rest of the entry is passed on to the panel unchanged.
  switch (entry.itemId) {
    case edit::kBrightnessContrast:
      return new BrightnessContrastPanel(editor, entry);
    case edit::kColorBalance:
      return new ColorBalancePanel(editor, entry);
    case edit::kHueSaturationLightness:
      return new HslPanel(editor, entry);
    case edit::kAutoAdjust:
      return new AutoAdjustPanel(editor, entry);
    case edit::kSharpenBlur:
      return new SharpenBlurPanel(editor, entry);
    case edit::kCrop:
      return new CropPanel(editor, entry);
    case edit::kRotateAngle:
      return new RotateAnglePanel(editor, entry);
    case edit::kResize:
      return new ResizePanel(editor, entry);
    case 30:
      return new MaskPanel(editor, entry);
    case edit::kBrightenArea:
    case edit::kColorInArea:
    case edit::kHslInArea:
    case edit::kSharpenBlurArea:
      return new MaskedPanel(editor, entry);
    case edit::kDefocus:
      return new DefocusPanel(editor, entry);
    case edit::kFade:
      return new FadePanel(editor, entry);
    case edit::kText:
      return new TextPanel(editor, entry);
    case edit::kRedEye:
      return new RedEyePanel(editor, entry);
    case edit::kClone:
    case edit::kPaint:
      return new BrushPanel(editor, entry);
    default:
      return nullptr;
  }
}

}  // namespace vlm::editor
