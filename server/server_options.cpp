/*
 * Builds the server's settings. DefaultServerOptions starts from the game's default server address
 * and key. ServerUsage prints the help text with those defaults filled in. ParseServerOptions
 * walks argv, checks each option's value and writes it into the caller's options, stopping at the
 * first bad option with a message, or at --help. The check that the checker role has a data folder
 * runs last, once every option has been read.
 */
#include "server/server_options.h"

#include <charconv>
#include <cstring>

#include "protocol/score_submission.h"
#include "server/http_exchange.h"

namespace {

// The port of an address like "http://host:8077/..."; 80 (or 443) without one.
int PortOf(const std::string& url) {
  const size_t scheme = url.find("://");
  const size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
  // Without a slash the host runs to the end of the text, since npos given to substr means the
  // rest.
  const size_t hostEnd = url.find('/', hostStart);
  const std::string host = url.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
  // The last colon is taken, so a u:p@h:8077 host still yields 8077. For u:p@h the text after the
  // last colon, p@h, does not parse, and the scheme's default applies.
  const size_t colon = host.rfind(':');
  int port = 0;
  // A port of 0, a port above 65535 or text that is not a number falls through to the default.
  if (colon != std::string::npos &&
      std::from_chars(host.data() + colon + 1, host.data() + host.size(), port).ec == std::errc() && port > 0 &&
      port < 65536)
    return port;
  // Only an https prefix gives 443; any other scheme, or none, gives 80.
  return url.compare(0, 8, "https://") == 0 ? 443 : 80;
}

// Accepts only a whole decimal number within lo..hi inclusive. from_chars stops at the first
// non-digit, so r.ptr must reach the end. Inputs like 12x, an empty text, a leading + or space,
// and a value too large for long long all fail. *out is written only on success.
bool ReadNumber(const char* text, long long lo, long long hi, long long* out) {
  const char* end = text + std::strlen(text);
  long long v = 0;
  const auto r = std::from_chars(text, end, v);
  if (r.ec != std::errc() || r.ptr != end || v < lo || v > hi) return false;
  *out = v;
  return true;
}

}  // namespace

TServerOptions DefaultServerOptions() {
  TServerOptions o;
  // The listen port follows the game's default URL, so a server started without --port answers
  // where an unconfigured game sends.
  o.Port = PortOf(kDefaultServerUrl);
  o.Key = kSubmissionKey;
  return o;
}

