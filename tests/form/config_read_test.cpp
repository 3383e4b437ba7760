// Reading "Config.cfg" when the form starts.
#include <filesystem>

#include "form_fixture.h"

TEST_F(FormFixture, AConfigFileThatCannotBeReadIsReportedAndTheDefaultsStand) {
  // A folder in the file's place exists but cannot be read as a file.
  std::filesystem::create_directory("Config.cfg");
  testing::internal::CaptureStderr();
  form->LoadConfig();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("Config.cfg"), std::string::npos);
  EXPECT_FALSE(form->FullScreenOn);
  EXPECT_FALSE(form->FullScreenActive);
  EXPECT_TRUE(form->MusicOn);
  EXPECT_TRUE(form->SoundOn);
  EXPECT_EQ(form->HighScores[0].Name, "Anonymous");
}
