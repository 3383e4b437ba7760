// The widgets of every menu screen and dialog.
#include "app/form.h"
#include "engine/graphics/image_list.h"
#include "engine/gui/tide_button.h"
#include "engine/gui/tide_edit.h"
#include "engine/gui/tide_gui_list.h"
#include "game/level_rules.h"

namespace {
// The 95 characters from space to tilde, in code order.
std::string PrintableCharacters() {
  std::string s;
  // The loop stops after '~', because ++c then gives 127, which fails the test without wrapping.
  for (char c = ' '; c <= '~'; ++c) s += c;
  return s;
}
}  // namespace

// A button click only queues its handler (see AddButton), and the loop calls this after each
// message, so handlers run outside the widget's click dispatch. They run in click order. A handler
// queued by a running handler runs in the same pass, because the loop re-tests the queue, and each
// entry is copied before it is erased.
void TForm1::RunDeferredClicks() {
  while (!deferredClicks_.empty()) {
    auto handler = deferredClicks_.front();
    deferredClicks_.erase(deferredClicks_.begin());
    (this->*handler)();
  }
}

// Each screen build starts a fresh list. Slots the builder does not fill stay null, and Mark,
// ReimageSwitch and ClickMenuButton all test for that.
void TForm1::NewMenuGUI() {
  MenuGUI = TideGUI1.CreateList();
  MenuGUI->Name = "GUI2";
  MenuGUI->BringToFront();
  MenuButtons.fill(nullptr);
  MenuHandlers.fill(nullptr);
  MenuEdit = nullptr;
}

// The slot ties the button to keyboard use: MenuButtons lets the cursor highlight it, and
// MenuHandlers lets Return call the same handler that a mouse click queues. A p3 below 0 leaves
// state 3 unset, and a missing picture gives a 0-by-0 button.
TTideButton* TForm1::AddButton(int slot, const std::string& name, const std::string& image, int32_t left,
                               int32_t top, int32_t p0, int32_t p3, void (TForm1::*onClick)()) {
  TTideButton* b = MenuGUI->Create<TTideButton>();
  b->Caption.clear();
  b->Name = name;
  b->FontColor = 0xFF000000;
  b->CenterCaption = true;
  TImageListItem* picture = Picture(image);
  b->SetWidth(picture ? picture->TileWidth : 0);
  b->SetHeight(picture ? picture->TileHeight : 0);
  b->SetLeft(left);
  b->SetTop(top);
  b->OnClick = [this, onClick](TTideGUIComponent*) { deferredClicks_.push_back(onClick); };
  b->SetStateImage(0, picture);
  b->SetStatePattern(0, p0);
  if (p3 >= 0) {
    b->SetStateImage(3, picture);
    b->SetStatePattern(3, p3);
  }
  b->Highlighted = false;
  MenuButtons[size_t(slot)] = b;
  MenuHandlers[size_t(slot)] = onClick;
  return b;
}

// The field takes at most 12 characters and is sized to one tile of its picture. It replaces
// whatever MenuEdit pointed to before.
void TForm1::AddEdit(const std::string& image, const std::string& name, int32_t left, int32_t top) {
  MenuEdit = MenuGUI->Create<TTideEdit>();
  MenuEdit->CaretText = ".";
  TImageListItem* picture = Picture(image);
  MenuEdit->SetStateImage(0, picture);
  MenuEdit->SetStatePattern(0, 0);
  MenuEdit->Name = name;
  MenuEdit->MaxLength = 12;
  MenuEdit->SetLeft(left);
  MenuEdit->SetTop(top);
  MenuEdit->TextMargin = 3;
  MenuEdit->SetHeight(picture ? picture->TileHeight : 0);
  MenuEdit->SetWidth(picture ? picture->TileWidth : 0);
}

void TForm1::BuildMainMenu() {
  NewMenuGUI();
  AddButton(0, "0", "b_stgame", 335, 200, 0, -1, &TForm1::StartGameClick);
  AddButton(1, "1", "b_opt", 355, 260, 0, -1, &TForm1::OptionsClick);
  AddButton(2, "2", "b_hiscr", 320, 320, 0, -1, &TForm1::HighScoresClick);
  AddButton(3, "3", "b_help", 395, 380, 0, -1, &TForm1::HelpClick);
  AddButton(4, "4", "b_visit", 305, 440, 0, -1, &TForm1::VisitClick);
  AddButton(5, "5", "b_exit", 400, 500, 0, -1, &TForm1::ExitClick);
  MenuItemCount = 6;
}

