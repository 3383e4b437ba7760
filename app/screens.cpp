// Entering and leaving screens: what each screen puts up and takes down.
#include "app/form.h"
#include "app/key_cursor.h"
#include "app/map_part.h"
#include "app/menu_screen.h"
#include "app/screen_timing.h"
#include "engine/graphics/image_list.h"
#include "engine/platform/dialogs.h"
#include "engine/gui/tide_button.h"
#include "engine/gui/tide_edit.h"
#include "engine/gui/tide_gui_list.h"
#include "game/level_rules.h"

// Frees sprite 0 again and again, at most as many times as there were sprites at the start, and
// stops once the list is empty. It then sweeps with Dead() and drops KeyCursor and MapParts, which
// pointed at sprites just freed.
void TForm1::FreeAllSprites() {
  const int32_t n = TideSprite1.Count();
  for (int32_t i = 0; i < n && TideSprite1.Count() > 0; ++i) TideSprite1.FreeSprite(TideSprite1.Items(0));
  TideSprite1.Dead();
  KeyCursor = nullptr;
  MapParts.fill(nullptr);
}

// With no list built, this only clears the pointers.
void TForm1::FreeGUI() {
  if (MenuGUI) TideGUI1.DestroyList(MenuGUI);
  MenuGUI = nullptr;
  // The widgets went with their list: nothing may point at them any more.
  MenuButtons.fill(nullptr);
  MenuEdit = nullptr;
}

// A single move with kMenuMoveCount runs each sprite's DoMove without travel, so a new cursor and
// new pictures take their places before the first frame is drawn.
void TForm1::Settle() { TideSprite1.Move(kMenuMoveCount); }

void TForm1::NewCursor() { KeyCursor = TideSprite1.Make<TKeyCurs>(*this); }

// Returns the new sprite so a caller can adjust it, as the world map does with Visible.
TSprite* TForm1::MakePicture(float x, float y, int32_t z, const std::string& image, const std::string& name,
                             int32_t alpha) {
  return TideSprite1.Make<TMenuScreen>(TideImageList1.ImageList(), x, y, z, image, name, alpha, true);
}

// Frees every sprite with that name, and clears KeyCursor when the cursor is one of them so no
// pointer to a freed sprite is kept. The loop is bounded by both the starting count and the
// current count.
void TForm1::FreeByName(const std::string& name) {
  const int32_t n = TideSprite1.Count();
  for (int32_t i = 0; i < n && i < TideSprite1.Count(); ++i) {
    TSprite* s = TideSprite1.Items(i);
    if (s->Name != name) continue;
    if (s == KeyCursor) KeyCursor = nullptr;
    TideSprite1.FreeSprite(s);
  }
}

