// The publisher's server: the home page and the world scores in the browser,
// and the score submission after a game.
#include "app/form.h"
#include "app/letter_code.h"
#include "app/score_submission.h"
#include "engine/platform/dialogs.h"
#include "engine/platform/http_client.h"

namespace {
std::string ServerBase(const TFormOptions& options) {
  std::string base = options.ServerUrl.empty() ? kDefaultServerUrl : options.ServerUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}
constexpr char kUserAgent[] = "Mozilla/3.0 (compatible; Qorvane)";
}  // namespace

void TForm1::OpenURL(const std::string& url) { platform::OpenUrl(url); }

void TForm1::VisitClick() {
  ClickSound();
  OpenURL(ServerBase(options_));
}

void TForm1::WorldScoresClick() { OpenURL(ServerBase(options_) + "/cgi/version.pl?prg=Qorvane&show&type=0"); }

void TForm1::SubmitScore() {
  const std::string base = ServerBase(options_);
  std::string answer;
  if (!platform::HttpGet(base + "/cgi/version.pl?version&prg=Qorvane", &answer, kUserAgent)) answer.clear();
  if (answer.compare(0, 2, "OK") != 0) {
    platform::ShowMessageBox("Qorvane", "Can't connect to server!");
    return;
  }
  const std::string text = ScoreText(PlayerName, Score, HandshakeToken(answer), ExtraInfo);
  // The letter code uses only letters and digits: safe in a query as it is.
  platform::HttpGet(base + "/cgi/version.pl?hs&prg=Qorvane&inf=" + EncodeLetters(text), nullptr, kUserAgent);
}
