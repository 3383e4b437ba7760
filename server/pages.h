#pragma once
// The server's two HTML pages: the home page and the world high scores.
#include <string>
#include <string_view>
#include <vector>

#include "server/score_store.h"

// The text with & < > " ' as character references: safe in element content
// and in quoted attributes.
std::string HtmlEscape(std::string_view text);

// The page the game's web-site button opens; `best` are a few top scores.
std::string HomePage(const std::vector<TScoreRow>& best);
// The page the game's world-scores button opens. A server that checks games
// shows the checked scores there, each with its replay, and every score on
// the page of all scores.
enum class TWorldView { Plain, Verified, All };
std::string WorldPage(const std::vector<TScoreRow>& rows, TWorldView view = TWorldView::Plain);

// The server's own paths of recorded games.
constexpr char kAllScoresPath[] = "/qorvane/scores";
constexpr char kReplayDownloadPath[] = "/qorvane/replay/";  // + the score's number

// How many rows the world page lists.
constexpr int kWorldPageRows = 100;
