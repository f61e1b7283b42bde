#pragma once
// The AR presentation and the Letters game, built in code: the AR and fallback modules, one island board
// per island, the picture surprise's token, and the Letters game with its cubes, letter slots and overlay.
// The camera service's resource bundle (camservice_resources) names the modules and the boards by these
// template paths; the modules name the game, the token and the pieces directly.

#include <string>
#include <vector>

namespace engine {
class TemplateRegistry;
}

namespace vta {

enum class IslandType : int;

struct ARGameTemplateNames {
  static constexpr const char* ARModule = "CamService/ARModule";
  static constexpr const char* ARFallbackModule = "CamService/ARFallbackModule";
  static constexpr const char* SurpriseToken = "CamService/SurpriseToken";
  static constexpr const char* Letters = "CamService/Letters";
  static constexpr const char* LetterCube = "CamService/Letters/LetterCube";
  static constexpr const char* NumberCube = "CamService/Letters/NumberCube";
  static constexpr const char* ColorCube = "CamService/Letters/ColorCube";
  static constexpr const char* CubeSmoke = "CamService/Letters/CubeSmoke";
  static constexpr const char* LetterSlot = "CamService/Letters/LetterSlot";
  static constexpr const char* WordRow = "CamService/Letters/WordRow";
  // Board of an island: "CamService/Boards/" + its name; resource name in the bundle: "Board_" + its name.
  static std::string Board(IslandType island);
  static std::string BoardResource(IslandType island);
};

// The letters a decoy cube may show, per lower-case language code, and the colours of colour decoys.
struct LettersContent {
  static const std::vector<std::pair<std::string, std::vector<std::string>>>& Alphabets();
  static const std::vector<std::string>& CubeColors();
};

void RegisterARGameTemplates(engine::TemplateRegistry& templates);

}  // namespace vta
