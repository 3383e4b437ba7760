/*
 * Passes a widget's rectangle, angle and mirrors, together with a state's colour, pattern and draw
 * mode, to the image list's draw calls.
 */
#include "engine/gui/widget_drawing.h"

#include "engine/graphics/image_list.h"
#include "engine/gui/tide_gui_component.h"

namespace {
// Returns the byte starting at bit `shift`: for 0x11223344, shift 16 gives 0x22.
uint8_t Channel(uint32_t color, int shift) { return static_cast<uint8_t>(color >> shift); }
}  // namespace

void DrawStretched(TImageListItem& image, const TTideGUIComponent& widget, const TGUIStateImage& look) {
  const TRect rect{0, 0, widget.Width, widget.Height};
  // The source rectangle is the widget's size from 0,0. The colour goes in as four bytes taken at
  // bits 16, 8, 0 and then 24.
  image.DrawRect(rect, widget.Left, widget.Top, widget.Angle, 0.5f, 0.5f, 1.0f, 1.0f,
                 Channel(look.Color, 16), Channel(look.Color, 8), Channel(look.Color, 0),
                 Channel(look.Color, 24), widget.MirrorY, widget.MirrorX, look.PatternIndex,
                 look.DrawMode);
}

void DrawTile(TImageListItem& image, const TTideGUIComponent& widget, const TGUIStateImage& look,
              float angle) {
  // Here the packed colour goes in whole, and the caller's angle replaces the widget's.
  image.DrawColor(widget.Left, widget.Top, angle, 0.5f, 0.5f, 1.0f, 1.0f, look.Color, widget.MirrorY,
                  widget.MirrorX, look.PatternIndex, look.DrawMode);
}
