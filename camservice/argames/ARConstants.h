#pragma once
// Message keys, limits and timings shared by the camera service and its AR games. Times are seconds.

namespace vta {

struct ARConstants {
  static constexpr const char* FindSurface = "AR_FIND_SURFACE";
  static constexpr const char* SuggestMoreLight = "AR_SUGGEST_MORE_LIGHT";
  static constexpr const char* SuggestFlat = "AR_SUGGEST_FLAT";
  static constexpr const char* GreatJob = "AR_GREAT_JOB";
  static constexpr const char* LookAround = "AR_LOOK_AROUND";
  static constexpr const char* Congratulation = "AR_CONGRATULATION";
  static constexpr const char* PointBoxes = "AR_GAME_POINT_BOXES";
  static constexpr const char* ClickBoxes = "AR_GAME_CLICK_BOXES";
  static constexpr const char* YouRock = "AR_GAME_COMPLETE";
  static constexpr const char* TryAgain = "AR_GAME_TRY_AGAIN";
  // The parent gate's message before the AR runtime is installed.
  static constexpr const char* InstallARCore = "AR_CORE_INSTALL";
  // Shown to the parent before any camera use.
  static constexpr const char* ParentWarning = "SPLASH_WARN_PARENTS_AR";
  // System memory, in MB, a device needs for AR.
  static constexpr int MinMemoryForAR = 1700;
  static constexpr const char* CubeLetterPrefix = "Letter_";
  static constexpr float LettersTimePerWorldEasy = 20.0f;
  static constexpr float LettersTimePerWorldHard = 15.0f;
  static constexpr float DelayAfterCubeSpawn = 2.0f;
  static constexpr float DelayBeforeQuestion = 1.25f;
  static constexpr float DelayBeforeFactExplanation = 0.25f;
  static constexpr float DelayBeforeOnBoarding = 0.25f;
  static constexpr float DelayBeforeWordBox = 4.0f;
  static constexpr float DelayBeforeCongratulation = 1.0f;
  static constexpr float DelayHint = 5.0f;
  static constexpr float GameEnvironmentSpawnDuration = 2.5f;
  static constexpr float SurpriseBubbleShowDuration = 1.0f;
  static constexpr float SurpriseBubbleBurstDuration = 4.0f;
  static constexpr float SurpriseShowDuration = 0.7f;
};

}  // namespace vta
