#pragma once
// The score protocol between the game and its score server: the addresses,
// the handshake answer and the score text that travels in the letter code.
#include <cstdint>
#include <string>

// The key letter every submission carries so the server knows the game
// (a build setting: the game and the server must agree).
extern const char kSubmissionKey;
// The server the game talks to when no --server is given (a build setting).
extern const char kDefaultServerUrl[];

// Everything after the server's base address.
constexpr char kHandshakePath[] = "/cgi/version.pl?version&prg=Qorvane";
constexpr char kSubmissionPath[] = "/cgi/version.pl?hs&prg=Qorvane&inf=";  // + the coded score text
constexpr char kWorldScoresPath[] = "/cgi/version.pl?prg=Qorvane&show&type=0";
// After the submission: the recorded game, POSTed under the submission's token.
constexpr char kReplayPath[] = "/qorvane/replay?token=";  // + the token

// The handshake token: the text between the fourth and the fifth "|" of the
// answer; empty when the answer has fewer than five.
std::string HandshakeToken(std::string answer);
// The score text before coding, "0"-padded to a multiple of 5 characters.
std::string ScoreText(const std::string& playerName, int32_t score, const std::string& token,
                      const std::string& extraInfo);
