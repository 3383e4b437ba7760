#pragma once
// The command line of qorvane-server.
#include <cstddef>
#include <string>

#include "server/score_store.h"

// What a process does: serve and check (the single server), only serve, or
// only check (several processes on one shared database).
enum class TServerRole { All, Web, Checker };

struct TServerOptions {
  TServerRole Role = TServerRole::All;
  std::string Address = "127.0.0.1";
  int Port = 0;  // 0: any free port (the server says which)
  std::string DbPath = "qorvane-scores.db";
  char Key = 0;
  int TokenLifetimeSeconds = 120;
  int Threads = 32;
  // What one connection and one address may take of the HTTP side.
  int LoopThreads = 1;
  unsigned MaxConnections = 512;
  unsigned ConnectionsPerAddress = 16;
  int HeadSeconds = 10;
  int BodySeconds = 30;
  int IdleSeconds = 5;
  size_t MaxHeadBytes = 8192;
  size_t UploadMemoryMiB = 64;
  std::string TrustedProxy;  // empty: every client talks to us directly
  // What one address may hold (and everyone together, for tokens).
  TStoreLimits Limits;
  // The largest recording taken: an honest whole game is a few kilobytes.
  size_t MaxRecordingBytes = 256 << 10;
  // Checking submitted games by playing them again: on when DataDir is set.
  std::string DataDir;   // the folder with Data/data.oil
  std::string Checker;   // qorvane-replay-check; empty: next to the server
  int Checkers = 2;
  int CheckSeconds = 120;
  int CheckLeaseSeconds = 30;
  std::string ScratchDir;  // empty: beside the score file (a database's: in the working folder)
};

// Checking is on (recordings taken, verified boards shown) for this process.
inline bool CheckingOn(const TServerOptions& o) { return !o.DataDir.empty(); }
// This process plays recordings again itself.
inline bool ChecksHere(const TServerOptions& o) { return CheckingOn(o) && o.Role != TServerRole::Web; }

// The defaults: the port of the game's default server address, its key.
TServerOptions DefaultServerOptions();
// False with a message on a bad command line; `help` when --help was asked.
bool ParseServerOptions(int argc, const char* const* argv, TServerOptions* options, bool* help,
                        std::string* error);
std::string ServerUsage();
