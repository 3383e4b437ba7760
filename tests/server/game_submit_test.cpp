// The game's online services end to end: a finished game sends its score to
// a real qorvane-server, and to servers gone wrong, through the game-over
// screen's "send score" answer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <iterator>
#include <filesystem>
#include <memory>

#include "app/form.h"
#include "engine/graphics/recording_device.h"
#include "engine/platform/app_loop.h"
#include "engine/platform/clock.h"
#include "engine/platform/dialogs.h"
#include "engine/platform/messages.h"
#include "fake_server.h"
#include "http_probe.h"
#include "protocol/letter_code.h"
#include "protocol/score_submission.h"
#include "server_process.h"

namespace fs = std::filesystem;

namespace {

// The text the game shows when a score cannot be sent; tests look for it in captured stderr.
constexpr char kFailure[] = "Can't connect to server!";

// A main form on the recording device in a folder of its own, talking to `url`.
class GameSubmit : public ::testing::Test {
 protected:
  // Each test runs in a fresh folder named after the process, with Data and Sounds linked in for
  // the form to load from the working folder; headless dialogs send message boxes to stderr.
  void SetUp() override {
    platform::SetHeadlessDialogs(true);
    oldDir_ = fs::current_path();
    dir_ = fs::temp_directory_path() / ("qv_submit_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::create_directory_symlink(fs::path(QV_BIN_DIR) / "Data", dir_ / "Data");
    fs::create_directory_symlink(fs::path(QV_BIN_DIR) / "Sounds", dir_ / "Sounds");
    fs::current_path(dir_);
  }
  // The form is destroyed first, while the test folder is still the working folder.
  void TearDown() override {
    form.reset();
    fs::current_path(oldDir_);
    fs::remove_all(dir_);
  }

  void StartForm(const std::string& serverUrl) {
    TFormOptions options;
    options.AudioOutput = TAudioOutput::None;
    options.ServerUrl = serverUrl;
    // Seeding between FormCreate and FormShow makes the random draws the same on every run.
    form = std::make_unique<TForm1>(loop, clock, &window, options);
    form->FormCreate();
    form->RandomGen.Seed(1);
    form->FormShow();
  }

  // One frame: queued clicks run first, the manual clock moves 1/120 s, then the loop's idle
  // handler, if one is set, runs once.
  void Frame() {
    form->RunDeferredClicks();
    clock.AdvanceSeconds(1.0 / 120.0);
    bool done = false;
    if (platform::IdleHandler* idle = loop.GetIdleHandler()) idle->Idle(done);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Each character goes to the message hook first; the form handles it only when there is no hook
  // or the hook declines it.
  void Type(const std::string& text) {
    for (char c : text) {
      platform::Message m;
      m.Kind = platform::MessageKind::Char;
      m.Char = static_cast<uint8_t>(c);
      m.Key = m.Char;
      if (!loop.GetMessageHook() || !loop.GetMessageHook()(m)) form->HandleMessage(m);
    }
  }

  // A lost game with this score, the name typed, and "yes, send it". Returns
  // what the game wrote to stderr (message boxes, headless) while sending,
  // and how long the window stood still.
  std::string LoseAndSend(const std::string& name, int32_t score, std::chrono::milliseconds* waited = nullptr) {
    // Puts the form into a running game at level 2 with the given score, then ends it; the 200
    // frames are about 1.7 s of manual clock time.
    form->LeaveScreen(form->CurrentScreen);
    form->TideTimer1.SetEnabled(false);
    form->GameTimer.SetEnabled(true);
    form->CurrentScreen = TScreenId::Play;
    form->Level = 2;
    form->Score = score;
    form->PlayerName.clear();  // the name field starts empty
    form->EnterScreen(TScreenId::GameOver);
    Frames(200);  // the count-down, then the name entry
    Type(name);
    form->KeyHit[platform::VK_RETURN] = true;
    Frame();
    EXPECT_EQ(form->PlayerName, name);
    // Only the click is inside the stderr capture and the wall-clock measure.
    testing::internal::CaptureStderr();
    const auto start = std::chrono::steady_clock::now();
    form->SendScoreYesClick();
    const auto stop = std::chrono::steady_clock::now();
    if (waited) *waited = std::chrono::duration_cast<std::chrono::milliseconds>(stop - start);
    return testing::internal::GetCapturedStderr();
  }

  // After the send the game goes on: the high scores are up, frames run, and
  // the score stayed in the local table.
  void ExpectGameGoesOnWithLocalScore(const std::string& name, int32_t score) {
    EXPECT_EQ(form->CurrentScreen, TScreenId::HighScores);
    Frames(3);
    EXPECT_TRUE(form->TideTimer1.Enabled());
    EXPECT_FALSE(form->GameTimer.Enabled());
    bool found = false;
    // Local scores hold text, so the score is compared through to_string.
    for (const auto& entry : form->HighScores) found = found || (entry.Name == name && entry.Score == std::to_string(score));
    EXPECT_TRUE(found) << name << " " << score << " is not in the local table";
  }

  platform::ManualAppLoop loop;
  platform::ManualClock clock;
  RecordingWindow window;
  std::unique_ptr<TForm1> form;
  fs::path dir_;

 private:
  fs::path oldDir_;
};

// The score text inside a recorded submission request, decoded.
std::string SubmittedText(const std::string& head) {
  // Takes the encoded text after inf= up to the next space, which ends the request target; with no
  // space, substr runs to the end of the head.
  const std::string mark = "inf=";
  const size_t at = head.find(mark);
  if (at == std::string::npos) return "";
  const size_t end = head.find(' ', at);
  return DecodeLetters(head.substr(at + mark.size(), end - at - mark.size()));
}

}  // namespace

TEST_F(GameSubmit, AScoreSentToTheRealServerIsOnTheWorldPage) {
  TServerProcess server(QV_SERVER_BIN, (dir_ / "scores.db").string(), (dir_ / "server.log").string());
  ASSERT_TRUE(server.Running());
  StartForm(server.Url());

  const std::string output = LoseAndSend("Mary Read", 4321);
  EXPECT_EQ(output.find(kFailure), std::string::npos) << output;
  ExpectGameGoesOnWithLocalScore("Mary Read", 4321);

  // The high-score screen's world button opens the page the server serves.
  testing::internal::CaptureStderr();
  form->WorldScoresClick();
  const std::string opened = testing::internal::GetCapturedStderr();
  const std::string worldUrl = server.Url() + kWorldScoresPath;
  EXPECT_NE(opened.find("open " + worldUrl), std::string::npos) << opened;
  const TProbeAnswer page = Probe(worldUrl);
  EXPECT_EQ(page.Status, 200);
  // The world page shows the score with a thousands separator.
  EXPECT_NE(page.Body.find("<td class=\"name\">Mary Read</td><td class=\"score\">4,321</td>"), std::string::npos);

  testing::internal::CaptureStderr();
  form->VisitClick();
  // VisitClick opens the server's root URL, and the printed line ends right after it.
  EXPECT_NE(testing::internal::GetCapturedStderr().find("open " + server.Url() + "\n"), std::string::npos);
  EXPECT_EQ(Probe(server.Url() + "/").Status, 200);
}

TEST_F(GameSubmit, ServersGoneWrongGiveTheFailureMessageAndTheGameGoesOn) {
  // A 2 MiB body after a valid-looking prefix.
  const std::string huge = "OK|a|b|c|tok|" + std::string(2 << 20, 'x');
  struct Case {
    const char* what;
    TFakeServer::TAnswer answer;
  } cases[] = {
      {"lower-case ok", [](const std::string&) { return TFakeServer::Response("200 OK", "ok|a|b|c|tok|"); }},
      {"an error status", [](const std::string&) { return TFakeServer::Response("500 Oops", "OK|a|b|c|tok|"); }},
      {"an HTML page", [](const std::string&) { return TFakeServer::Response("200 OK", "<html>Hello</html>"); }},
      {"not HTTP at all", [](const std::string&) { return std::string("\x01\xFFgarbage\r\n\r\n", 14); }},
      {"an empty body", [](const std::string&) { return TFakeServer::Response("200 OK", ""); }},
      {"a huge body", [&](const std::string&) { return TFakeServer::Response("200 OK", huge); }},
      {"no answer ever", [](const std::string&) { return std::optional<std::string>(); }},
  };
  // One server that goes wrong in each case's way in turn, one game that
  // plays and sends a game per case.
  std::atomic<size_t> current{0};
  // The fake server calls this on its own thread, hence the atomic index; each game gets the case
  // set just before it.
  TFakeServer fake([&](const std::string& head) { return cases[current].answer(head); });
  ASSERT_GT(fake.Port(), 0);
  StartForm(fake.Url());
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    current = i;
    const size_t before = fake.Requests().size();
    const std::string name = "Cap" + std::to_string(i);
    const int32_t score = 2000 + int32_t(i);
    std::chrono::milliseconds waited{};
    const std::string output = LoseAndSend(name, score, &waited);
    // The failure message appears whether the server answers badly or never answers.
    EXPECT_NE(output.find(kFailure), std::string::npos) << output;
    // Only the handshake was tried; the window waited a few seconds at most.
    EXPECT_EQ(fake.Requests().size(), before + 1);
    EXPECT_LT(waited.count(), 9000);
    ExpectGameGoesOnWithLocalScore(name, score);
  }
}

TEST_F(GameSubmit, ARefusedConnectionGivesTheFailureMessage) {
  StartForm("http://127.0.0.1:" + std::to_string(ClosedPort()));
  std::vector<platform::MessageBoxKind> kinds;
  // Every message box reaches the observer; only those with the failure text are kept, so exactly
  // one Information box is expected.
  platform::SetMessageBoxObserver([&](platform::MessageBoxKind kind, const std::string&, const std::string& text) {
    if (text == kFailure) kinds.push_back(kind);
  });
  const std::string output = LoseAndSend("Nobody", 1500);
  // Cleared before the checks, since the observer holds a reference to the local vector.
  platform::SetMessageBoxObserver(nullptr);
  EXPECT_NE(output.find(kFailure), std::string::npos) << output;
  // An information message, not an error.
  EXPECT_EQ(kinds, std::vector<platform::MessageBoxKind>{platform::MessageBoxKind::Information});
  ExpectGameGoesOnWithLocalScore("Nobody", 1500);
}

TEST_F(GameSubmit, AShortAnswerSendsAnEmptyTokenAndNoMessage) {
  // Four fields, no token: the game still submits, with an empty p= field, and shows no failure.
  TFakeServer fake([](const std::string&) { return TFakeServer::Response("200 OK", "OK|a|b|c"); });
  StartForm(fake.Url());
  const std::string output = LoseAndSend("Ann", 1700);
  EXPECT_EQ(output.find(kFailure), std::string::npos) << output;
  const auto requests = fake.Requests();
  // The handshake, then the submission as a GET to the submission path.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].rfind(std::string("GET ") + kSubmissionPath, 0), 0u) << requests[1];
  EXPECT_NE(SubmittedText(requests[1]).find("|p=|add="), std::string::npos) << SubmittedText(requests[1]);
  ExpectGameGoesOnWithLocalScore("Ann", 1700);
}

TEST_F(GameSubmit, HandshakeAndSubmissionShareOneSession) {
  TFakeServer fake([](const std::string& head) {
    // Only the handshake query gets the token and a cookie; the submission must send the cookie
    // back and carry t0ken in p=.
    if (head.find("version&prg=Qorvane") != std::string::npos)
      return TFakeServer::Response("200 OK", "OK|Qorvane|1|60|t0ken|", "Set-Cookie: crew=black-pearl; Path=/\r\n");
    return TFakeServer::Response("200 OK", "OK");
  });
  StartForm(fake.Url());
  LoseAndSend("Jack", 999);
  const auto requests = fake.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(requests[0].find("Accept: text/html, */*"), std::string::npos) << requests[0];
  EXPECT_NE(requests[1].find("Cookie: crew=black-pearl"), std::string::npos) << requests[1];
  const std::string text = SubmittedText(requests[1]);
  // The decoded submission begins with type, name, score, the one-character key and the token, in
  // that order.
  EXPECT_EQ(text.rfind("type=0|name=Jack|score=999|key=" + std::string(1, kSubmissionKey) + "|p=t0ken|add=", 0), 0u)
      << text;
}