// Each case sets CurrentScreen and puts up its GUI, pictures and cursor, and most cases clear the
// key latches. Whatever the id, the pointer's visibility is brought in line with the new screen at
// the end.
void TForm1::EnterScreen(TScreenId id) {
  switch (id) {
    case TScreenId::InGameExit:
      ClearLatches();
      CurrentScreen = TScreenId::InGameExit;
      BuildInGameExit();
      NewCursor();
      MakePicture(25, 75, 2000, "scr_exitgame", "menuexitgame", 255);
      // The question opens on sailing on: leaving the game is the deliberate choice.
      MenuIndex = 1;
      Settle();
      break;
    case TScreenId::Splash:
      CurrentScreen = TScreenId::Splash;
      MakePicture(220, 170, 20, "logo", "logo", 0);
      Settle();
      break;
    case TScreenId::MainMenu:
      CurrentScreen = TScreenId::MainMenu;
      NewCursor();
      MenuIndex = 0;
      Settle();
      ClearLatches();
      BuildMainMenu();
      // Coming back to the main menu resets the game to level 1, score 0 and three lives.
      Level = 1;
      Score = 0;
      Lives = 3;
      break;
    case TScreenId::Help:
      ClearLatches();
      HelpPage = 1;
      CurrentScreen = TScreenId::Help;
      BuildHelp();
      MakePicture(300, 200, 20, "scr_help", "scr_Help", 255);
      NewCursor();
      MenuIndex = 1;
      Settle();
      break;
    case TScreenId::Options:
      ClearLatches();
      CurrentScreen = TScreenId::Options;
      BuildOptions();
      MakePicture(250, 220, 20, "scr_opt", "scrOptions", 255);
      // The options as they stand on entry are copied to the Saved fields, which the dump reports
      // beside the live ones.
      SavedSoundOn = SoundOn;
      SavedMusicOn = MusicOn;
      SavedFullScreenOn = FullScreenOn;
      SavedExtraInfo = ExtraInfo;
      NewCursor();
      MenuIndex = 1;
      EditActive = false;
      Settle();
      break;
    case TScreenId::HighScores:
      ClearLatches();
      CurrentScreen = TScreenId::HighScores;
      BuildHighScores();
      MakePicture(260, 190, 20, "scr_hiscr", "scrHiscr", 255);
      NewCursor();
      MenuIndex = 0;
      Settle();
      break;
    case TScreenId::ClearScores:
      ClearLatches();
      CurrentScreen = TScreenId::ClearScores;
      FreeGUI();
      BuildClearScores();
      NewCursor();
      Settle();
      MakePicture(310, 284, 20, "scr_clearhiscr", "clearhiscr", 255);
      break;
    case TScreenId::ExitQuestion:
      ClearLatches();
      CurrentScreen = TScreenId::ExitQuestion;
      BuildExitQuestion();
      NewCursor();
      MakePicture(310, 270, 20, "scr_ExitTheGame", "exitthegame", 255);
      MenuIndex = 1;
      Settle();
      break;
    case TScreenId::GameOver: {
      // The recording is closed with "over" before anything else on this screen happens.
      EndRecording("over");
      ClearLatches();
      SwapMusic("gamemusic", "losemusic");
      while (!PlayerName.empty() && PlayerName.back() == '%') PlayerName.pop_back();
      CurrentScreen = TScreenId::GameOver;
      CaretTicks = 0;
      BuildNameEntry();
      NewCursor();
      KeyCursor->Visible = false;
      // A lost game shows the final score and starts the countdown before the name is asked; a won
      // game opens name entry at once. Both branches use MenuEdit, so BuildNameEntry must have set
      // it.
      if (!IsGameWon(Level)) {
        MakePicture(25, 75, 2000, "scr_gameover", "yourscoreis", 255);
        MenuEdit->Visible = false;
        ScoreCountdown = true;
      } else {
        MakePicture(110, 100, 2000, "scr_youlose", "yourscoreis", 255);
        ScoreCountdown = false;
        MenuEdit->Visible = true;
        MenuEdit->Click();
        NameEntryActive = true;
      }
      MenuIndex = 1;
      HandOverToMenu = false;
      Settle();
      break;
    }
    case TScreenId::Play:
      ClearLatches();
      CurrentScreen = TScreenId::Play;
      TideFont1.SetFont("Staccato222 BT", 24, TFontStyles{});
      TideFont1.SetColor(MakeColor(0, 0, 0, 255));
      Play.EnterPlay();
      break;
    case TScreenId::LevelIntro:
      CurrentScreen = TScreenId::LevelIntro;
      Play.EnterLevelIntro();
      TideFont1.SetFont("Friday13", 35, TFontStyles{});
      TideFont1.SetColor(MakeColor(255, 255, 255, 255));
      if (SoundOn) PlaySound("begin");
      ClearLatches();
      break;
    case TScreenId::LevelComplete:
      // The latches go, but not the keys held down: a key still down when the
      // next level starts (Ctrl, kept down through the banner) is down for it.
      // KeyHeld follows the key messages alone, and they are all recorded.
      ClearLatches();
      Play.EnterLevelComplete();
      CurrentScreen = TScreenId::LevelComplete;
      if (SoundOn) PlaySound("stagecompl");
      MakePicture(25, 75, 2000, "scr_levcompl", "levelcompl", 255);
      ScreenTicks = 0;
      break;
    case TScreenId::WorldMap: {
      // The screen colour is set to black for the map's fade-in.
      CurrentScreen = TScreenId::WorldMap;
      TideScreen1.SetRed(0);
      TideScreen1.SetGreen(0);
      TideScreen1.SetBlue(0);
      // The way sailed and the forts taken so far: each marker shows once the
      // stages before FromStage are done.
      struct Marker {
        const char* Image;
        const char* Name;
        float X, Y;
        int32_t Z;
        int32_t FromStage;  // 0: always
      };
      static constexpr Marker kMarkers[] = {
          {"worldmap", "worldmap", 0, 0, 1, 0}, {"way1", "way1", 87, 255, 2, 1},
          {"way2", "way2", 300, 137, 2, 2},     {"way3", "way3", 654, 198, 2, 3},
          {"ikes", "ikes1", 215, 380, 2, 1},    {"ikes", "ikes2", 180, 160, 2, 2},
          {"ikes", "ikes2", 518, 115, 2, 3},
      };
      // Example: with StageIndex(Level) at 2, the map, way1, way2, ikes1 and the first ikes2 show,
      // while way3 and the second ikes2 stay hidden. All markers are made either way.
      for (const Marker& m : kMarkers)
        MakePicture(m.X, m.Y, m.Z, m.Image, m.Name, 255)->Visible = m.FromStage == 0 || StageIndex(Level) >= m.FromStage;
      ScreenTicks = 0;
      break;
    }
    case TScreenId::StageComplete: {
      // The collected map piece of the mega-fort goes first.
      for (int32_t i = 0; i < TideSprite1.Count(); ++i) {
        TSprite* s = TideSprite1.Items(i);
        if (s->Name == "megafortminimap" && std::string(s->ClassName()) != "TMapPart") s->Dead();
      }
      TideSprite1.Dead();
      CurrentScreen = TScreenId::StageComplete;
      MakePicture(25, 75, 2000, "scr_stagecompl", "levelcompl", 255);
      static constexpr float kPlaces[4][2] = {{106, 257}, {222, 257}, {106, 371}, {222, 371}};
      TImageListItem* minimap = Picture("minimap");
      for (int i = 0; i < 4; ++i)
        MapParts[size_t(i)] = TideSprite1.Make<TMapPart>(minimap, kPlaces[i][0], kPlaces[i][1], i);
      // The pieces of the stages finished before this one are there already.
      const int32_t shown = IsMegaFortLevel(Level) ? StageIndex(Level) : 0;
      for (int32_t i = 0; i < shown; ++i) MapParts[size_t(i)]->SetAlpha(255);
      Settle();
      if (SoundOn) PlaySound("levcompl");
      ScreenTicks = 0;
      ClearLatches();
      break;
    }
    case TScreenId::GameComplete:
      ClearLatches();
      CurrentScreen = TScreenId::GameComplete;
      MakePicture(0, 0, 10, "gamecompl", "gamecompl", 255);
      ScreenTicks = 0;
      break;
    default:
      break;
  }
  ShowPointerOnMenus();
}

