#pragma once
// Where the score server keeps everything that must outlive a request: the
// scores and their recordings, the handshake tokens, the submissions awaiting
// their recording, and the queue of recordings to check. Every server
// instance (and every checker process) on one store sees the same state, so
// a token issued by one is redeemed at another and a budget holds across all.
//
// The interface is plain and the same for every back end: the SQLite file of
// the single-process server (sqlite_score_store.h) and a shared database
// server. Each call is one transaction; every budget is checked inside the
// transaction that would exceed it. Times are milliseconds since 1970 (UTC)
// given by the caller, so tests can move the clock.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What the server knows of a score's game.
enum class TCheck : int32_t {
  NoReplay = 0,  // an older game sent none
  Checking = 1,  // waiting in the check queue, or being played again
  Verified = 2,  // played again to the very score
  Failed = 3,    // refused, or played to another end; the reason says which
};

struct TScoreRow {
  int64_t Id = 0;
  std::string Name;  // UTF-8
  int32_t Score = 0;
  int64_t SubmittedAt = 0;  // seconds since 1970, UTC
  TCheck Check = TCheck::NoReplay;
  bool HasReplay = false;    // its recording can be downloaded
  int64_t ReplayBytes = 0;   // its size, when it can
  std::string Reason;        // why it is not verified ("copy of score #12", ...)
};

// The boards the pages show.
enum class TBoard { All, Verified };

// How much one address (and everyone together) may hold in the store. The
// server's options set them (server_options.h has the defaults).
struct TStoreLimits {
  int64_t TokensPerAddress = 16;       // a further handshake retires the address's oldest token
  int64_t Tokens = 100000;             // the whole book; when full, the biggest holder's oldest goes
  int64_t AwaitedPerAddress = 16;      // submissions whose recording may still come
  int64_t QueuedChecksPerAddress = 16; // recordings waiting for (or in) their check
  int64_t StoredBytesPerAddress = 32 << 20;  // recordings kept for download
};

struct TNewScore {
  std::string Name;  // UTF-8
  int32_t Score = 0;
  std::string Extra;  // UTF-8
  std::string Address;
  int64_t SubmittedAt = 0;  // seconds since 1970, UTC
};

// Whether a stored score is the one `s` describes: a submission sent again
// is answered as the first was only when it is the same score.
inline bool IsTheSameScore(const TNewScore& s, const std::string& name, int32_t score, const std::string& extra) {
  return s.Name == name && s.Score == score && s.Extra == extra;
}

// A submission under a handshake token.
struct TSubmitRequest {
  std::string TokenKey;  // the token's digest: the store never sees a token itself
  std::string Address;
  int64_t NowMs = 0;
  TNewScore Score;
  // When recordings are checked: the score awaits its recording under the
  // same token until then.
  bool AwaitRecording = false;
  int64_t AwaitUntilMs = 0;
};

enum class TSubmitResult {
  Stored,          // also for the same score sent again under its token: stored once
  UnknownToken,    // never issued, used for another score, or retired
  ExpiredToken,
  OtherAddress,    // the token stays with its owner
  TooManyAwaited,  // the address has its fill of scores awaiting a recording; nothing stored, token kept
  Failed,          // the store refused the write
};

// A recording sent for a submitted score.
struct TUploadRequest {
  std::string TokenKey;
  std::string Address;
  int64_t NowMs = 0;
  std::string Recording;
  std::string Hash;  // of the bytes (recording_hash.h): a copy of a stored one is refused
};

enum class TUploadResult {
  Queued,             // kept and queued for its check (also: the same recording sent again)
  Copy,               // byte for byte a recording already stored: the score is refused as its copy
  NoSubmission,       // no score awaits a recording under this token (any more)
  OtherAddress,
  TooManyQueued,      // the address has its fill of recordings waiting for a check
  OverStoredBytes,    // the address's kept recordings would pass its budget
  Failed,
};

struct TUploadOutcome {
  TUploadResult Result = TUploadResult::Failed;
  int64_t ScoreId = 0;  // the score the recording belongs to (Queued, Copy)
  int64_t CopyOf = 0;   // the score whose recording it copies (Copy)
};

