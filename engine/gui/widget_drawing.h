#pragma once
// How widgets put their state pictures on the screen through the image list.
#include "engine/gui/gui_types.h"

class TTideGUIComponent;

// The picture stretched to the widget's rectangle, with the widget's angle and mirrors.
void DrawStretched(TImageListItem& image, const TTideGUIComponent& widget, const TGUIStateImage& look);
// The picture in its own tile size at the widget's top-left.
void DrawTile(TImageListItem& image, const TTideGUIComponent& widget, const TGUIStateImage& look,
              float angle);