void TForm1::BuildOptions() {
  NewMenuGUI();
  AddButton(0, "0", "b_apply", 275, 520, 0, 1, &TForm1::ApplyClick);
  // Cancel is stored in slot 4 but is reached at keyboard position 5, where OptionsFrame calls
  // CancelClick directly. Position 4 is the edit field, which has no button slot.
  AddButton(4, "0", "b_cancel", 480, 520, 0, 1, &TForm1::CancelClick);
  // Each switch shows pattern 1 of the on or off picture, and ReimageSwitch swaps that picture
  // when the switch changes.
  AddButton(1, "1", FullScreenOn ? "b_on" : "b_off", 580, 302, 1, -1, &TForm1::FullScreenSwitchClick);
  AddButton(2, "2", MusicOn ? "b_on" : "b_off", 580, 352, 1, -1, &TForm1::MusicSwitchClick);
  AddButton(3, "3", SoundOn ? "b_on" : "b_off", 580, 402, 1, -1, &TForm1::SoundSwitchClick);
  MenuItemCount = 6;
  TideBitmapFont1.BuildFromFont("Staccato222 BT", PrintableCharacters(), 20, 0);
  TideBitmapFont1.SetRed(10);
  TideBitmapFont1.SetBlue(10);
  TideBitmapFont1.SetGreen(10);
  AddEdit("Edit", "Edit", 430, 452);
  while (!ExtraInfo.empty() && ExtraInfo.back() == '%') ExtraInfo.pop_back();
  MenuEdit->Text = ExtraInfo;
}

void TForm1::BuildHelp() {
  NewMenuGUI();
  AddButton(0, "0", "b_back", 305, 530, 0, 1, &TForm1::HelpBackClick);
  AddButton(1, "1", "b_next", 540, 490, 0, 1, &TForm1::HelpNextClick);
  AddButton(2, "2", "b_prev", 305, 490, 0, 1, &TForm1::HelpPrevClick);
  MenuItemCount = 3;
}

void TForm1::BuildHighScores() {
  NewMenuGUI();
  AddButton(0, "0", "b_clrhiscr", 330, 495, 0, 1, &TForm1::ClearScoresAskClick);
  AddButton(1, "1", "b_viewwhiscr", 290, 520, 0, 1, &TForm1::WorldScoresClick);
  AddButton(2, "2", "b_back", 390, 545, 0, 1, &TForm1::HighScoresBackClick);
  MenuItemCount = 3;
}

void TForm1::BuildClearScores() {
  NewMenuGUI();
  AddButton(0, "0", "b_yes", 380, 394, 0, 1, &TForm1::KeepScoresClick);
  AddButton(1, "1", "b_no", 510, 399, 0, 1, &TForm1::ClearScoresClick);
  MenuItemCount = 2;
}

void TForm1::BuildExitQuestion() {
  NewMenuGUI();
  AddButton(0, "0", "b_yes", 540, 385, 0, 1, &TForm1::ExitYesClick);
  AddButton(1, "1", "b_no", 370, 390, 0, 1, &TForm1::ExitNoClick);
  MenuItemCount = 2;
}

void TForm1::BuildInGameExit() {
  NewMenuGUI();
  // Lit when chosen, as on every other question.
  TTideButton* quit = AddButton(0, "0", "b_no1", 95, 330, 0, 1, &TForm1::QuitToMenuClick);
  AddButton(1, "1", "b_yes1", 230, 330, 0, 1, &TForm1::ResumeClick);
  quit->BringToFront();
  MenuItemCount = 2;
}

void TForm1::BuildNameEntry() {
  NewMenuGUI();
  const bool won = IsGameWon(Level);
  // Both answer buttons start hidden. On a won game the buttons and the name field all move 85
  // right and 25 down.
  AddButton(0, "0", "b_yes1", won ? 315 : 230, won ? 355 : 330, 0, 1, &TForm1::SendScoreYesClick)->Visible = false;
  AddButton(1, "1", "b_no1", won ? 180 : 95, won ? 355 : 330, 0, 1, &TForm1::SendScoreNoClick)->Visible = false;
  MenuItemCount = 2;
  TideBitmapFont1.SetRed(0);
  TideBitmapFont1.SetGreen(0);
  TideBitmapFont1.SetBlue(0);
  TideBitmapFont1.BuildFromFont("Staccato222 BT", PrintableCharacters(), 20, 0);
  AddEdit("editname", "NameEdit", won ? 180 : 95, won ? 376 : 351);
  MenuEdit->Text = PlayerName;
}

// Uses the same state 0, pattern 1 layout as BuildOptions and resizes the button to the new tile.
// An empty slot is ignored.
void TForm1::ReimageSwitch(int slot, bool on) {
  TTideButton* b = MenuButtons[size_t(slot)];
  if (!b) return;
  TImageListItem* picture = Picture(on ? "b_on" : "b_off");
  b->SetWidth(picture ? picture->TileWidth : 0);
  b->SetHeight(picture ? picture->TileHeight : 0);
  b->SetStateImage(0, picture);
  b->SetStatePattern(0, 1);
}

// Pages are numbered 1 to 4, so page 2 shows scr_help2. An out-of-range page, an empty sprite list
// or a missing picture leaves sprite 0 unchanged. The sheet is sized to the whole image, not to
// one tile.
void TForm1::ShowHelpPage(int32_t page) {
  static const char* kPages[] = {"scr_help", "scr_help2", "scr_help3", "scr_help4"};
  if (TideSprite1.Count() == 0 || page < 1 || page > 4) return;
  TSprite* sheet = TideSprite1.Items(0);
  TImageListItem* picture = Picture(kPages[page - 1]);
  if (!picture) return;
  sheet->SetWidth(picture->ImageWidth);
  sheet->SetHeight(picture->ImageHeight);
  sheet->SetImage(picture);
}
