#pragma once
// The photo safari's enumerations and the names its flow animator and animations are driven by.

#include <cstdint>
#include <string>

namespace Tessant::PellowMiniSafari {

// The species; the integer values are stored and compared.
enum class EAnimalType : int32_t { Elephant = 0, Giraffe = 1, Lion = 2, Meerkat = 3, Rhino = 4, None = 5 };
// How a game is shown: over the camera picture, or in full 3D.
enum class RenderingMode : int32_t { Undefined = -1, AR = 0, Normal = 1 };
enum class GameMode : int32_t { Story = 0, Endless = 1 };
// A photo's outcome as analytics reports it.
enum class PhotoResult : int32_t { Good = 0, Bad = 1 };

// "Elephant" .. "None".
std::string ToString(EAnimalType type);

// The flow animator's triggers, as hashes made once.
struct FSM_Triggers {
  static const int MENU;
  static const int GAME;
  static const int GALLERY;
  static const int AR;
  static const int EDUCONTENT;
  static const int QUIZ;
  static const int EXIT;
  static const int TRIGGER_PROCEED;
  static const int NEXT_QUESTION;
};

// Animation trigger names: some used as names, some as hashes.
struct FSM_Animation {
  static constexpr const char* HIDE_EDU_CONTENT = "HideContent";
  static constexpr const char* SHOW_EDU_CONTENT = "ShowContent";
  static constexpr const char* ANSWER_CORRECT = "Correct";
  static constexpr const char* ANSWER_WRONG = "Wrong";
  static const int USE_GYRO;
  static const int ZOOM_IN;
  static const int ZOOM_OUT;
};

namespace SaveLoadId {
inline constexpr const char* PersistentDataId = "appData";
inline constexpr const char* SaveQuizRoot = "SaveQuizRoot";
inline constexpr const char* SavedQuiz = "SavedQuiz";
}  // namespace SaveLoadId

// Does nothing: the module's own trace calls stay silent.
struct CustomLog {
  static void Log(const std::string&) {}
};

}  // namespace Tessant::PellowMiniSafari
