#pragma once
// The world high scores in an SQLite file: prepared statements only, WAL
// journal, one connection shared by the request threads under a lock. Every
// score is committed before its request is answered, so a server killed
// between requests loses nothing.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// What the server knows of a score's game.
enum class TCheck : int32_t {
  NoReplay = 0,  // an older game sent none (or it could not be checked yet)
  Checking = 1,  // being played again
  Verified = 2,  // played again to the very score
  Failed = 3,    // refused, or played to another end
};

struct TScoreRow {
  int64_t Id = 0;
  std::string Name;  // UTF-8
  int32_t Score = 0;
  int64_t SubmittedAt = 0;  // seconds since 1970, UTC
  TCheck Check = TCheck::NoReplay;
  bool HasReplay = false;
};

class TScoreStore {
 public:
  ~TScoreStore();
  TScoreStore(const TScoreStore&) = delete;
  TScoreStore& operator=(const TScoreStore&) = delete;

  // Opens (or creates) the file. Null with a reason when it cannot.
  static std::unique_ptr<TScoreStore> Open(const std::string& path, std::string* error);

  // Name and extra text in UTF-8. False when the file refused the write.
  bool Add(const std::string& name, int32_t score, const std::string& extra, const std::string& address,
           int64_t submittedAt, int64_t* id = nullptr);
  // The best scores, highest first; equal scores in the order they came.
  std::vector<TScoreRow> Best(int limit, bool verifiedOnly = false);
  // The recorded game of a score, and how its check went.
  bool AttachReplay(int64_t id, const std::string& replay, TCheck check);
  bool SetCheck(int64_t id, TCheck check);
  // False when the score has no replay.
  bool Replay(int64_t id, std::string* replay);
  int64_t Count();

 private:
  TScoreStore() = default;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* best_ = nullptr;
  sqlite3_stmt* count_ = nullptr;
  sqlite3_stmt* bestVerified_ = nullptr;
  sqlite3_stmt* attach_ = nullptr;
  sqlite3_stmt* setCheck_ = nullptr;
  sqlite3_stmt* replay_ = nullptr;
  std::mutex mutex_;
};
