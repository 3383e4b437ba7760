/*
 * Keeps the GUI's lists of widgets and an ID table in which slot N holds the widget registered
 * with ID N, and routes window messages to them. Initialize installs HandleMessage as the message
 * hook of an app loop and reads the window's client size. Mouse moves are rate-limited, scaled
 * into screen pixels and handed to each list to find the hovered widget; buttons go to the hovered
 * widget and keys to the focused one. A destruction counter, raised by DestroyList and Forget,
 * lets the draw and hover passes stop as soon as a handler destroys something under them.
 */
#include "engine/gui/tide_gui.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/tide_gui_component.h"
#include "engine/gui/tide_gui_list.h"
#include "engine/platform/window.h"

namespace {
// The game's Round: halves to even.
int32_t Round(double value) { return static_cast<int32_t>(std::nearbyint(value)); }
}  // namespace

TTideGUI::TTideGUI() {
  // Slot 0 is filled so that index and ID agree: IDs start at nextID_ = 1, and each Register
  // pushes one slot as it hands out one ID.
  components_.push_back(nullptr);
  // The copy starts all zeros: it names no widget, not even "before the first move".
  prevMouseState_.HoverID = 0;
}

TTideGUI::~TTideGUI() {
  while (!lists_.empty()) DestroyList(lists_.back().get());
  // Takes the hook off its loop so that the loop keeps no callback that captures this object.
  if (hookInstalled_) Finalize();
  if (screen_) screen_->RemoveResourceClient(this);
}

void TTideGUI::SetTideScreen(TTideScreen* screen) {
  // With the same screen, this returns early instead of removing the client and adding it again.
  if (screen == screen_) return;
  if (screen_) screen_->RemoveResourceClient(this);
  screen_ = screen;
  if (screen_) screen_->AddResourceClient(this);
}

TTideGUIComponent* TTideGUI::Component(int32_t id) const {
  // ID 0, negative IDs (PressedID is -1 when nothing is pressed) and IDs never handed out give
  // nullptr. Forget leaves nullptr in a destroyed widget's slot.
  if (id <= 0 || id >= static_cast<int32_t>(components_.size())) return nullptr;
  return components_[id];
}

TTideGUIList* TTideGUI::CreateList() {
  lists_.push_back(std::make_unique<TTideGUIList>(*this));
  return lists_.back().get();
}

void TTideGUI::DestroyList(TTideGUIList* list) {
  auto it = std::find_if(lists_.begin(), lists_.end(),
                         [list](const auto& l) { return l.get() == list; });
  if (it == lists_.end()) return;
  // Out of Lists first, so nothing reaches it while its widgets go.
  std::unique_ptr<TTideGUIList> doomed = std::move(*it);
  lists_.erase(it);
  ++destructions_;
  doomed.reset();
}

void TTideGUI::MoveListToEnd(TTideGUIList* list) {
  auto it = std::find_if(lists_.begin(), lists_.end(),
                         [list](const auto& l) { return l.get() == list; });
  // Moves the list to the end and keeps the order of the others: A B C with A moved becomes B C A.
  if (it != lists_.end()) std::rotate(it, it + 1, lists_.end());
}

int32_t TTideGUI::Register(TTideGUIComponent* component) {
  // IDs are never reused; a destroyed widget's slot stays empty for good.
  const int32_t id = nextID_++;
  components_.push_back(component);
  return id;
}

void TTideGUI::Forget(const TTideGUIComponent* component) {
  const int32_t id = component->ID();
  if (id > 0 && id < static_cast<int32_t>(components_.size())) components_[id] = nullptr;
  // Drops every reference to the departing ID. PressedID goes back to -1, the same value that
  // marks "nothing pressed" after a left release.
  if (mouseState_.HoverID == id) mouseState_.HoverID = 0;
  if (mouseState_.PressedID == id) mouseState_.PressedID = -1;
  if (mouseState_.FocusID == id) mouseState_.FocusID = 0;
  if (prevMouseState_.HoverID == id) prevMouseState_.HoverID = 0;
  ++destructions_;
}

void TTideGUI::Initialize() {
  if (!screen_) return;
  if (!hookInstalled_) {
    // Timer periods are fine-grained on this platform already; only the hook is needed.
    hookLoop_ = loop_ ? loop_ : &platform::TheAppLoop();
    hookLoop_->SetMessageHook([this](const platform::Message& m) { return HandleMessage(m); });
    hookInstalled_ = true;
  }
  // This also runs on RestoreResources. The hook is installed only once, but the window and scale
  // are read again each time.
  focusWindow_ = screen_->Window();
  UpdateScale();
}

void TTideGUI::Finalize() {
  if (hookLoop_) hookLoop_->SetMessageHook(nullptr);
  hookLoop_ = nullptr;
  hookInstalled_ = false;
}

void TTideGUI::UpdateScale() {
  if (!screen_) return;
  // A window with no client area (minimised) keeps the factor at 1 rather than dividing by 0.
  const int clientWidth = focusWindow_ ? focusWindow_->ClientWidth() : 0;
  const int clientHeight = focusWindow_ ? focusWindow_->ClientHeight() : 0;
  // Scale is screen pixels per client pixel. For example, an 800-wide screen in a 1600-wide client
  // gives 0.5, so client x 1000 maps to MouseX 500.
  mouseScaleX_ = (screen_->Width == 0 || clientWidth <= 0) ? 1.0f : float(screen_->Width) / clientWidth;
  mouseScaleY_ =
      (screen_->Height == 0 || clientHeight <= 0) ? 1.0f : float(screen_->Height) / clientHeight;
}

