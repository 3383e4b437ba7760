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
// The page the game's world-scores button opens.
std::string WorldPage(const std::vector<TScoreRow>& rows);

// How many rows the world page lists.
constexpr int kWorldPageRows = 100;