std::string ServerUsage() {
  // The defaults in the text come from the same function the parser's callers start from, so the
  // help shows what a run without flags uses.
  const TServerOptions d = DefaultServerOptions();
  // The first literal is wrapped in std::string so that each + appends to a string. Two bare
  // character arrays cannot be added together.
  return std::string(
             "usage: qorvane-server [options]\n"
             "The world high-score server of Qorvane.\n"
             "\n"
             "  --address ADDR     listen on this address (default ") +
         d.Address +
         "; 0.0.0.0 for every network)\n"
         "  --port N           listen on this port (default " +
         std::to_string(d.Port) +
         "; 0 picks a free one)\n"
         "  --db FILE          the SQLite file of the scores (default " +
         d.DbPath +
         ", created when missing);\n"
         "                     or a PostgreSQL database shared by several processes:\n"
         "                     postgresql://USER@HOST/DB or \"host=... dbname=...\"\n"
         "  --key C            the key letter the game sends (default " +
         std::string(1, d.Key) +
         ")\n"
         "  --token-ttl SECS   how long a handshake token stays good (default " +
         std::to_string(d.TokenLifetimeSeconds) +
         ")\n"
         "  --threads N        request threads (default " +
         std::to_string(d.Threads) +
         ")\n"
         "  --loop-threads N   threads that read and write the connections (default " +
         std::to_string(d.LoopThreads) +
         ")\n"
         "  --max-connections N        open connections in all (default " +
         std::to_string(d.MaxConnections) +
         ")\n"
         "  --connections-per-address N  open connections from one address (default " +
         std::to_string(d.ConnectionsPerAddress) +
         ")\n"
         "  --head-seconds S   a request's line and headers must arrive within S seconds\n"
         "                     of the connection or the previous answer (default " +
         std::to_string(d.HeadSeconds) +
         ")\n"
         "  --body-seconds S   and its body within S seconds of its head (default " +
         std::to_string(d.BodySeconds) +
         ")\n"
         "  --idle-seconds S   a connection silent for S seconds is closed (default " +
         std::to_string(d.IdleSeconds) +
         ")\n"
         "  --max-head-bytes N bytes of a request's line and headers (default " +
         std::to_string(d.MaxHeadBytes) +
         ")\n"
         "  --upload-memory MIB  memory all uploads being received may hold together\n"
         "                     (default " +
         std::to_string(d.UploadMemoryMiB) +
         "); beyond it an upload is refused with 503\n"
         "  --trusted-proxy ADDR  the address of a proxy in front (nginx): only for\n"
         "                     requests from it, X-Real-IP (or the last X-Forwarded-For\n"
         "                     entry) names the client (default: none)\n"
         "\n"
         "What one address may hold (beyond it, a further request is refused with\n"
         "429, or for tokens the address's oldest makes way):\n"
         "  --tokens-per-address N      handshake tokens out at once (default " +
         std::to_string(d.Limits.TokensPerAddress) +
         ")\n"
         "  --max-tokens N              tokens out at once in all; when full, the oldest\n"
         "                              of the biggest holder makes way (default " +
         std::to_string(d.Limits.Tokens) +
         ")\n"
         "  --awaited-per-address N     scores awaiting their recording (default " +
         std::to_string(d.Limits.AwaitedPerAddress) +
         ")\n"
         "  --checks-per-address N      recordings waiting for their check (default " +
         std::to_string(d.Limits.QueuedChecksPerAddress) +
         ")\n"
         "  --bytes-per-address BYTES   recordings kept for download (default " +
         std::to_string(d.Limits.StoredBytesPerAddress) +
         ")\n"
         "  --max-recording BYTES       the largest recording taken (default " +
         std::to_string(d.MaxRecordingBytes) +
         ")\n"
         "\n"
         "  --data DIR         check submitted games by playing them again; DIR holds\n"
         "                     Data/data.oil (the world page then shows checked scores)\n"
         "  --checker FILE     the qorvane-replay-check program (default: next to this one)\n"
         "  --checkers N       games checked at once (default " +
         std::to_string(d.Checkers) +
         ")\n"
         "  --check-seconds S  CPU seconds one check may take (default " +
         std::to_string(d.CheckSeconds) +
         "; twice that and 5 s on the clock)\n"
         "  --check-lease S    a check whose worker stopped renewing it this long\n"
         "                     (a killed server) is taken again (default " +
         std::to_string(d.CheckLeaseSeconds) +
         ")\n"
         "  --scratch DIR      the checkers' scratch folders (default: FILE.scratch beside\n"
         "                     the score file, or qorvane-scratch in the working folder\n"
         "                     with a database); leftovers are removed at start; one\n"
         "                     process's own\n"
         "  --role ROLE        all: serve, and check with --data (the default); web: serve\n"
         "                     only (with --data, checker processes check); checker:\n"
         "                     check only, listening nowhere (needs --data)\n"
         "  --help             this text\n"
         "\n"
         "The game's default server address is " +
         kDefaultServerUrl + "; point the game elsewhere with qorvane --server URL.\n";
}

