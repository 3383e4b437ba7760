// The publisher's server: the home page and the world scores in the browser,
// and the score submission after a game.
#include "app/form.h"
#include "app/letter_code.h"
#include "app/score_submission.h"
#include "engine/platform/dialogs.h"
#include "engine/platform/http_client.h"

const char kDefaultServerUrl[] = "http://scores.qorvane.invalid";

std::string HandshakeToken(std::string answer) {
  std::string token;
  for (int i = 0; i < 5; ++i) {
    const auto bar = answer.find('|');
    if (bar == std::string::npos) {
      token.clear();
      continue;
    }
    token = answer.substr(0, bar);
    answer = answer.substr(bar + 1);
  }
  return token;
}

std::string ScoreText(const std::string& playerName, int32_t score, const std::string& token,
                      const std::string& extraInfo) {
  std::string text = "type=0|name=" + playerName + "|score=" + std::to_string(score) + "|key=" +
                     kSubmissionKey + "|p=" + token + "|add=" + extraInfo + "|z=";
  while (text.size() % 5) text += '0';
  return text;
}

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
