/*
 * Gives each test a fresh folder of its own holding links to the built Data and, unless withSounds
 * is cleared, Sounds. It runs a form there with no audio output and a server address nothing
 * listens on. Frame drives the form one tick of the manual clock, and Type feeds characters
 * through the loop's hook first.
 */
#include "form_fixture.h"

#include <unistd.h>

#include <filesystem>

#include "engine/platform/dialogs.h"
#include "engine/sprite/sprite.h"

namespace fs = std::filesystem;

void FormFixture::SetUp() {
  platform::SetHeadlessDialogs(true);
  oldDir_ = fs::current_path().string();
  dir_ = (fs::temp_directory_path() / ("qv_form_" + std::to_string(getpid()))).string();
  // Clears what an earlier run with the same process id left behind.
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  fs::create_directory_symlink(fs::path(QV_BIN_DIR) / "Data", fs::path(dir_) / "Data");
  if (withSounds)
    fs::create_directory_symlink(fs::path(QV_BIN_DIR) / "Sounds", fs::path(dir_) / "Sounds");
  // The form reads and writes files such as Config.cfg by relative path, so they land in this
  // folder.
  fs::current_path(dir_);
  TFormOptions options;
  options.AudioOutput = TAudioOutput::None;
  options.ServerUrl = "http://127.0.0.1:9";  // nothing listens: the submission fails at once
  form = std::make_unique<TForm1>(loop, clock, &window, options);
  form->FormCreate();
  form->RandomGen.Seed(1);
  form->FormShow();
}

void FormFixture::TearDown() {
  // The form is destroyed while its folder still exists.
  form.reset();
  fs::current_path(oldDir_);
  fs::remove_all(dir_);
}

void FormFixture::Frame() {
  form->RunDeferredClicks();
  // One frame is 1/120 s of the manual clock.
  clock.AdvanceSeconds(1.0 / 120.0);
  bool done = false;
  if (platform::IdleHandler* idle = loop.GetIdleHandler()) idle->Idle(done);
}

void FormFixture::Type(const std::string& text) {
  for (char c : text) {
    platform::Message m;
    m.Kind = platform::MessageKind::Char;
    m.Char = static_cast<uint8_t>(c);
    m.Key = m.Char;
    // The hook sees each character first; the form handles it only if there is no hook or the hook
    // declines it.
    if (!loop.GetMessageHook() || !loop.GetMessageHook()(m)) form->HandleMessage(m);
  }
}

TSprite* FormFixture::SpriteNamed(const std::string& name) const {
  for (int32_t i = 0; i < form->TideSprite1.Count(); ++i)
    if (form->TideSprite1.Items(i)->Name == name) return form->TideSprite1.Items(i);
  return nullptr;
}
