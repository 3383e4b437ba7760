#pragma once
// The texts of the online score submission.
#include <cstdint>
#include <string>

// The key letter every submission carries so the server knows the game.
constexpr char kSubmissionKey = 'Q';
// The host the game talks to when no --server is given.
extern const char kDefaultServerUrl[];

// The handshake token: the text between the fourth and the fifth "|" of the
// answer; empty when the answer has fewer than five.
std::string HandshakeToken(std::string answer);
// The score text before coding, "0"-padded to a multiple of 5 characters.
std::string ScoreText(const std::string& playerName, int32_t score, const std::string& token,
                      const std::string& extraInfo);
