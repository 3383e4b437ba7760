// The score server: the home page and the world scores in the browser, and
// the score submission after a game.
#include <algorithm>
#include <chrono>

#include "app/form.h"
#include "engine/platform/dialogs.h"
#include "engine/platform/http_client.h"
#include "protocol/letter_code.h"
#include "protocol/score_submission.h"

namespace {
std::string ServerBase(const TFormOptions& options) {
  std::string base = options.ServerUrl.empty() ? kDefaultServerUrl : options.ServerUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}
constexpr char kUserAgent[] = "Mozilla/3.0 (compatible; Qorvane)";
// The window waits for the server at most this long, both requests together.
constexpr std::chrono::milliseconds kServerBudget{5000};
}  // namespace

void TForm1::OpenURL(const std::string& url) { platform::OpenUrl(url); }

void TForm1::VisitClick() {
  ClickSound();
  OpenURL(ServerBase(options_));
}

void TForm1::WorldScoresClick() { OpenURL(ServerBase(options_) + kWorldScoresPath); }

void TForm1::SubmitScore() {
  const std::string base = ServerBase(options_);
  // One session for both requests: a cookie the handshake sets goes back
  // with the submission.
  platform::HttpSession session(kUserAgent, kServerBudget);
  std::string answer;
  if (!session.Get(base + kHandshakePath, &answer)) answer.clear();
  if (answer.compare(0, 2, "OK") != 0) {
    platform::ShowMessageBox("Qorvane", "Can't connect to server!",
                             platform::MessageBoxKind::Information);
    return;
  }
  const std::string token = HandshakeToken(answer);
  const std::string text = ScoreText(PlayerName, Score, token, ExtraInfo);
  // The letter code uses only letters and digits: safe in a query as it is.
  if (!session.Get(base + kSubmissionPath + EncodeLetters(text), nullptr)) return;
  // The recorded game lets the server check the score by playing it again.
  // A server without this path simply keeps the score unchecked.
  const bool plainToken = !token.empty() && std::all_of(token.begin(), token.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
  if (LastReplay && LastReplay->Score == Score && plainToken)
    session.Post(base + kReplayPath + token, WriteReplay(*LastReplay), nullptr);
}