void TTideGUI::Draw() {
  const uint64_t before = destructions_;
  // Stops after the list whose drawing destroyed something, because the vector may have changed
  // under the index.
  for (size_t i = 0; i < lists_.size() && destructions_ == before; ++i) lists_[i]->Draw();
}

bool TTideGUI::HandleMessage(const platform::Message& message) {
  if (!focusWindow_) return false;  // not initialised: the window is not ours yet
  using platform::MessageKind;
  switch (message.Kind) {
    case MessageKind::MouseMove: {
      const platform::Clock& clock = clock_ ? *clock_ : platform::SystemClock();
      const uint32_t now = clock.Milliseconds();
      // The unsigned subtraction still works when the millisecond count wraps. If the last move
      // was at 100 and this one is at 105, 5 < 10, so the move goes to the window untouched. The
      // first move always passes because moved_ is false.
      if (moved_ && now - lastMoveMs_ < kMouseMoveIntervalMs) return false;
      moved_ = true;
      lastMoveMs_ = now;
      // Keeps the old state so UpdateHover can tell who was hovered before this move.
      prevMouseState_ = mouseState_;
      // Client coordinates come as unsigned 16-bit words, as window messages carry them.
      const auto clientX = static_cast<uint16_t>(message.X);
      const auto clientY = static_cast<uint16_t>(message.Y);
      // Halves go to even: client x 5 at scale 0.5 gives 2.5, which becomes 2.
      mouseState_.MouseX = Round(clientX * double(mouseScaleX_));
      mouseState_.MouseY = Round(clientY * double(mouseScaleY_));
      // Cleared before the pass. Each list that is hit overwrites it, so the last list and the
      // last widget containing the point win.
      mouseState_.HoverID = 0;
      // Runs after the position has been scaled, so a resize takes effect from the next move.
      UpdateScale();
      const uint64_t before = destructions_;
      for (size_t i = 0; i < lists_.size() && destructions_ == before; ++i) lists_[i]->UpdateHover();
      return true;
    }
    case MessageKind::MouseDown:
    case MessageKind::MouseUp: {
      const bool down = message.Kind == MessageKind::MouseDown;
      prevMouseState_ = mouseState_;
      switch (message.Button) {
        case 0:
          mouseState_.LeftDown = down;
          // The pressed widget is recorded before dispatch. It is reset only after dispatch, so
          // MouseButton can still compare it on the release.
          if (down) mouseState_.PressedID = mouseState_.HoverID;
          MouseButton(mbLeft, down, false);
          if (!down) mouseState_.PressedID = -1;
          break;
        case 1:
          mouseState_.RightDown = down;
          MouseButton(mbRight, down, false);
          break;
        // Any button number other than 0 and 1 counts as the middle button.
        default:
          mouseState_.MiddleDown = down;
          MouseButton(mbMiddle, down, false);
          break;
      }
      return true;
    }
    case MessageKind::MouseDoubleClick:
      if (message.Button != 0) return false;  // only the left button's double click is ours
      // A double click sets LeftDown but leaves PressedID alone.
      prevMouseState_ = mouseState_;
      mouseState_.LeftDown = true;
      MouseButton(mbLeft, true, true);
      return true;
    case MessageKind::Char:
      KeyInput(true, message.Char);
      return true;  // typed characters never reach the form
    case MessageKind::KeyDown:
      KeyInput(false, message.Key);
      return false;  // the form still sees every key-down
    default:
      return false;
  }
}

void TTideGUI::MouseButton(TMouseButton button, bool down, bool doubleClick) {
  // With nothing hovered, the button event reaches no widget, though the button flags above were
  // already updated.
  if (lists_.empty() || mouseState_.HoverID == 0) return;
  TShiftState shift;
  shift.Left = mouseState_.LeftDown;
  shift.Right = mouseState_.RightDown;
  shift.Middle = mouseState_.MiddleDown;
  shift.Double = doubleClick;
  TTideGUIComponent* widget = Component(mouseState_.HoverID);
  if (!widget) return;
  const int32_t x = mouseState_.MouseX, y = mouseState_.MouseY;
  if (doubleClick) {
    widget->DblClick();
  } else if (down) {
    FireEvent(widget->OnMouseDown, this, button, shift, x, y);
  } else if (button == mbLeft && mouseState_.PressedID == mouseState_.HoverID) {
    widget->Click();
  } else {
    FireEvent(widget->OnMouseUp, this, button, shift, x, y);
  }
}

void TTideGUI::KeyInput(bool isCharacter, uint16_t key) {
  // FocusID 0 or below means no widget has the focus.
  if (mouseState_.FocusID < 1) return;
  TTideGUIComponent* widget = Component(mouseState_.FocusID);
  // Keys for a focused widget in a disabled list are dropped.
  if (!widget || !widget->List().Enabled) return;
  widget->DoKey(isCharacter, key, TShiftState{});
}
