// The GUI's message hook: mouse scaling, hover, clicks, keys and the life of widgets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/gui/gui_fixtures.h"

using platform::MessageKind;

namespace {

struct GuiInput : GuiScene {
  void SetUp() override {
    GuiScene::SetUp();
    list = gui.CreateList();
  }
  // Records every event of a widget as "name:event".
  void Watch(TTideGUIComponent* w, const std::string& name) {
    w->OnClick = [this, name](TTideGUIComponent*) { events.push_back(name + ":click"); };
    w->OnDblClick = [this, name](TTideGUIComponent*) { events.push_back(name + ":dblclick"); };
    w->OnMouseEnter = [this, name](TTideGUIComponent*) { events.push_back(name + ":enter"); };
    w->OnMouseLeave = [this, name](TTideGUIComponent*) { events.push_back(name + ":leave"); };
    // Down events carry the button number and the back-buffer position, as in a:down0@10,10; up
    // events carry only the button.
    w->OnMouseDown = [this, name](TTideGUI*, TMouseButton b, TShiftState, int x, int y) {
      events.push_back(name + ":down" + std::to_string(b) + "@" + std::to_string(x) + "," + std::to_string(y));
    };
    w->OnMouseUp = [this, name](TTideGUI*, TMouseButton b, TShiftState, int, int) {
      events.push_back(name + ":up" + std::to_string(b));
    };
    // Key events carry the numeric code, so VK_LEFT shows as key37 and a typed q as key113.
    w->OnKey = [this, name](TTideGUIComponent*, uint16_t& key, TShiftState) {
      events.push_back(name + ":key" + std::to_string(key));
    };
  }
  TTideGUIList* list = nullptr;
  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

}  // namespace

// A GUI that was never initialized has HoverID -1 and a previous HoverID of 0, and hands out IDs
// from 1. The fixture's screen.Init already installed the hook, and a second Initialize keeps it
// rather than taking it again.
TEST_F(GuiInput, InitializeTakesTheHookOnceAndFinalizeGivesItBack) {
  TTideGUI fresh;
  EXPECT_EQ(fresh.MouseState().HoverID, -1);
  EXPECT_EQ(fresh.PrevMouseState().HoverID, 0);
  EXPECT_EQ(fresh.NextID(), 1);
  EXPECT_TRUE(gui.HookInstalled());
  EXPECT_TRUE(static_cast<bool>(loop.GetMessageHook()));
  gui.Initialize();
  EXPECT_TRUE(gui.HookInstalled());
  screen.UnInit();  // releasing the screen's resources finalizes the GUI
  EXPECT_FALSE(gui.HookInstalled());
  EXPECT_FALSE(static_cast<bool>(loop.GetMessageHook()));
}

// The scale is the back buffer's 800 pixels over the client width. With a 1600 client it is 0.5:
// 1001 gives 500.5, rounded to 500, 1003 gives 501.5, rounded to 502, and y 5 gives 2.5, rounded
// to 2. A 400 client doubles positions, so 10 becomes 20.
TEST_F(GuiInput, MousePositionsAreScaledFromWindowToBackBufferPixels) {
  struct Case {
    int clientW, clientH, x, y, mouseX, mouseY;
  } const cases[] = {
      {1600, 1200, 1000, 500, 500, 250},
      {800, 600, 799, 599, 799, 599},
      {1600, 1200, 1001, 3, 500, 2},  // 500.5 and 1.5 round half to even
      {1600, 1200, 1003, 5, 502, 2},
      {400, 300, 10, 10, 20, 20},
  };
  for (const Case& c : cases) {
    window.Width = c.clientW;
    window.Height = c.clientH;
    gui.Initialize();  // the factors are taken again after every reset
    EXPECT_FLOAT_EQ(gui.MouseScaleX(), 800.0f / c.clientW);
    EXPECT_TRUE(MoveTo(c.x, c.y));
    EXPECT_EQ(gui.MouseState().MouseX, c.mouseX) << c.clientW << " " << c.x;
    EXPECT_EQ(gui.MouseState().MouseY, c.mouseY) << c.clientH << " " << c.y;
  }
  window.Width = 0;  // a window without a client area keeps the factor at 1
  gui.Initialize();
  EXPECT_FLOAT_EQ(gui.MouseScaleX(), 1.0f);
}

// MoveTo has already advanced 20 ms. The bare Send after 9 more ms is refused and leaves MouseX at
// 10, and one more millisecond brings the gap to 10 ms, which is accepted.
TEST_F(GuiInput, MovesWithinTenMillisecondsAreLeftToTheWindow) {
  EXPECT_TRUE(MoveTo(10, 10));
  clock.AdvanceSeconds(0.009);  // only 9 ms after the last processed move
  platform::Message m;
  m.Kind = MessageKind::MouseMove;
  m.X = 50;
  EXPECT_FALSE(Send(m));
  EXPECT_EQ(gui.MouseState().MouseX, 10);
  clock.AdvanceSeconds(0.001);
  EXPECT_TRUE(Send(m));
  EXPECT_EQ(gui.MouseState().MouseX, 50);
}

// The button covers x from 10 to 40 and y from 20 to 60 with both ends included, so Left plus
// Width still hits. A miss after a move leaves HoverID 0.
TEST_F(GuiInput, WidgetsAreHitOnTheirRightAndBottomEdges) {
  TTideButton* b = AddButton(list, 10, 20, 30, 40);
  struct Case {
    int x, y;
    bool hit;
  } const cases[] = {{10, 20, true}, {40, 60, true}, {41, 60, false}, {40, 61, false}, {9, 30, false}, {25, 19, false}};
  for (const Case& c : cases) {
    MoveTo(c.x, c.y);
    EXPECT_EQ(gui.MouseState().HoverID, c.hit ? b->ID() : 0) << c.x << "," << c.y;
  }
}

// b, made later, wins where the two overlap. BringToFront reorders widgets within a list and also
// lists against each other: a list made later lies above, until the older list is brought to the
// front.
TEST_F(GuiInput, EnterAndLeaveFireOnceAndLaterWidgetsWinOverlaps) {
  TTideButton* a = AddButton(list, 0, 0, 100, 100);
  TTideButton* b = AddButton(list, 50, 50, 100, 100);
  Watch(a, "a");
  Watch(b, "b");
  MoveTo(10, 10);
  MoveTo(20, 20);
  MoveTo(60, 60);
  EXPECT_EQ(gui.MouseState().HoverID, b->ID());
  MoveTo(300, 300);
  // Under both, b ends as the hovered one; a was never left while the mouse stayed on it.
  EXPECT_EQ(events, (Events{"a:enter", "b:enter", "b:leave"}));

  a->BringToFront();
  MoveTo(60, 60);
  EXPECT_EQ(gui.MouseState().HoverID, a->ID());
  TTideGUIList* front = gui.CreateList();
  TTideButton* c = AddButton(front, 55, 55, 10, 10);
  MoveTo(61, 61);
  EXPECT_EQ(gui.MouseState().HoverID, c->ID());
  list->BringToFront();
  MoveTo(60, 60);
  EXPECT_EQ(gui.MouseState().HoverID, a->ID());
}

// Any one of the four flags being false is enough to stop the hover.
TEST_F(GuiInput, DisabledOrHiddenWidgetsAndListsAreNotHovered) {
  TTideButton* b = AddButton(list, 0, 0, 50, 50);
  struct Case {
    bool listEnabled, listVisible, enabled, visible, hovered;
  } const cases[] = {{true, true, true, true, true},
                     {false, true, true, true, false},
                     {true, false, true, true, false},
                     {true, true, false, true, false},
                     {true, true, true, false, false}};
  for (const Case& c : cases) {
    list->Enabled = c.listEnabled;
    list->Visible = c.listVisible;
    b->Enabled = c.enabled;
    b->Visible = c.visible;
    MoveTo(10, 10);
    EXPECT_EQ(gui.MouseState().HoverID == b->ID(), c.hovered);
  }
}

// PressedID holds the pressed widget until release sets it back to -1. In the second half the
// release lands on b, which gets the up event, while a click needs press and release on the same
// widget.
TEST_F(GuiInput, AClickNeedsPressAndReleaseOverTheSameWidget) {
  TTideButton* a = AddButton(list, 0, 0, 50, 50);
  TTideButton* b = AddButton(list, 100, 0, 50, 50);
  Watch(a, "a");
  Watch(b, "b");
  MoveTo(10, 10);
  EXPECT_TRUE(Press());
  EXPECT_EQ(gui.MouseState().PressedID, a->ID());
  EXPECT_TRUE(Release());
  EXPECT_EQ(gui.MouseState().PressedID, -1);
  EXPECT_EQ(events, (Events{"a:enter", "a:down0@10,10", "a:click"}));

  events.clear();
  Press();
  MoveTo(110, 10);
  Release();  // pressed on a, released on b: no click anywhere
  EXPECT_EQ(events, (Events{"a:down0@10,10", "a:leave", "b:enter", "b:up0"}));
}

// The right button (1) sets RightDown and gives down and up events but no click. A double click
// with button 0 is consumed and fires OnDblClick without a down event; with button 1 it is passed
// on.
TEST_F(GuiInput, RightButtonAndDoubleClicks) {
  TTideButton* a = AddButton(list, 0, 0, 50, 50);
  Watch(a, "a");
  MoveTo(10, 10);
  events.clear();
  Button(MessageKind::MouseDown, 1);
  EXPECT_TRUE(gui.MouseState().RightDown);
  Button(MessageKind::MouseUp, 1);
  Press();
  Release();
  EXPECT_TRUE(Button(MessageKind::MouseDoubleClick, 0));
  Release();  // the second release comes after PressedID went back to -1
  EXPECT_FALSE(Button(MessageKind::MouseDoubleClick, 1));  // not ours
  EXPECT_EQ(events, (Events{"a:down1@10,10", "a:up1", "a:down0@10,10", "a:click", "a:dblclick", "a:up0"}));
}

// Neither the starting HoverID of -1 nor the 0 left by a move off every widget lets a press or
// release reach anyone.
TEST_F(GuiInput, NothingHappensWithoutAWidgetUnderTheMouse) {
  TTideButton* a = AddButton(list, 0, 0, 50, 50);
  Watch(a, "a");
  Press();  // before any move: HoverID is -1
  Release();
  MoveTo(200, 200);
  Press();
  Release();
  EXPECT_TRUE(events.empty());
}

// Characters are consumed even without focus, but key downs return false even when the focused
// widget saw them, so the form's own key handling still runs. A disabled list stops the field from
// taking characters.
TEST_F(GuiInput, KeyDownsReachTheFocusedWidgetAndTheFormCharactersOnlyTheWidget) {
  TTideEdit* edit = list->Create<TTideEdit>();
  Watch(edit, "e");
  EXPECT_FALSE(Key('A'));  // no focus: nobody here takes it
  EXPECT_TRUE(Type('a'));
  EXPECT_TRUE(events.empty());

  gui.SetFocusID(edit->ID());
  EXPECT_FALSE(Key(platform::VK_LEFT));  // the form's key handling still runs
  EXPECT_TRUE(Type('q'));
  EXPECT_EQ(events, (Events{"e:key37", "e:key113"}));
  EXPECT_EQ(edit->Text, "q");

  list->Enabled = false;
  Type('r');
  EXPECT_EQ(edit->Text, "q");
  EXPECT_FALSE(Key(platform::VK_RETURN));
}

// Only a KeyDown of Return or Space adds a click after OnKey; a typed space reaches OnKey alone.
TEST_F(GuiInput, ButtonsClickOnEnterAndSpaceWhenFocused) {
  TTideButton* b = AddButton(list, 0, 0, 10, 10);
  Watch(b, "b");
  gui.SetFocusID(b->ID());
  Key(platform::VK_RETURN);
  Key(platform::VK_SPACE);
  Key('X');
  Type(' ');
  EXPECT_EQ(events, (Events{"b:key13", "b:click", "b:key32", "b:click", "b:key88", "b:key32"}));
}

// Destroying the hovered, pressed and focused widgets resets HoverID to 0, PressedID to -1 and
// FocusID to 0, so later messages find no one. A new button's caption defaults to its ID as text.
TEST_F(GuiInput, ADestroyedWidgetNeverReceivesAnEvent) {
  TTideButton* a = AddButton(list, 0, 0, 50, 50);
  TTideEdit* edit = list->Create<TTideEdit>();
  Watch(a, "a");
  Watch(edit, "e");
  const int32_t idA = a->ID(), idEdit = edit->ID();
  MoveTo(10, 10);
  Press();
  gui.SetFocusID(idEdit);
  events.clear();

  list->Destroy(a);
  list->Destroy(edit);
  EXPECT_EQ(gui.Component(idA), nullptr);
  EXPECT_EQ(gui.MouseState().HoverID, 0);
  EXPECT_EQ(gui.MouseState().PressedID, -1);
  EXPECT_EQ(gui.FocusID(), 0);
  Release();
  Type('x');
  Key('X');
  EXPECT_TRUE(events.empty());

  TTideButton* next = list->Create<TTideButton>();
  EXPECT_GT(next->ID(), idEdit);  // IDs are never reused
  EXPECT_EQ(next->Caption, std::to_string(next->ID()));
}

TEST_F(GuiInput, HandlersMayDestroyTheirOwnList) {
  TTideButton* a = AddButton(list, 0, 0, 50, 50);
  // The handler also clears the fixture's pointer, since the list it names is freed during the
  // click.
  a->OnClick = [this](TTideGUIComponent*) {
    gui.DestroyList(list);
    list = nullptr;
  };
  MoveTo(10, 10);
  Press();
  Release();
  EXPECT_TRUE(gui.Lists().empty());

  TTideGUIList* second = gui.CreateList();
  TTideButton* b = AddButton(second, 0, 0, 50, 50);
  AddButton(second, 0, 0, 50, 50);
  // Both buttons lie under the mouse, so the second would be visited after its list is freed. The
  // Draw afterwards runs over a GUI with no lists left.
  b->OnMouseEnter = [this, second](TTideGUIComponent*) { gui.DestroyList(second); };
  MoveTo(20, 20);  // the rest of the hover pass is dropped, not run on freed widgets
  EXPECT_TRUE(gui.Lists().empty());
  gui.Draw();
}

// Clear empties the list but keeps it in the GUI, so creating one more list gives two.
TEST_F(GuiInput, ClearDestroysEveryWidgetAndTheGuiFreesItsLists) {
  AddButton(list, 0, 0, 5, 5);
  AddButton(list, 0, 0, 5, 5);
  list->Clear();
  EXPECT_TRUE(list->Components().empty());
  gui.CreateList();
  EXPECT_EQ(gui.Lists().size(), 2u);
}
