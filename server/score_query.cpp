/*
 * Checks the game's query string, and decodes and checks the score text inside a submission.
 * ParseScoreQuery splits the query on "&", allows each known part once and maps the set of parts
 * to one of three kinds. ReadSubmission decodes a submission's letters, finds the fixed fields
 * with MatchMiddle and checks each field against the header's limits. Every refusal returns false
 * through Fail with a short reason, which the server sends back.
 */
#include "server/score_query.h"

#include <cstring>

#include "protocol/letter_code.h"

namespace {

bool Fail(std::string* error, const char* reason) {
  *error = reason;
  return false;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// The zero byte is excluded because strchr would find the terminator of CodeAlphabet.
bool IsCodeLetter(char c) { return c != 0 && std::strchr(CodeAlphabet, c) != nullptr; }

// Printable single-byte text: no control characters of ASCII or of the code page.
bool IsPrintableText(std::string_view text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

// Whether a name shows anything: spaces, no-break spaces, the soft hyphen
// and the bytes the code page leaves undefined all draw nothing.
bool HasVisibleCharacter(std::string_view text) {
  constexpr std::string_view kInvisible("\x20\xA0\xAD\x81\x8D\x8F\x90\x9D");
  // A name made only of the listed bytes is refused; any one other byte is enough to pass.
  for (char c : text)
    if (kInvisible.find(c) == std::string_view::npos) return true;
  return false;
}

// The part of a score text from "|score=" on: "|score=S|key=K|p=T|add=".
// Returns the length matched, 0 when the text at `at` is not such a part.
size_t MatchMiddle(std::string_view text, size_t at, TSubmission* out) {
  constexpr std::string_view kScore = "|score=", kKey = "|key=", kToken = "|p=", kExtra = "|add=";
  size_t i = at;
  if (text.substr(i, kScore.size()) != kScore) return 0;
  i += kScore.size();
  const size_t digits = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  const std::string_view score = text.substr(digits, i - digits);
  // The second test makes sure a key character follows "|key=". The key is exactly one character,
  // so "|key=AB|p=" fails at the next test.
  if (text.substr(i, kKey.size()) != kKey || i + kKey.size() >= text.size()) return 0;
  i += kKey.size();
  const char key = text[i++];
  if (text.substr(i, kToken.size()) != kToken) return 0;
  i += kToken.size();
  // The token runs to the next "|", which must begin "|add=". The extra text after it may hold "|"
  // too, since the caller takes everything up to the tail.
  const size_t token = i;
  while (i < text.size() && text[i] != '|') ++i;
  if (text.substr(i, kExtra.size()) != kExtra) return 0;
  out->Key = key;
  out->Token = std::string(text.substr(token, i - token));
  out->Name = std::string(score);  // the score's digits, checked by the caller
  // Example: at the "|score=" of "|score=120|key=K|p=ab|add=x", the match covers
  // "|score=120|key=K|p=ab|add=", which is 26 bytes.
  return i + kExtra.size() - at;
}

}  // namespace

bool ParseScoreQuery(std::string_view query, TScoreQuery* out, std::string* error) {
  if (query.size() > kMaxQueryLength) return Fail(error, "query too long");
  bool version = false, hs = false, show = false, prg = false, inf = false, type = false;
  std::string_view code;
  size_t start = 0;
  // Using <= makes an empty query or a trailing "&" yield an empty part, whose empty name is
  // refused as an unknown query part.
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string_view::npos) end = query.size();
    const std::string_view part = query.substr(start, end - start);
    start = end + 1;
    const size_t eq = part.find('=');
    const std::string_view name = part.substr(0, eq);
    const bool hasValue = eq != std::string_view::npos;
    const std::string_view value = hasValue ? part.substr(eq + 1) : std::string_view();
    bool* seen = nullptr;
    if (name == "version" || name == "hs" || name == "show") {
      if (hasValue) return Fail(error, "unexpected value");
      seen = name == "version" ? &version : name == "hs" ? &hs : &show;
    } else if (name == "prg") {
      if (value != "Qorvane") return Fail(error, "unknown program");
      seen = &prg;
    } else if (name == "type") {
      if (value != "0") return Fail(error, "unknown score table");
      seen = &type;
    } else if (name == "inf") {
      // "inf=" with an empty value passes here, and ReadSubmission then refuses it as an empty
      // score code.
      if (!hasValue) return Fail(error, "missing score code");
      code = value;
      seen = &inf;
    } else {
      return Fail(error, "unknown query part");
    }
    if (*seen) return Fail(error, "repeated query part");
    *seen = true;
  }
  if (!prg) return Fail(error, "no program");
  // Each kind needs exactly its own parts besides prg. "inf=X&hs&prg=Qorvane" is a submission;
  // adding "show" to it matches no kind. Code stays empty except for submissions.
  if (version && !hs && !show && !inf && !type) {
    out->Kind = TQueryKind::Handshake;
  } else if (hs && inf && !version && !show && !type) {
    out->Kind = TQueryKind::Submission;
  } else if (show && type && !version && !hs && !inf) {
    out->Kind = TQueryKind::WorldScores;
  } else {
    return Fail(error, "unknown query");
  }
  out->Code = std::string(code);
  return true;
}

