#pragma once
// TTideGUI: the manager of the game's on-screen widgets. It takes the window's
// mouse and keyboard messages from the application's message hook, turns mouse
// positions into back-buffer pixels, tracks the widget under the mouse, the
// one pressed and the one with the keyboard focus, dispatches clicks and keys,
// and draws its lists of widgets once per frame.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/graphics/tide_screen.h"
#include "engine/gui/gui_types.h"
#include "engine/platform/app_loop.h"
#include "engine/platform/clock.h"
#include "engine/platform/messages.h"

class TTideBitmapFont;
class TTideGUIList;
class TTideGUIComponent;

class TTideGUI : public TDeviceResourceClient {
 public:
  // Mouse moves closer together than this are left to the window.
  static constexpr uint32_t kMouseMoveIntervalMs = 10;

  TTideGUI();
  ~TTideGUI() override;
  TTideGUI(const TTideGUI&) = delete;
  TTideGUI& operator=(const TTideGUI&) = delete;

  TTideScreen* TideScreen() const { return screen_; }
  // Joins the screen's resource notifications (leaves the old screen's).
  void SetTideScreen(TTideScreen* screen);
  TTideBitmapFont* TideBitmapFont() const { return font_; }
  void SetTideBitmapFont(TTideBitmapFont* font) { font_ = font; }
  // The loop whose message hook the GUI takes (the program's loop unless set)
  // and the millisecond clock for the mouse-move limit (the system's unless set).
  void SetAppLoop(platform::AppLoop* loop) { loop_ = loop; }
  void SetClock(const platform::Clock* clock) { clock_ = clock; }

  const std::vector<std::unique_ptr<TTideGUIList>>& Lists() const { return lists_; }
  // The widget with this ID; nullptr for 0, unknown IDs and destroyed widgets.
  TTideGUIComponent* Component(int32_t id) const;
  const TMouseState& MouseState() const { return mouseState_; }
  const TMouseState& PrevMouseState() const { return prevMouseState_; }
  int32_t FocusID() const { return mouseState_.FocusID; }
  void SetFocusID(int32_t id) { mouseState_.FocusID = id; }
  int32_t NextID() const { return nextID_; }
  bool HookInstalled() const { return hookInstalled_; }
  float MouseScaleX() const { return mouseScaleX_; }
  float MouseScaleY() const { return mouseScaleY_; }

  // A new, empty list at the end of Lists (drawn last, wins hit tests).
  TTideGUIList* CreateList();
  // Destroys the list and its widgets.
  void DestroyList(TTideGUIList* list);

  void Initialize();
  void Finalize();
  void Draw();
  Kind ResourceKind() const override { return GUI; }
  void ReleaseResources() override { Finalize(); }
  void RestoreResources() override { Initialize(); }

  // The message hook: true when the message is used up here.
  bool HandleMessage(const platform::Message& message);

 private:
  friend class TTideGUIList;
  friend class TTideGUIComponent;

  void UpdateScale();
  void MouseButton(TMouseButton button, bool down, bool doubleClick);
  void KeyInput(bool isCharacter, uint16_t key);
  // Widgets enter the ID table when made and leave it when destroyed; any of
  // the hover, pressed and focus IDs naming a destroyed widget are cleared.
  int32_t Register(TTideGUIComponent* component);
  void Forget(const TTideGUIComponent* component);
  // Counts destructions, so a pass that fires events can tell when a handler
  // destroyed lists or widgets under it.
  uint64_t Destructions() const { return destructions_; }
  void MoveListToEnd(TTideGUIList* list);

  TTideScreen* screen_ = nullptr;
  TTideBitmapFont* font_ = nullptr;
  platform::AppLoop* loop_ = nullptr;
  const platform::Clock* clock_ = nullptr;
  platform::AppLoop* hookLoop_ = nullptr;  // where the hook was installed

  std::vector<std::unique_ptr<TTideGUIList>> lists_;
  std::vector<TTideGUIComponent*> components_;  // by ID; slot 0 is the GUI itself
  TMouseState prevMouseState_;
  TMouseState mouseState_;
  bool hookInstalled_ = false;
  int32_t nextID_ = 1;
  platform::Window* focusWindow_ = nullptr;
  float mouseScaleX_ = 1.0f, mouseScaleY_ = 1.0f;
  bool moved_ = false;
  uint32_t lastMoveMs_ = 0;
  uint64_t destructions_ = 0;
};
