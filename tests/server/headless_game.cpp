/*
 * Drives the game form headless from the binaries folder. Scripted messages reach it through the
 * message hook or the form, and each frame runs inside the harness's tick. Play advances frame by
 * frame until a replay exists or the tick limit is reached.
 */
#include "headless_game.h"

#include <functional>

// The old working folder is saved in the initializer, before the change, so the destructor can
// restore it.
THeadlessGame::THeadlessGame(std::vector<ScriptEvent> script, const std::string& serverUrl)
    : oldDir_(std::filesystem::current_path()) {
  std::filesystem::current_path(QV_BIN_DIR);
  TFormOptions options;
  options.AudioOutput = TAudioOutput::None;
  if (!serverUrl.empty()) options.ServerUrl = serverUrl;
  form_ = std::make_unique<TForm1>(loop_, clock_, &window_, options);
  run_.Script = std::move(script);
  harness_ = std::make_unique<RunHarness>(
      run_, *form_,
      [this](const platform::Message& m) {
        if (!loop_.GetMessageHook() || !loop_.GetMessageHook()(m)) form_->HandleMessage(m);
        form_->RunDeferredClicks();
      },
      [] {});
  form_->TickWrapper = [this](const std::function<void()>& frame) { harness_->Tick(frame); };
}

THeadlessGame::~THeadlessGame() { std::filesystem::current_path(oldDir_); }

void THeadlessGame::PlayUntilTheGameEnds(int64_t maxTicks) {
  form_->Play.Drawing = false;
  while (!form_->LastReplay && harness_->Ticks() < maxTicks) {
    form_->RunDeferredClicks();
    clock_.AdvanceSeconds(1.0 / 120.0);
    bool done = false;
    loop_.GetIdleHandler()->Idle(done);
  }
}
