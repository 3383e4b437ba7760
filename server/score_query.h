#pragma once
// Reading what the game sends to /cgi/version.pl: the query, and the score
// text inside a submission. Everything here is pure and takes any bytes.
#include <cstdint>
#include <string>
#include <string_view>

enum class TQueryKind { Handshake, Submission, WorldScores };

struct TScoreQuery {
  TQueryKind Kind = TQueryKind::Handshake;
  std::string Code;  // the letters of a submission
};

// The limits of what a submission may carry.
constexpr size_t kMaxQueryLength = 1024;
constexpr size_t kMaxCodeLength = 400;  // letters; 250 characters of score text
constexpr size_t kMaxNameLength = 20;
constexpr size_t kMaxExtraLength = 64;
constexpr size_t kMaxTokenLength = 64;
constexpr int32_t kMaxScore = 10000000;

// One of the three queries the game knows ("version&prg=Qorvane",
// "hs&prg=Qorvane&inf=CODE", "prg=Qorvane&show&type=0", in any order of their
// parts). False with a reason for anything else.
bool ParseScoreQuery(std::string_view query, TScoreQuery* out, std::string* error);

// A submission as the game built it. Name and Extra are the game's own
// single-byte text (Windows-1252).
struct TSubmission {
  std::string Name;
  int32_t Score = 0;
  char Key = 0;
  std::string Token;
  std::string Extra;
};

// Decodes the letters and reads the score text
// "type=0|name=N|score=S|key=K|p=TOKEN|add=EXTRA|z=" plus "0" padding.
// Strict: letters outside the code, a length that is not a whole number of
// characters, a missing or misplaced field, an empty, over-long or
// control-character name, a score that is not a plain decimal number within
// kMaxScore, a key other than `key`, and a malformed token are all refused.
bool ReadSubmission(std::string_view code, char key, TSubmission* out, std::string* error);
