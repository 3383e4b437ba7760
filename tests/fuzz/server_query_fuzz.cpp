// Feeds arbitrary bytes to the score server's readers: as the query of
// /cgi/version.pl, and as the letters of a submission.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "protocol/letter_code.h"
#include "server/score_query.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TScoreQuery query;
  std::string error;
  if (ParseScoreQuery(text, &query, &error) && query.Kind == TQueryKind::Submission) {
    TSubmission s;
    ReadSubmission(query.Code, 'Q', &s, &error);
  }
  // The bytes as a score text: coded, the reader must take them back or refuse them.
  TSubmission s;
  if (ReadSubmission(EncodeLetters(text), 'Q', &s, &error)) {
    if (s.Name.empty() || s.Name.size() > kMaxNameLength || s.Score < 0 || s.Score > kMaxScore) std::abort();
  }
  ReadSubmission(text, 'Q', &s, &error);
  return 0;
}
