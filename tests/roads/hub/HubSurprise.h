#pragma once
// The surprise the hub's roads find with the camera: a picture surprise of the nature island with a
// Letters game, known to the app server's double and unlocked by its code, and a camera that sees the code.

#include <string>

namespace vta::test {
class AppServerDouble;
}

namespace vta::test::hub {

// The word the surprise's game asks for.
inline constexpr const char* kLionAnswer = "LION";

// The surprise's picture: the lion the app ships with its safari; empty when it is missing.
std::string LionPicture();
// The server's double knows the lion: its record and picture, and its unlock with the game's question.
void ServeTheLion(AppServerDouble& server);
// `folder` (made when missing) holds the one picture the camera sees: the lion's code.
std::string LionCodeFolder(const std::string& folder);

}  // namespace vta::test::hub