bool ReadSubmission(std::string_view code, char key, TSubmission* out, std::string* error) {
  if (code.empty()) return Fail(error, "empty score code");
  // 400 letters make at most 50 groups of 8, that is 250 characters of text.
  if (code.size() > kMaxCodeLength) return Fail(error, "score code too long");
  // The game pads its text to whole groups of 5 characters, 8 letters each.
  if (code.size() % 8 != 0) return Fail(error, "score code of a wrong length");
  for (char c : code)
    if (!IsCodeLetter(c)) return Fail(error, "score code with letters outside the code");
  const std::string text = DecodeLetters(std::string(code));

  constexpr std::string_view kHead = "type=0|name=", kTail = "|z=";
  if (text.compare(0, kHead.size(), kHead) != 0) return Fail(error, "score text without its head");
  // The tail: "|z=" and up to four "0" of padding.
  const size_t tail = text.rfind(kTail);
  // rfind takes the last "|z=", so a "|z=" inside the name or extra text does not cut the text
  // short.
  if (tail == std::string::npos || tail < kHead.size()) return Fail(error, "score text without its tail");
  const size_t padding = text.size() - tail - kTail.size();
  // Example: "|add=|z=000" has padding 3 and passes, while "|z=00000" and "|z=0x" are refused.
  if (padding > 4 || text.find_first_not_of('0', tail + kTail.size()) != std::string::npos)
    return Fail(error, "score text with a wrong tail");

  // The name runs up to the first "|score=" that the fixed fields follow;
  // the extra text runs from there to the tail.
  const std::string_view body = std::string_view(text).substr(0, tail);
  TSubmission s;
  size_t middle = 0, at = kHead.size();
  // The first "|score=" from which the whole fixed run matches ends the name. So the name
  // "a|score=b" stays whole: at its own "|score=" come no digits and no "|key=", and the search
  // moves on.
  for (; (at = body.find("|score=", at)) != std::string_view::npos; ++at)
    if ((middle = MatchMiddle(body, at, &s)) != 0) break;
  if (!middle) return Fail(error, "score text with missing fields");
  // MatchMiddle left the score digits in Name. They are moved out before Name becomes the text
  // between the head and the matched "|score=".
  const std::string digits = std::move(s.Name);
  s.Name = std::string(body.substr(kHead.size(), at - kHead.size()));
  s.Extra = std::string(body.substr(at + middle));

  if (s.Name.empty()) return Fail(error, "empty name");
  if (s.Name.size() > kMaxNameLength) return Fail(error, "name too long");
  if (!IsPrintableText(s.Name)) return Fail(error, "name with control characters");
  if (!HasVisibleCharacter(s.Name)) return Fail(error, "name with nothing visible");
  if (s.Extra.size() > kMaxExtraLength) return Fail(error, "extra text too long");
  if (!IsPrintableText(s.Extra)) return Fail(error, "extra text with control characters");
  // At most 8 digits keeps stoi within range (99999999 at most). A leading zero, as in "007", is
  // refused, but "0" alone is allowed.
  if (digits.empty() || digits.size() > 8 || (digits.size() > 1 && digits[0] == '0'))
    return Fail(error, "score is not a plain number");
  s.Score = std::stoi(digits);
  if (s.Score > kMaxScore) return Fail(error, "score out of range");
  // The server answers this one reason with 403 rather than 400.
  if (s.Key != key) return Fail(error, "wrong key");
  if (s.Token.empty()) return Fail(error, "no token");
  if (s.Token.size() > kMaxTokenLength) return Fail(error, "token too long");
  for (char c : s.Token)
    if (!IsAlnum(c)) return Fail(error, "malformed token");
  *out = std::move(s);
  return true;
}
