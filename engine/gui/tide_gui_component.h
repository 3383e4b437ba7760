#pragma once
// TTideGUIComponent: the widget base. A widget belongs to one list, has a
// unique ID in its GUI, a rectangle in back-buffer pixels, a look per state
// (image-list pictures) and the events the GUI fires on it.
#include <array>
#include <cstdint>
#include <string>

#include "engine/gui/gui_types.h"

class TTideBitmapFont;
class TTideGUIList;

class TTideGUIComponent {
 public:
  explicit TTideGUIComponent(TTideGUIList& list);
  virtual ~TTideGUIComponent();
  TTideGUIComponent(const TTideGUIComponent&) = delete;
  TTideGUIComponent& operator=(const TTideGUIComponent&) = delete;

  virtual const char* ClassName() const { return "TTideGUIComponent"; }

  int32_t ID() const { return id_; }
  TTideGUIList& List() const { return list_; }

  std::string Name;
  bool Visible = true;
  bool Enabled = true;
  int32_t Left = 0, Top = 0;
  int32_t Width = 20, Height = 15;
  std::array<TGUIStateImage, 4> States{};
  bool MirrorY = false, MirrorX = false;
  TTideBitmapFont* Font = nullptr;  // not owned
  uint32_t FontColor = 0xFFFFFFFF;
  float CharAngle = 0.0f;
  float FontScaleX = 1.0f, FontScaleY = 1.0f;
  float Angle = 0.0f;
  bool Highlighted = false;

  TNotifyEvent OnClick, OnDblClick, OnMouseEnter, OnMouseLeave;
  TMouseEvent OnMouseDown, OnMouseUp;
  TKeyEvent OnKey;

  void SetStateImage(int state, TImageListItem* image) { States[state & 3].Image = image; }
  TImageListItem* GetStateImage(int state) const { return States[state & 3].Image; }
  void SetStatePattern(int state, int32_t index) {
    States[state & 3].StartPattern = index;
    States[state & 3].PatternIndex = index;
  }
  int32_t GetStatePattern(int state) const { return States[state & 3].PatternIndex; }
  void SetLeft(int32_t v) { Left = v; }
  void SetTop(int32_t v) { Top = v; }
  void SetWidth(int32_t v) { Width = v; }
  void SetHeight(int32_t v) { Height = v; }
  // Drawn last in its list and first in line for the mouse.
  void BringToFront();

  // Events as the GUI delivers them. A handler may destroy the widget: these
  // never touch the widget after calling one.
  virtual void DblClick();
  virtual void MouseEnter();
  virtual void Click();
  virtual void DoKey(bool isCharacter, uint16_t& key, TShiftState shift);
  virtual void MouseOver() {}
  virtual void MouseLeave();
  virtual void Draw();

 protected:
  // The state drawn now: 2 while hovered with the left button held, 1 while
  // hovered, else 0; a state without an image falls back to 0.
  int CurrentState() const;
  // The state-3 picture at the widget's top-left in its own tile size.
  void DrawHighlight(float angle);

 private:
  TTideGUIList& list_;
  int32_t id_ = 0;
};