// A recording taken from the queue for its check.
struct TCheckJob {
  int64_t ScoreId = 0;
  int32_t Score = 0;
  std::string Address;
  std::string Recording;
  int32_t Attempts = 0;  // earlier attempts that could not run
};

// What the store holds for one address (the budgets' view; tests, logs).
struct TAddressUse {
  int64_t Tokens = 0;
  int64_t Awaited = 0;
  int64_t QueuedChecks = 0;
  int64_t StoredBytes = 0;
};

class TScoreStore {
 public:
  virtual ~TScoreStore() = default;

  // --- Scores and the boards.
  // The best scores, highest first; equal scores in the order they came.
  virtual std::vector<TScoreRow> Best(int limit, TBoard board) = 0;
  virtual int64_t Count() = 0;
  // The recording of a score; false when none is kept.
  virtual bool Recording(int64_t id, std::string* recording) = 0;

  // --- Handshake tokens. Issues `tokenKey` (the digest of a fresh token) to
  // the address until `expiresMs`. Never refuses for want of room: the
  // address's own oldest token makes way when it holds its fill, and when
  // the whole book is full, the oldest token of the biggest holder does, so
  // no address, and no crowd of them, can keep others from a token. False
  // only when the store failed.
  virtual bool IssueToken(const std::string& tokenKey, const std::string& address, int64_t nowMs, int64_t expiresMs,
                          const TStoreLimits& limits) = 0;

  // --- A submission: redeems its token (once, from the address it was
  // issued to, before it expires) and stores the score, in one transaction.
  // The same score sent again under its token from its address, while the
  // token would still have lived, is answered Stored with the first one's
  // id and stores nothing: a request retried after its answer was lost (a
  // proxy trying another instance, a client trying again) cannot double it.
  virtual TSubmitResult Submit(const TSubmitRequest& request, const TStoreLimits& limits, int64_t* id) = 0;

  // --- The recording of a submitted score, under the submission's token:
  // kept and queued for its check, or refused. The same recording sent again
  // under the token (its answer lost) while the token would have lived is
  // answered Queued and kept once.
  virtual TUploadOutcome AttachRecording(const TUploadRequest& request, const TStoreLimits& limits) = 0;

  // --- The check queue. A worker takes the next job under a lease: the job
  // of the address with the fewest checks under way, among those the one
  // served least recently, and its oldest job; a job whose lease has run out
  // (its worker died) is taken again. False when nothing is due.
  virtual bool TakeCheck(const std::string& worker, int64_t nowMs, int64_t leaseMs, TCheckJob* job) = 0;
  // Extends the lease of a job under way (its worker renews it while the
  // check runs). False when the job is no longer this worker's.
  virtual bool RenewCheck(int64_t scoreId, const std::string& worker, int64_t leaseUntilMs) = 0;
  // The verdict. A refused or mismatched recording keeps its verdict and
  // reason but not its bytes. False when the job is no longer this worker's
  // (its lease ran out and another took it): nothing is written then.
  virtual bool FinishCheck(int64_t scoreId, const std::string& worker, TCheck verdict, const std::string& reason) = 0;
  // Gives the job back without a verdict, to be taken again from
  // `notBeforeMs`: a check that could not run (counted as an attempt), or one
  // abandoned at a stop (`countAttempt` false).
  virtual bool ReturnCheck(int64_t scoreId, const std::string& worker, int64_t notBeforeMs, bool countAttempt) = 0;
  // Recordings waiting for their check, the ones under way included.
  virtual int64_t QueuedChecks() = 0;

  virtual TAddressUse Use(const std::string& address, int64_t nowMs) = 0;
};

// Opens the store `where` names: a file path for SQLite (created when
// missing), or a PostgreSQL database (a postgresql:// URI or libpq's
// key=value words) shared with other processes, reached over at most
// `connections` connections at once. Migrations run at open. Null with a
// reason when it cannot.
std::unique_ptr<TScoreStore> OpenScoreStore(const std::string& where, std::string* error, int connections = 4);
