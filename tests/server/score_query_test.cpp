// What the server accepts from the game, and what it refuses.
#include <gtest/gtest.h>

#include "protocol/letter_code.h"
#include "protocol/score_submission.h"
#include "server/score_query.h"

namespace {

// Encodes the text as given, with no padding added, so a case such as "too much padding" can send
// exactly the zeros it spells out.
std::string Code(const std::string& text) { return EncodeLetters(text); }
// A score text exactly as the game builds it.
std::string GameCode(const std::string& name, int32_t score, const std::string& token = "abc123",
                     const std::string& extra = "") {
  // Builds the code through ScoreText, the same path the game uses, so these cases test what the
  // server actually receives rather than a hand-made copy.
  return Code(ScoreText(name, score, token, extra));
}
// A hand-made text, padded the way the game pads.
std::string RawCode(std::string text) {
  while (text.size() % 5) text += '0';
  // Appends '0' until the length is a multiple of five: a 53-character text gets two zeros and
  // becomes 55 before encoding.
  return Code(text);
}

}  // namespace

// Each case gives a query, the kind it must parse to, and the expected value of inf; handshake and
// world-score queries leave the code empty.
TEST(ScoreQuery, TheThreeQueriesOfTheGameInAnyOrder) {
  struct Case {
    const char* query;
    TQueryKind kind;
    const char* code;
  } cases[] = {
      {"version&prg=Qorvane", TQueryKind::Handshake, ""},
      {"prg=Qorvane&version", TQueryKind::Handshake, ""},
      {"hs&prg=Qorvane&inf=ABCDEFGH", TQueryKind::Submission, "ABCDEFGH"},
      {"inf=&hs&prg=Qorvane", TQueryKind::Submission, ""},
      {"prg=Qorvane&show&type=0", TQueryKind::WorldScores, ""},
      {"type=0&show&prg=Qorvane", TQueryKind::WorldScores, ""},
  };
  // The parts appear in different orders, so the parser must not depend on where each part sits;
  // "inf=" with nothing after it still parses as a submission with an empty code.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    TScoreQuery q;
    std::string error;
    // An ASSERT inside the loop ends the whole test at the first query that fails to parse, so
    // later cases are not reported.
    ASSERT_TRUE(ParseScoreQuery(c.query, &q, &error)) << error;
    EXPECT_EQ(q.Kind, c.kind);
    EXPECT_EQ(q.Code, c.code);
  }
}

// Every query here must return false and also fill in an error message; the reason comments beside
// each case name the rule it breaks.
TEST(ScoreQuery, EverythingElseIsRefused) {
  const char* bad[] = {
      "",
      "version",                              // no program
      "version&prg=Other",                    // another program
      "version&prg=qorvane",                  // names are exact
      "version&prg=Qorvane&prg=Qorvane",      // repeated part
      "version=1&prg=Qorvane",                // a flag with a value
      "version&prg=Qorvane&",                 // an empty part
      "version&hs&prg=Qorvane&inf=AAAAAAAA",  // two queries in one
      "hs&prg=Qorvane",                       // a submission without its code
      "hs&prg=Qorvane&inf",                   // ... or with a bare inf
      "prg=Qorvane&show",                     // the table is named
      "prg=Qorvane&show&type=1",              // and there is only table 0
      "prg=Qorvane&show&type=0&extra=1",      // unknown part
      "prg=Qorvane%20&version",               // nothing is percent-decoded
      "prg=Qorvane;version",
  };
  for (const char* query : bad) {
    SCOPED_TRACE(query);
    TScoreQuery q;
    std::string error;
    EXPECT_FALSE(ParseScoreQuery(query, &q, &error));
    EXPECT_FALSE(error.empty());
  }
  TScoreQuery q;
  std::string error;
  // An otherwise valid submission whose inf alone is kMaxQueryLength letters is longer than the
  // limit as a whole; only the refusal is checked here, not the message.
  EXPECT_FALSE(ParseScoreQuery("hs&prg=Qorvane&inf=" + std::string(kMaxQueryLength, 'A'), &q, &error));
}

