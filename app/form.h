#pragma once
// TForm1: the main form. It owns every engine component and the game-wide
// state, builds and tears down screens, and runs the menu frame.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/high_scores.h"
#include "app/replay.h"
#include "engine/audio/tide_music.h"
#include "engine/audio/tide_sound3d.h"
#include "engine/graphics/tide_font.h"
#include "engine/graphics/tide_image_list.h"
#include "engine/graphics/tide_screen.h"
#include "engine/gui/tide_bitmap_font.h"
#include "engine/gui/tide_gui.h"
#include "engine/platform/app_loop.h"
#include "engine/platform/clock.h"
#include "engine/platform/messages.h"
#include "engine/platform/window.h"
#include "engine/sprite/tide_sprite.h"
#include "engine/timing/tide_timer.h"
#include "game/game_random.h"
#include "game/game_vars.h"
#include "game/play.h"
#include "game/play_shell.h"

class TTideGUIList;
class TTideButton;
class TTideEdit;
class TKeyCurs;
class TSprite;

struct TFormOptions {
  TAudioOutput AudioOutput = TAudioOutput::Device;
  std::string ServerUrl;  // base URL of the score server
  // Folder of Config.cfg when the working folder cannot take it ("" = working folder).
  std::string SettingsFolder;
  // --windowed / --fullscreen: this run only; the saved option stays as it was.
  std::optional<bool> FullScreenForRun;
  // The asset archive, already being read on a thread of its own (or null:
  // FormCreate reads it).
  TArchivePreload* ArchivePreload = nullptr;
  // --dev-keys: Space and Z are the development keys (tests, bots).
  bool DevKeys = false;
};

class TForm1 : public TGameVars, public TPlayShell {
 public:
  TForm1(platform::AppLoop& loop, platform::Clock& clock, platform::Window* window,
         const TFormOptions& options = {});
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // Components, in the order the form owns them.
  TTideScreen TideScreen1;
  TTideImageList TideImageList1;
  TTideFont TideFont1;
  TTideSprite TideSprite1;
  TTideGUI TideGUI1;
  TTideBitmapFont TideBitmapFont1;
  TTideMusic TideMusic1;
  TTideSound3D Sound3D;
  TTideTimer TideTimer1;
  TTideTimer GameTimer;
  TGameRandom RandomGen;
  // The play of the level intro, play and level-complete screens, and the play state.
  TPlay Play;

  // Game-wide variables beyond those the play shares (TGameVars).
  int32_t MenuIndex = 0;
  bool FullScreenOn = false;
  bool FullScreenActive = false;
  std::string ExtraInfo;
  std::string PlayerName;
  THighScoreTable HighScores;
  bool SavedSoundOn = false, SavedMusicOn = false, SavedFullScreenOn = false;
  std::string SavedExtraInfo;
  int32_t CaretTicks = 0;
  bool ScoreCountdown = false;
  bool HandOverToMenu = false;
  std::array<TSprite*, 4> MapParts{};

  // Form fields of the menu screens.
  TTideGUIList* MenuGUI = nullptr;
  std::array<TTideButton*, 6> MenuButtons{};
  // The OnClick handler of each keyboard position's button.
  std::array<void (TForm1::*)(), 6> MenuHandlers{};
  int32_t MenuItemCount = 0;
  TTideEdit* MenuEdit = nullptr;
  TKeyCurs* KeyCursor = nullptr;
  bool EditActive = false;
  int32_t HelpPage = 0;

  // Form events.
  void FormCreate();
  void FormShow();
  void FormDestroy();
  void FormKeyDown(uint16_t key);
  void FormKeyUp(uint16_t key);
  void HandleMessage(const platform::Message& message);
  void TideTimer1Timer();
  void GameTimerTimer();

  // Screens (screens.cpp).
  void EnterScreen(TScreenId id) override;
  void LeaveScreen(TScreenId id) override;

  // Settings file (settings.cpp).
  void LoadConfig();
  // Writes the file; a failure is shown unless told to stay quiet (the second
  // write of one action). Returns whether the file was written.
  bool SaveConfig(bool reportFailure = true);
  bool LastConfigWriteOk = true;
  // Where Config.cfg is read from: the settings folder's file, or the one
  // beside the data when the settings folder has none yet.
  std::string ConfigReadPath() const;
  std::string ConfigWritePath() const;

  // Button handlers (menu_handlers.cpp, dialog_frames.cpp).
  void StartGameClick();
  void OptionsClick();
  void HighScoresClick();
  void HelpClick();
  void VisitClick();
  void ExitClick();
  void FullScreenSwitchClick();
  void MusicSwitchClick();
  void SoundSwitchClick();
  void ApplyClick();
  void CancelClick();
  void HelpBackClick();
  void HelpNextClick();
  void HelpPrevClick();
  void HighScoresBackClick();
  void ClearScoresAskClick();
  void WorldScoresClick();
  void KeepScoresClick();
  void ClearScoresClick();
  void ExitYesClick();
  void ExitNoClick();
  void ResumeClick();
  void QuitToMenuClick();
  void SendScoreNoClick();
  void SendScoreYesClick();
  void DrawHighScores();

