// What the player is told when files are missing or cannot be written: one
// message for one cause, not one for every key.
#include <filesystem>

#include "engine/platform/dialogs.h"
#include "form_fixture.h"

namespace {

class FailureMessages : public FormFixture {
 protected:
  void SetUp() override {
    FormFixture::SetUp();
    platform::SetMessageBoxObserver(
        [this](platform::MessageBoxKind, const std::string&, const std::string& text) { shown.push_back(text); });
  }
  void TearDown() override {
    platform::SetMessageBoxObserver(nullptr);
    FormFixture::TearDown();
  }
  size_t Count(const std::string& part) const {
    size_t n = 0;
    for (const auto& s : shown) n += s.find(part) != std::string::npos;
    return n;
  }
  std::vector<std::string> shown;
};

}  // namespace

class MissingSounds : public FailureMessages {
 protected:
  void SetUp() override {
    withSounds = false;
    FailureMessages::SetUp();
    shown.clear();  // the menu music's own message at FormShow
  }
};

TEST_F(MissingSounds, EachMissingFileIsReportedOnceThenStaysQuiet) {
  testing::internal::CaptureStderr();
  for (int i = 0; i < 5; ++i) {
    form->PlaySound("check1");
    form->PlaySound("check2");
  }
  form->FormDestroy();
  testing::internal::GetCapturedStderr();
  // Two sounds and the two modules the game and its end play: each named once.
  ASSERT_EQ(shown.size(), 4u);
  for (const auto& text : shown) EXPECT_EQ(Count(text), 1u) << text;
  EXPECT_EQ(Count("Error loading sound"), 2u);
  EXPECT_EQ(Count(".xm"), 2u);
}

TEST_F(FailureMessages, OneCancelOfTheOptionsInAReadOnlyFolderSaysSoOnce) {
  // The settings cannot be written: their temporary file's place is taken.
  std::filesystem::create_directory("Config.cfg.tmp");
  for (uint16_t key : {uint16_t(platform::VK_ESCAPE), uint16_t(0)}) {
    shown.clear();
    form->LeaveScreen(form->CurrentScreen);
    form->EnterScreen(TScreenId::Options);
    testing::internal::CaptureStderr();
    if (key) {
      Hit(key);  // Escape
      Frame();
    } else {
      form->CancelClick();
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(form->CurrentScreen, TScreenId::MainMenu);
    EXPECT_EQ(Count("Cannot write Config.cfg."), 1u) << (key ? "Escape" : "Cancel");
  }
}
