/*
 * Owns a list's widgets in drawing order. Widgets are added at the end and destroyed one by one or
 * all together, and BringToFront moves a widget or the whole list to the end. UpdateHover
 * hit-tests every enabled, visible widget against the GUI's current mouse state, sets the hovered
 * ID and fires over, enter and leave events. It compares with the previous state and watches the
 * GUI's destruction count. Draw paints visible widgets front to back.
 */
#include "engine/gui/tide_gui_list.h"

#include <algorithm>

#include "engine/gui/tide_gui.h"
#include "engine/gui/tide_gui_component.h"

TTideGUIList::~TTideGUIList() { Clear(); }

void TTideGUIList::Add(std::unique_ptr<TTideGUIComponent> widget) {
  components_.push_back(std::move(widget));
}

void TTideGUIList::Destroy(TTideGUIComponent* widget) {
  auto it = std::find_if(components_.begin(), components_.end(),
                         [widget](const auto& w) { return w.get() == widget; });
  if (it == components_.end()) return;
  // The widget leaves the vector before its destructor runs, so no pass over components_ meets it
  // half destroyed.
  std::unique_ptr<TTideGUIComponent> doomed = std::move(*it);
  components_.erase(it);
  doomed.reset();
}

void TTideGUIList::Clear() {
  while (!components_.empty()) Destroy(components_.front().get());
}

void TTideGUIList::BringToFront() { gui_.MoveListToEnd(this); }

void TTideGUIList::MoveComponentToEnd(TTideGUIComponent* widget) {
  auto it = std::find_if(components_.begin(), components_.end(),
                         [widget](const auto& w) { return w.get() == widget; });
  if (it != components_.end()) std::rotate(it, it + 1, components_.end());
}

void TTideGUIList::UpdateHover() {
  if (!Enabled || !Visible) return;
  // Enter and leave handlers may destroy widgets or lists, this one included:
  // the pass stops then, touching nothing of the list, and the next mouse
  // move starts afresh.
  TTideGUI& gui = gui_;
  TMouseState& state = gui.mouseState_;
  const TMouseState& previous = gui.prevMouseState_;
  const uint64_t before = gui.Destructions();
  for (size_t i = 0; gui.Destructions() == before && i < components_.size(); ++i) {
    TTideGUIComponent* w = components_[i].get();
    if (!w->Enabled || !w->Visible) continue;
    // Edges are inclusive: Left 10 with Width 20 covers x 10 through 30, which is 21 columns.
    const bool inside = state.MouseX >= w->Left && state.MouseX <= w->Left + w->Width &&
                        state.MouseY >= w->Top && state.MouseY <= w->Top + w->Height;
    if (inside) {
      // A later widget overwrites an earlier hit, so the one nearest the end wins.
      state.HoverID = w->ID();
      w->MouseOver();
      // MouseOver fires on every move inside the widget. MouseEnter fires only when another widget
      // was hovered before and MouseOver destroyed nothing.
      if (gui.Destructions() == before && previous.HoverID != w->ID()) w->MouseEnter();
    } else if (previous.HoverID == w->ID()) {
      w->MouseLeave();
    }
  }
}

void TTideGUIList::Draw() {
  // Only visibility counts here; a disabled list or widget is still drawn.
  if (!Visible) return;
  for (const auto& w : components_)
    if (w->Visible) w->Draw();
}