// The menus take mouse clicks, so they show the system pointer; play and the
// dialogs over it are keyboard only and hide it.
void TForm1::ShowPointerOnMenus() {
  bool menu = false;
  switch (CurrentScreen) {
    case TScreenId::MainMenu:
    case TScreenId::Help:
    case TScreenId::Options:
    case TScreenId::HighScores:
    case TScreenId::ClearScores:
    case TScreenId::ExitQuestion: menu = true; break;
    default: break;
  }
  // The platform call is made only when the wanted state differs from the one recorded in
  // TideScreen1.
  if (menu == TideScreen1.ShowMouseCursor) return;
  TideScreen1.ShowMouseCursor = menu;
  platform::SetMouseCursorVisible(menu);
}

// Undoes what EnterScreen put up for the same id.
void TForm1::LeaveScreen(TScreenId id) {
  switch (id) {
    case TScreenId::InGameExit:
      if (KeyCursor) TideSprite1.FreeSprite(KeyCursor);
      KeyCursor = nullptr;
      FreeByName("menuexitgame");
      TideSprite1.Dead();
      FreeGUI();
      break;
    case TScreenId::Splash:
      FreeAllSprites();
      break;
    case TScreenId::MainMenu:
    case TScreenId::Help:
    case TScreenId::HighScores:
    case TScreenId::ExitQuestion:
      FreeGUI();
      FreeAllSprites();
      break;
    case TScreenId::Options:
      if (MenuEdit) {
        // The edit's text is taken into ExtraInfo before SaveConfig writes the options.
        ExtraInfo = MenuEdit->Text;
        MenuEdit->ReleaseFocus();
      }
      SaveConfig();
      FreeGUI();
      FreeAllSprites();
      break;
    case TScreenId::ClearScores:
      FreeAllSprites();
      FreeGUI();
      break;
    case TScreenId::Play:
      // The play frees its scene; nothing of the shell may point into it.
      Play.LeavePlay();
      FreeAllSprites();
      break;
    case TScreenId::GameOver:
      FreeByName("yourscoreis");
      if (KeyCursor) TideSprite1.FreeSprite(KeyCursor);
      KeyCursor = nullptr;
      FreeGUI();
      break;
    case TScreenId::LevelComplete:
      // Searches again from the start after every sweep, since Dead() changes the list, until no
      // sprite named levelcompl is left.
      for (;;) {
        TSprite* found = nullptr;
        for (int32_t i = 0; i < TideSprite1.Count() && !found; ++i)
          if (TideSprite1.Items(i)->Name == "levelcompl") found = TideSprite1.Items(i);
        if (!found) break;
        found->Dead();
        TideSprite1.Dead();
      }
      break;
    case TScreenId::WorldMap:
      // Every sprite is marked dead, then all are removed in one sweep.
      for (int32_t i = 0; i < TideSprite1.Count(); ++i) TideSprite1.Items(i)->Dead();
      TideSprite1.Dead();
      break;
    case TScreenId::StageComplete:
      // The parts are marked dead and swept before MapParts is cleared; the picture named
      // levelcompl is then freed by name.
      for (TSprite* part : MapParts)
        if (part) part->Dead();
      TideSprite1.Dead();
      MapParts.fill(nullptr);
      FreeByName("levelcompl");
      ClearLatches();
      break;
    default:
      break;
  }
}