// Fields whose option is absent keep what *o already held. An option given twice ends with its
// last value. Returns false with *error set at the first bad option; options read before it are
// already written.
bool ParseServerOptions(int argc, const char* const* argv, TServerOptions* o, bool* help, std::string* error) {
  *help = false;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    // --help ends parsing at once and succeeds, leaving later arguments unread and unchecked.
    if (flag == "--help" || flag == "-h") {
      *help = true;
      return true;
    }
    // Every option takes a value. This one table therefore both rejects unknown flags and lets a
    // missing value be reported before any value is read.
    static const char* const kWithValue[] = {"--address", "--port",       "--db",     "--key",
                                             "--token-ttl", "--max-tokens", "--threads",
                                             "--loop-threads", "--max-connections", "--connections-per-address",
                                             "--head-seconds", "--body-seconds", "--idle-seconds",
                                             "--max-head-bytes", "--upload-memory", "--trusted-proxy",
                                             "--data",      "--checker",    "--checkers", "--check-seconds",
                                             "--tokens-per-address", "--awaited-per-address", "--checks-per-address",
                                             "--bytes-per-address", "--max-recording", "--check-lease", "--scratch", "--role"};
    bool known = false;
    for (const char* k : kWithValue) known = known || flag == k;
    // The comma expression sets the message and returns false in one statement, the pattern every
    // refusal below follows.
    if (!known) return *error = flag + ": unknown option (--help lists them)", false;
    // A flag given as the last argument has no value; for example, qorvane-server --port fails
    // here.
    if (i + 1 >= argc) return *error = flag + " needs a value", false;
    // The index steps past the value, so the loop's next turn reads the following flag.
    const char* value = argv[++i];
    long long n = 0;
    if (flag == "--address") {
      // An empty argument such as --address "" starts with the terminator and is refused.
      if (!*value) return *error = "--address needs an address", false;
      o->Address = value;
    } else if (flag == "--port") {
      // Port 0 is accepted and means that Bind picks a free port.
      if (!ReadNumber(value, 0, 65535, &n)) return *error = "--port needs a number from 0 to 65535", false;
      o->Port = int(n);
    } else if (flag == "--db") {
      if (!*value) return *error = "--db needs a file name", false;
      o->DbPath = value;
    } else if (flag == "--key") {
      // For an empty value, value[0] is the terminator, which is not alphanumeric. value[1] must
      // be the terminator, so only a single ASCII letter or digit passes.
      const char c = value[0];
      const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
      if (!alnum || value[1]) return *error = "--key needs one letter or digit", false;
      o->Key = c;
    } else if (flag == "--token-ttl") {
      // The upper bound of 86400 seconds is one day.
      if (!ReadNumber(value, 1, 86400, &n)) return *error = "--token-ttl needs seconds from 1 to 86400", false;
      o->TokenLifetimeSeconds = int(n);
    } else if (flag == "--max-tokens") {
      if (!ReadNumber(value, 1, 100000000, &n)) return *error = "--max-tokens needs a number from 1 to 100000000", false;
      o->Limits.Tokens = n;
    } else if (flag == "--tokens-per-address") {
      if (!ReadNumber(value, 1, 100000, &n)) return *error = "--tokens-per-address needs a number from 1 to 100000", false;
      o->Limits.TokensPerAddress = n;
    } else if (flag == "--awaited-per-address") {
      if (!ReadNumber(value, 1, 100000, &n)) return *error = "--awaited-per-address needs a number from 1 to 100000", false;
      o->Limits.AwaitedPerAddress = n;
    } else if (flag == "--checks-per-address") {
      if (!ReadNumber(value, 1, 100000, &n)) return *error = "--checks-per-address needs a number from 1 to 100000", false;
      o->Limits.QueuedChecksPerAddress = n;
    } else if (flag == "--bytes-per-address") {
      // The upper bound, 1 << 40 bytes, is one tebibyte; int64_t keeps the shift from overflowing
      // int.
      if (!ReadNumber(value, 1, int64_t(1) << 40, &n)) return *error = "--bytes-per-address needs a number of bytes", false;
      o->Limits.StoredBytesPerAddress = n;
    } else if (flag == "--max-recording") {
      // 4 << 20 is 4194304, the same value as kMaxReplayUploadBytes in score_server.h.
      if (!ReadNumber(value, 1024, 4 << 20, &n)) return *error = "--max-recording needs bytes from 1024 to 4194304", false;
      o->MaxRecordingBytes = size_t(n);
    } else if (flag == "--check-lease") {
      if (!ReadNumber(value, 1, 3600, &n)) return *error = "--check-lease needs seconds from 1 to 3600", false;
      o->CheckLeaseSeconds = int(n);
    } else if (flag == "--role") {
      // The role is matched case-sensitively against three words, and any other text is refused.
      const std::string role = value;
      if (role == "all") o->Role = TServerRole::All;
      else if (role == "web") o->Role = TServerRole::Web;
      else if (role == "checker") o->Role = TServerRole::Checker;
      else return *error = "--role needs all, web or checker", false;
    } else if (flag == "--scratch") {
      if (!*value) return *error = "--scratch needs a folder", false;
      o->ScratchDir = value;
    } else if (flag == "--threads") {
      if (!ReadNumber(value, 1, 256, &n)) return *error = "--threads needs a number from 1 to 256", false;
      o->Threads = int(n);
    } else if (flag == "--loop-threads") {
      if (!ReadNumber(value, 1, 64, &n)) return *error = "--loop-threads needs a number from 1 to 64", false;
      o->LoopThreads = int(n);
    } else if (flag == "--max-connections") {
      if (!ReadNumber(value, 1, 100000, &n)) return *error = "--max-connections needs a number from 1 to 100000", false;
      // The range check keeps the conversion to unsigned exact.
      o->MaxConnections = unsigned(n);
    } else if (flag == "--connections-per-address") {
      if (!ReadNumber(value, 1, 100000, &n))
        return *error = "--connections-per-address needs a number from 1 to 100000", false;
      o->ConnectionsPerAddress = unsigned(n);
    } else if (flag == "--head-seconds") {
      if (!ReadNumber(value, 1, 3600, &n)) return *error = "--head-seconds needs seconds from 1 to 3600", false;
      o->HeadSeconds = int(n);
    } else if (flag == "--body-seconds") {
      if (!ReadNumber(value, 1, 3600, &n)) return *error = "--body-seconds needs seconds from 1 to 3600", false;
      o->BodySeconds = int(n);
    } else if (flag == "--idle-seconds") {
      if (!ReadNumber(value, 1, 3600, &n)) return *error = "--idle-seconds needs seconds from 1 to 3600", false;
      o->IdleSeconds = int(n);
    } else if (flag == "--max-head-bytes") {
      // The bound 1 << 20 is 1048576 bytes of request line and headers.
      if (!ReadNumber(value, 1024, 1 << 20, &n))
        return *error = "--max-head-bytes needs a number from 1024 to 1048576", false;
      o->MaxHeadBytes = size_t(n);
    } else if (flag == "--upload-memory") {
      // The value is in MiB, so 65536 allows up to 64 GiB held by uploads together.
      if (!ReadNumber(value, 4, 65536, &n)) return *error = "--upload-memory needs MiB from 4 to 65536", false;
      o->UploadMemoryMiB = size_t(n);
    } else if (flag == "--trusted-proxy") {
      // NormalAddress giving an empty result is taken to mean the text is not an IP address.
      o->TrustedProxy = NormalAddress(value);
      if (o->TrustedProxy.empty()) return *error = "--trusted-proxy needs an IPv4 or IPv6 address", false;
    } else if (flag == "--data") {
      if (!*value) return *error = "--data needs a folder", false;
      o->DataDir = value;
    } else if (flag == "--checker") {
      if (!*value) return *error = "--checker needs a file", false;
      o->Checker = value;
    } else if (flag == "--checkers") {
      if (!ReadNumber(value, 1, 64, &n)) return *error = "--checkers needs a number from 1 to 64", false;
      o->Checkers = int(n);
    } else if (flag == "--check-seconds") {
      if (!ReadNumber(value, 1, 3600, &n)) return *error = "--check-seconds needs seconds from 1 to 3600", false;
      o->CheckSeconds = int(n);
    }
  }
  // Checked after the loop, so --role checker and --data may come in either order.
  if (o->Role == TServerRole::Checker && o->DataDir.empty())
    return *error = "--role checker needs --data (the folder with Data/data.oil)", false;
  return true;
}
