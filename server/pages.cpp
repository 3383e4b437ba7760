/*
 * Builds the server's two HTML pages, the home page and the world score board, as strings. Each
 * page is one template: Page fills the shared head's placeholders with the title, the tagline and
 * two copies of the card layout for narrow screens, then appends the page's own body and the
 * shared foot. ScoreTable turns score rows into the table that both pages show, and puts every
 * name and reason through HtmlEscape. Nothing is kept between calls; each call builds its page
 * anew from the rows it is given.
 */
#include "server/pages.h"

#include <ctime>

#include "protocol/score_submission.h"

namespace {

// Shared by both pages: a night sea with a parchment chart on it.
constexpr char kHead[] = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>@TITLE@</title>
<style>
  :root { --ink: #3b2412; --gold: #f3c44e; --sea: #0b2a45; --deep: #061726; }
  * { box-sizing: border-box; }
  html { background: var(--deep); }
  body {
    margin: 0; min-height: 100vh; color: var(--ink);
    font-family: Georgia, "DejaVu Serif", "Liberation Serif", serif;
    background:
      radial-gradient(ellipse at 50% -10%, #2d6f99 0%, rgba(45,111,153,0) 60%),
      repeating-linear-gradient(172deg, rgba(255,255,255,0.035) 0 2px, transparent 2px 26px),
      linear-gradient(180deg, #12456b 0%, var(--sea) 45%, var(--deep) 100%);
    display: flex; flex-direction: column; align-items: center;
  }
  header, main, footer { position: relative; z-index: 1; }
  header { text-align: center; padding: 20px 16px 4px; }
  .ship { width: 120px; height: 84px; display: block; margin: 0 auto; }
  h1 {
    margin: 2px 0 0; font-family: "Kaushan Script", "Staccato222 BT", cursive;
    font-weight: normal; font-size: 60px; line-height: 1.05; color: var(--gold);
    text-shadow: 0 3px 0 #8a5a12, 0 6px 18px rgba(0,0,0,0.6);
  }
  .tagline { margin: 6px 0 0; color: #cfe6f5; font-style: italic; font-size: 18px; }
  main {
    width: min(860px, calc(100% - 32px)); margin: 16px auto 28px;
    padding: 26px 36px 30px;
    background:
      radial-gradient(ellipse at 50% 40%, rgba(255,250,232,0.9) 0%, rgba(255,250,232,0) 70%),
      linear-gradient(135deg, #f3e2b8 0%, #e8cf97 55%, #dcbd7c 100%);
    border-radius: 6px;
    box-shadow: inset 0 0 60px rgba(120,72,20,0.45), 0 14px 40px rgba(0,0,0,0.55);
    border: 2px solid #a27434;
  }
  main::before, main::after {
    content: ""; position: absolute; left: -10px; right: -10px; height: 18px;
    background: linear-gradient(180deg, #b98a47, #7b5120); border-radius: 9px;
    box-shadow: 0 3px 6px rgba(0,0,0,0.5);
  }
  main::before { top: -10px; }
  main::after { bottom: -10px; }
  h2 {
    margin: 0 0 4px; text-align: center; font-family: "Kaushan Script", cursive;
    font-weight: normal; font-size: 38px; color: #7a1f12;
  }
  .sub { text-align: center; margin: 0 0 20px; font-style: italic; }
  p { font-size: 18px; line-height: 1.5; margin: 0 0 14px; }
  table { width: 100%; border-collapse: collapse; font-size: 18px; }
  th {
    text-align: left; font-variant: small-caps; letter-spacing: 1px; color: #7a1f12;
    border-bottom: 2px solid #7b5120; padding: 6px 10px;
  }
  td { padding: 7px 10px; border-bottom: 1px dashed rgba(123,81,32,0.45); }
  td.rank, th.rank { width: 64px; text-align: center; }
  td.score, th.score { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
  td.date, th.date { text-align: right; color: #6b4a2a; font-size: 15px; white-space: nowrap; }
  th small { font-size: 13px; letter-spacing: 0; }
  td.check, td.replay { font-size: 15px; white-space: nowrap; }
  .reason { font-size: 13px; font-style: italic; white-space: normal; }
  /* A name breaks between its words, and inside a word only when that word
     alone is wider than the whole line. */
  td.name { font-weight: bold; overflow-wrap: break-word; }
  caption.tz { display: none; caption-side: bottom; text-align: right; font-size: 14px; font-style: italic;
    padding-top: 6px; }
  tr.gold td.rank::before, tr.silver td.rank::before, tr.bronze td.rank::before {
    content: ""; display: inline-block; width: 14px; height: 14px; margin-right: 6px;
    border-radius: 50%; vertical-align: -1px; box-shadow: inset 0 -2px 0 rgba(0,0,0,0.25);
  }
  tr.gold td.rank::before { background: #f0bd2c; }
  tr.silver td.rank::before { background: #c5c9cf; }
  tr.bronze td.rank::before { background: #c67a3a; }
  tr.gold td.name, tr.gold td.score { font-size: 21px; }
  .empty { text-align: center; font-style: italic; padding: 20px 0; }
  .actions { text-align: center; margin-top: 22px; }
  a.button {
    display: inline-block; padding: 10px 26px; border-radius: 24px; text-decoration: none;
    font-weight: bold; font-size: 18px; color: #fff7dc;
    background: linear-gradient(180deg, #b0331f, #7a1f12); border: 2px solid #4f140b;
    box-shadow: 0 3px 0 #4f140b, 0 6px 14px rgba(0,0,0,0.3);
  }
  a.button:hover { background: linear-gradient(180deg, #c8432c, #8d2616); }
  a { color: #7a1f12; }
  .features { display: flex; gap: 14px; margin: 16px 0 4px; }
  .feature {
    flex: 1; padding: 12px 14px; border: 1px solid rgba(123,81,32,0.5); border-radius: 6px;
    background: rgba(255,248,225,0.45); font-size: 15px; line-height: 1.35;
  }
  .feature b { display: block; font-family: "Kaushan Script", cursive; font-weight: normal;
    font-size: 22px; color: #7a1f12; }
  h3 { font-family: "Kaushan Script", cursive; font-weight: normal; font-size: 26px;
    color: #7a1f12; margin: 16px 0 2px; text-align: center; }
  footer { color: #8fb4cc; font-size: 14px; padding: 0 16px 90px; text-align: center; }
  /* Narrow screens: each score is a card of two lines, rank, name and score
     first, the rest below; nothing is wider than the screen. Tables with
     more columns turn into cards sooner. */
  @media (max-width: 600px) {
    header { padding-top: 12px; }
    h1 { font-size: 48px; }
    main { width: calc(100% - 20px); padding: 20px 14px 24px; }
    h2 { font-size: 32px; }
    .features { flex-direction: column; }
  }
  @media (max-width: 600px) { @SCORE_CARDS@ }
  @media (max-width: 840px) { @WIDE_SCORE_CARDS@ }
  .waves { position: fixed; left: 0; right: 0; bottom: 0; height: 80px; width: 100%; z-index: 0;
    pointer-events: none; }
</style>
</head>
<body>
<header>
<svg class="ship" viewBox="0 0 120 84" aria-hidden="true">
  <path d="M58 6 L58 62" stroke="#e8d7b0" stroke-width="3"/>
  <path d="M60 10 C84 16 92 34 88 52 L60 52 Z" fill="#f4ead0"/>
  <path d="M56 14 C36 22 30 38 34 52 L56 52 Z" fill="#e6d8b6"/>
  <path d="M58 4 L74 8 L58 12 Z" fill="#b0331f"/>
  <path d="M14 58 L106 58 L92 74 L26 74 Z" fill="#6b3d16"/>
  <path d="M14 58 L106 58 L104 62 L16 62 Z" fill="#f3c44e"/>
  <path d="M4 78 Q18 70 32 78 T60 78 T88 78 T116 78" fill="none" stroke="#9fd3f0" stroke-width="3"/>
</svg>
<h1>Qorvane</h1>
<p class="tagline">@TAGLINE@</p>
</header>
<main>
)";

// Closes the chart that the head opened, then adds the footer and the waves, which are fixed to
// the window's bottom behind the content; the footer's 90px of bottom padding keeps its text clear
// of the 80px waves.
constexpr char kFoot[] = R"(</main>
<footer>Qorvane score server &middot; scores are kept as they arrive from the game</footer>
<svg class="waves" viewBox="0 0 1200 80" preserveAspectRatio="none" aria-hidden="true">
  <path d="M0 30 Q75 5 150 30 T300 30 T450 30 T600 30 T750 30 T900 30 T1050 30 T1200 30 V80 H0 Z" fill="#0e3a5c"/>
  <path d="M0 50 Q75 28 150 50 T300 50 T450 50 T600 50 T750 50 T900 50 T1050 50 T1200 50 V80 H0 Z" fill="#082236"/>
</svg>
</body>
</html>
)";

// Replaces every occurrence of `what`, left to right; the search resumes just past the inserted
// text, so text inside `with` is never searched again: Replace("@T a, @T b", "@T", "tr") gives "tr
// a, tr b".
std::string Replace(std::string text, const std::string& what, const std::string& with) {
  for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += with.size())
    text.replace(at, what.size(), with);
  return text;
}

// The card layout of a score table, for the tables that `selector` picks.
std::string ScoreCards(const std::string& selector) {
  // Each row becomes a wrapping flex line whose ::before is a full-width item ordered between the
  // first cells and the rest, so rank, name and score stay on top and the other cells (order 2)
  // wrap below. The rank sits in the row's left padding, the score is pushed to the right, and
  // empty cells vanish. The head row is hidden, so the UTC caption shows instead.
  return Replace(R"(
    @T { display: block; }
    @T tbody { display: block; }
    @T tr.head { display: none; }
    @T caption.tz { display: block; }
    @T tr {
      display: flex; flex-wrap: wrap; align-items: baseline; column-gap: 12px; row-gap: 2px;
      position: relative; padding: 7px 0 7px 2.4em; border-bottom: 1px dashed rgba(123,81,32,0.45);
    }
    @T tr::before { content: ""; flex-basis: 100%; order: 1; }
    @T td { display: block; padding: 0; border: 0; width: auto; }
    @T td.rank { position: absolute; left: 0; top: 7px; width: 2.2em; text-align: left; }
    @T td.name { flex: 1 1 auto; min-width: 0; }
    @T td.score { margin-left: auto; }
    @T td:not(.rank):not(.name):not(.score) { order: 2; text-align: left; font-size: 14px; }
    @T td:empty { display: none; }
  )",
                 "@T", selector);
}

// The two card placeholders take different selectors: at 600px and below every score table becomes
// cards, and at 840px and below only the wide one, whose extra Checked column needs the room.
// Title and tagline go in as given, as HTML.
std::string Page(const std::string& title, const std::string& tagline, const std::string& body) {
  const std::string head = Replace(Replace(Replace(Replace(kHead, "@TITLE@", title), "@TAGLINE@", tagline),
                                           "@SCORE_CARDS@", ScoreCards("table.scores")),
                                   "@WIDE_SCORE_CARDS@", ScoreCards("table.scores.wide"));
  return head + body + kFoot;
}

// Puts a comma before each digit that has a multiple of three digits after it: the seven digits of
// 1234567 get commas before the second and fifth, giving "1,234,567", while 999 gets none.
std::string WithThousands(int32_t value) {
  std::string digits = std::to_string(value), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// The UTC calendar date of a count of seconds since the epoch, written year-month-day, so 0 gives
// "1970-01-01". When gmtime_r cannot convert the time, the text stays empty, and so does the cell.
std::string Date(int64_t seconds) {
  const std::time_t t = std::time_t(seconds);
  std::tm tm{};
  char text[32] = "";
  if (gmtime_r(&t, &tm)) std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
  return text;
}

// `checks`: a column of how each score's check went; `replays`: a column
// of links to the recorded games.
std::string ScoreTable(const std::vector<TScoreRow>& rows, bool dates, bool checks = false, bool replays = false) {
  // A rank is the row's position in `rows`, plus one, so the rows' order is the board's order.
  // `checks` also marks the table wide, which the 840px card rule picks out.
  std::string html = std::string("<table class=\"scores") + (checks ? " wide" : "") + "\">\n";
  // Hidden on wide screens; the card layout shows it because it hides the head row that says UTC.
  if (dates) html += "<caption class=\"tz\">Dates are UTC.</caption>\n";
  html += "<tr class=\"head\"><th class=\"rank\">Rank</th><th>Captain</th><th class=\"score\">Score</th>";
  if (dates) html += "<th class=\"date\">Date <small>(UTC)</small></th>";
  if (checks) html += "<th class=\"check\">Checked</th>";
  if (replays) html += "<th class=\"replay\">Replay</th>";
  html += "</tr>\n";
  // Only the first three rows get a class, which draws a medal before the rank and, for gold,
  // makes the name and score larger.
  static const char* const kMedals[] = {" class=\"gold\"", " class=\"silver\"", " class=\"bronze\""};
  for (size_t i = 0; i < rows.size(); ++i) {
    html += std::string("<tr") + (i < 3 ? kMedals[i] : "") + "><td class=\"rank\">" + std::to_string(i + 1) +
            "</td><td class=\"name\">" + HtmlEscape(rows[i].Name) + "</td><td class=\"score\">" +
            WithThousands(rows[i].Score) + "</td>";
    // Only the date is shown; the time of day is dropped.
    if (dates) html += "<td class=\"date\">" + Date(rows[i].SubmittedAt) + "</td>";
    if (checks) {
      // Indexed by the numeric value of Check, so these four labels must follow the order of
      // TCheck's values.
      static const char* const kChecks[] = {"no replay", "checking", "verified", "not verified"};
      html += std::string("<td class=\"check\">") + kChecks[int(rows[i].Check)];
      // Why a score is not verified ("development keys used", "copy of score #12").
      if (rows[i].Check == TCheck::Failed && !rows[i].Reason.empty())
        html += "<br><span class=\"reason\">" + HtmlEscape(rows[i].Reason) + "</span>";
      html += "</td>";
    }
    if (replays) {
      html += "<td class=\"replay\">";
      // A row without a replay keeps an empty cell, which the card layout hides; the link is the
      // download path followed by the row's id.
      if (rows[i].HasReplay)
        html += std::string("<a href=\"") + kReplayDownloadPath + std::to_string(rows[i].Id) + "\">download</a>";
      html += "</td>";
    }
    html += "</tr>\n";
  }
  return html + "</table>\n";
}

}  // namespace

// Escapes the five characters that can open or end markup, so the text stays text in element
// content and in attribute values quoted either way; every other byte, UTF-8 included, passes
// unchanged, so "Tom & <Jo>" becomes "Tom &amp; &lt;Jo&gt;".
std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// The welcome text and a button to the world board, then, only when `best` has rows, a table of
// them without dates, checks or replay links.
std::string HomePage(const std::vector<TScoreRow>& best) {
  std::string body =
      "<h2>Hoist the sails!</h2>\n"
      "<p class=\"sub\">A sea battle for one captain, from the first cannon shot to the last chest of gold.</p>\n"
      "<p>Steer your ship up the scrolling sea, sink the enemy fleet, blast the palisades and cannons of the shore "
      "forts, dodge the floating mines and fish prizes out of the water: gold, repairs, extra lives, three kinds "
      "of guns &ndash; and rum, if you dare.</p>\n"
      "<div class=\"features\">\n"
      "<div class=\"feature\"><b>Twelve levels</b>in four stages across the world map</div>\n"
      "<div class=\"feature\"><b>Mega-forts</b>storm one every third level for a piece of the treasure map</div>\n"
      "<div class=\"feature\"><b>World scores</b>send your score after a game and see where you stand</div>\n"
      "</div>\n";
  body += "<div class=\"actions\"><a class=\"button\" href=\"" + HtmlEscape(kWorldScoresPath) +
          "\">World high scores</a></div>\n";
  if (!best.empty()) body += "<h3>Captains to beat</h3>\n" + ScoreTable(best, false);
  return Page("Qorvane", "Pirates, forts and cannon fire on the open sea", body);
}

// The view picks the text and the columns: Verified explains the check and links to all scores,
// All adds the Checked column and links back, and Plain has neither. Every view but Plain gets a
// replay column, and every view gets dates.
std::string WorldPage(const std::vector<TScoreRow>& rows, TWorldView view) {
  std::string body =
      "<h2>World High Scores</h2>\n"
      "<p class=\"sub\">The most feared captains of the seven seas</p>\n";
  if (view == TWorldView::Verified)
    body += "<p class=\"sub\">Every score here is verified: the server played the captain's recorded game "
            "again from level 1, without the development keys, and it ended in a game over or a victory with "
            "this very score; the game is deterministic given its seed, so anyone can download a recording and "
            "re-run it with <code>qorvane --replay</code>.</p>\n";
  if (view == TWorldView::All)
    body += "<p class=\"sub\">Every score sent, checked or not.</p>\n";
  // With no rows there is no table at all, not even its head row.
  if (rows.empty())
    body += "<p class=\"empty\">No captain has sent a score yet. Will you be the first?</p>\n";
  else
    // Every score on the checked board is verified: no column says so again.
    body += ScoreTable(rows, true, view == TWorldView::All, view != TWorldView::Plain);
  body += "<div class=\"actions\">";
  if (view == TWorldView::Verified)
    body += std::string("<a class=\"button\" href=\"") + kAllScoresPath + "\">All scores</a> ";
  if (view == TWorldView::All)
    body += std::string("<a class=\"button\" href=\"") + HtmlEscape(kWorldScoresPath) + "\">Checked scores</a> ";
  // Every view ends with a button back to the home page at "/".
  body += "<a class=\"button\" href=\"/\">Back to the harbour</a></div>\n";
  return Page("Qorvane \xE2\x80\x93 World High Scores", "World high scores", body);
}