// Round trip: each case is encoded as the game would with token "tok3n", then read back with
// kSubmissionKey, and every field must come out unchanged.
TEST(ScoreQuery, ReadsWhatTheGameSends) {
  struct Case {
    std::string name;
    int32_t score;
    std::string extra;
  } cases[] = {
      {"Ann", 1200, ""},
      {"Anne Bonny", 0, "hello%%%"},                  // extra text keeps its padding
      {"x|score=5|key=Q", 10000000, "a|b|z=0"},       // bars inside the texts
      {"O'Brien\"; --", 77, ""},                       // quotes are just text
      {std::string(kMaxNameLength, 'N'), 5, std::string(kMaxExtraLength, 'e')},
      {"\xC5sa M\xFCller", 350, ""},                  // the game's single-byte letters
      {"\xA0\x81.\x9D", 1, ""},                       // one visible character is enough
  };
  // The bar and percent cases mean the reader cannot simply split the text at every '|', and must
  // not strip padding from the extra text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSubmission s;
    std::string error;
    ASSERT_TRUE(ReadSubmission(GameCode(c.name, c.score, "tok3n", c.extra), kSubmissionKey, &s, &error)) << error;
    EXPECT_EQ(s.Name, c.name);
    EXPECT_EQ(s.Score, c.score);
    EXPECT_EQ(s.Token, "tok3n");
    EXPECT_EQ(s.Extra, c.extra);
    // The key read from the text must be the key that was expected.
    EXPECT_EQ(s.Key, kSubmissionKey);
  }
}

// The key is kept as a one-character string so hand-made texts can carry the right key; the good
// code gives a valid prefix to break one letter at a time.
TEST(ScoreQuery, RefusesBadCodesAndBadTexts) {
  const std::string key(1, kSubmissionKey);
  const std::string good = GameCode("Ann", 100);
  struct Case {
    const char* why;
    // The "wrong key" case picks 'Y' when the key is 'X' and 'X' otherwise, so its key always
    // differs from the real one.
    std::string code;
  } cases[] = {
      {"empty code", ""},
      {"a letter outside the code", good.substr(0, 7) + "1"},
      {"lower case", "abcdefgh"},
      {"padding sign", good.substr(0, 7) + "="},
      {"not whole characters", good.substr(0, good.size() - 1)},
      {"too long", std::string(kMaxCodeLength + 8, 'A')},
      {"no head", RawCode("type=1|name=Ann|score=1|key=" + key + "|p=t|add=|z=")},
      {"no tail", RawCode("type=0|name=Ann|score=1|key=" + key + "|p=t|add=")},
      {"tail not zeros", RawCode("type=0|name=Ann|score=1|key=" + key + "|p=t|add=|z=1")},
      {"too much padding", Code("type=0|name=Ann|score=1|key=" + key + "|p=t|add=|z=00000")},
      {"fields out of order", RawCode("type=0|name=Ann|key=" + key + "|score=1|p=t|add=|z=")},
      {"missing token field", RawCode("type=0|name=Ann|score=1|key=" + key + "|add=|z=")},
      {"empty name", GameCode("", 100)},
      {"blank name", GameCode("   ", 100)},
      {"undefined code-page bytes", GameCode("\x81\x8D\x8F\x90\x9D", 100)},
      {"no-break spaces and a soft hyphen", GameCode("\xA0 \xA0\xAD", 100)},
      {"long name", GameCode(std::string(kMaxNameLength + 1, 'N'), 100)},
      {"control in name", GameCode("A\nB", 100)},
      {"delete in name", GameCode("A\x7F", 100)},
      {"long extra", GameCode("Ann", 100, "t", std::string(kMaxExtraLength + 1, 'e'))},
      {"control in extra", GameCode("Ann", 100, "t", "a\tb")},
      {"negative score", GameCode("Ann", -5)},
      {"absurd score", GameCode("Ann", kMaxScore + 1)},
      {"letters in score", RawCode("type=0|name=Ann|score=12a|key=" + key + "|p=t|add=|z=")},
      {"empty score", RawCode("type=0|name=Ann|score=|key=" + key + "|p=t|add=|z=")},
      {"leading zero", RawCode("type=0|name=Ann|score=0100|key=" + key + "|p=t|add=|z=")},
      {"huge score", RawCode("type=0|name=Ann|score=99999999999|key=" + key + "|p=t|add=|z=")},
      {"wrong key", RawCode(std::string("type=0|name=Ann|score=1|key=") + (kSubmissionKey == 'X' ? 'Y' : 'X') +
                            "|p=t|add=|z=")},
      {"no token", GameCode("Ann", 100, "")},
      {"token with a quote", GameCode("Ann", 100, "ab'c")},
      {"long token", GameCode("Ann", 100, std::string(kMaxTokenLength + 1, 'a'))},
  };
  // Unlike the round-trip test, EXPECT lets every case run, so one failure does not hide the
  // others, and each refusal must come with an error text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TSubmission s;
    std::string error;
    EXPECT_FALSE(ReadSubmission(c.code, kSubmissionKey, &s, &error));
    EXPECT_FALSE(error.empty());
  }
}