  // Online services (online.cpp).
  void SubmitScore();
  void OpenURL(const std::string& url);

  // Sound by name; a failing sound is shown and the game goes on.
  void PlaySound(const std::string& name) override;
  void PlayModule(const std::string& name);
  void StopModule(const std::string& name);
  void PlaySong(const std::string& name);
  // The button click of the menus: the song "check" when sound is on.
  void ClickSound();
  // One module for another, when the music is on.
  void SwapMusic(const std::string& from, const std::string& to);

  // The picture of `name`; a missing one stops the game with a message.
  TImageListItem* Picture(const std::string& name) override;

  // Random(n) of the game's one generator.
  int32_t Random(int32_t n) { return RandomGen.Random(n); }

  // Closing the form ends the message loop.
  std::function<void()> OnClose;
  void Close();
  bool Closed() const { return closed_; }

  // Wraps every timer call (the run harness counts and feeds ticks here).
  std::function<void(const std::function<void()>&)> TickWrapper;
  // Whether the timer call now running draws its frame. Each call starts
  // with the loop's word (a frame that will not be shown is not drawn); the
  // tick wrapper may change it before the frame runs. A frame not drawn runs
  // exactly the logic of one that is: drawing never changes the game.
  bool Drawing = true;

  const TFormOptions& Options() const { return options_; }

  // Recording of every game (replay_form.cpp): the recorder counts the game
  // ticks and takes the inputs; a finished recording goes to OnReplayRecorded.
  TReplayRecorder Recorder;
  std::function<void(const TReplay&)> OnReplayRecorded;
  // The game last recorded: the score submission sends it along.
  std::optional<TReplay> LastReplay;
  void EndRecording(const char* how);
  // Starts a recorded game as "Start game" started it.
  void StartReplay(const TReplay& replay);

  // Button clicks from the mouse run once the GUI has finished with the
  // message: a handler may free the very button that was clicked.
  void RunDeferredClicks();

 private:
  void RunTimer(void (TForm1::*handler)());
  // Menu frames (menu_frames.cpp).
  void SplashFrame();
  void MenuFrame();
  void OptionsFrame();
  void NavigateCyclic(uint16_t plusKey, uint16_t minusKey, bool withSound);
  void NavigateHelp();
  void NavigateOptions();
  bool TakeKey(uint16_t key);
  void BeginFrame();
  void EndFrame();
  void DrawBackground();
  void CaretBlink();
  // Runs the OnClick handler of the button at MenuIndex, if it has one.
  void ClickMenuButton();
  // Return on a menu or dialog: the click sound when asked for, the button at
  // MenuIndex, and the Return latch cleared.
  void ActivateMenuButton(bool withSound);
  // Screen building blocks (screens.cpp).
  void ClearLatches() { KeyHit.fill(false); }
  void ShowPointerOnMenus();
  void FreeAllSprites();
  void FreeGUI();
  void NewCursor();
  TSprite* MakePicture(float x, float y, int32_t z, const std::string& image, const std::string& name,
                       int32_t alpha);
  // Moves every sprite by the menus' negligible move count.
  void Settle();
  void FreeByName(const std::string& name);
  // Frames of the timed screens (timed_screens.cpp).
  void WorldMapFrame();
  void StageCompleteFrame();
  void GameCompleteFrame();
  // Widget builders (menu_builders.cpp).
  void NewMenuGUI();
  TTideButton* AddButton(int slot, const std::string& name, const std::string& image, int32_t left,
                         int32_t top, int32_t p0, int32_t p3, void (TForm1::*onClick)());
  // The 12-character edit field of the options and the name entry.
  void AddEdit(const std::string& image, const std::string& name, int32_t left, int32_t top);
  void BuildMainMenu();
  void BuildOptions();
  void BuildHelp();
  void BuildHighScores();
  void BuildClearScores();
  void BuildExitQuestion();
  void BuildInGameExit();
  void BuildNameEntry();
  void ReimageSwitch(int slot, bool on);
  void ShowHelpPage(int32_t page);
  void RestoreOptions();
  // Dialog frames (dialog_frames.cpp).
  void InGameExitFrame();
  void GameOverFrame();
  void LeaveToMenu(bool submit);
  // Play is over: the menu timer takes the frames from the game timer.
  void HandOverToMenuTimer();

  // Switches full screen for this run only (FullScreenForRun).
  void ApplyRunWindowMode();

  platform::Window* window_;
  platform::AppLoop& loop_;
  TFormOptions options_;
  // The full-screen option as the settings file holds it, while a run-only
  // window mode stands in for it.
  bool savedFileFullScreen_ = false;
  std::vector<void (TForm1::*)()> deferredClicks_;
  bool closed_ = false;
  // A sound call's failure is shown once; the same failure again stays quiet.
  void GuardAudio(const std::function<void()>& call);
  std::set<std::string> reportedAudioErrors_;
};
