#pragma once
// The photo safari's scenes and templates, built in code: the entry scene that starts the module, the
// drive scene (jeep rig, camera, track, spawner, drive view) and the templates of the application object,
// the tiles and the animals.

#include <string>

namespace engine {
class SceneRegistry;
class TemplateRegistry;
class Scene;
}  // namespace engine

namespace Tessant::PellowMiniSafari {

namespace SafariNames {
inline constexpr const char* EntryScene = "PellowMiniSafariScene";
inline constexpr const char* DriveScene = "PellowMiniSafariGame";
inline constexpr const char* EduContentScene = "PellowMiniSafariEduContent";
inline constexpr const char* QuizScene = "PellowMiniSafariQuiz";
inline constexpr const char* MenuScene = "PellowMiniSafariMenu";
inline constexpr const char* QRScene = "PellowMiniSafariQR";
inline constexpr const char* CongratulationsScene = "PellowMiniSafariCongratulations";
inline constexpr const char* GalleryIconTemplate = "PellowMiniSafari/UI/GalleryIcon";
inline constexpr const char* GalleryFactTemplate = "PellowMiniSafari/UI/GalleryFact";
inline constexpr const char* AnswerTemplate = "PellowMiniSafari/UI/Answer";
inline constexpr const char* DotCurrentTemplate = "PellowMiniSafari/UI/DotCurrent";
inline constexpr const char* DotNextTemplate = "PellowMiniSafari/UI/DotNext";
inline constexpr const char* DotDoneTemplate = "PellowMiniSafari/UI/DotDone";
inline constexpr const char* ControllerTemplate = "PellowMiniSafari/ApplicationController";
inline constexpr const char* CardTemplate = "PellowMiniSafari/UI/AnimalCard";
inline constexpr const char* StartTile = "PellowMiniSafari/Tiles/Start";
inline constexpr const char* PlainsTile = "PellowMiniSafari/Tiles/Plains";
inline constexpr const char* WaterholeTile = "PellowMiniSafari/Tiles/Waterhole";
// Species templates are "PellowMiniSafari/Animals/<species name>".
inline constexpr const char* AnimalTemplatePrefix = "PellowMiniSafari/Animals/";
// Fact-scene sets are "PellowMiniSafari/EduContent/<species name>".
inline constexpr const char* EduContentTemplatePrefix = "PellowMiniSafari/EduContent/";
// The layer of the camera's view volume.
inline constexpr int FrustumLayer = 2;
// The length of every tile along z; its origin lies at its middle.
inline constexpr float TileLength = 35.0f;
}  // namespace SafariNames

void BuildDriveScene(engine::Scene& scene);
void BuildEntryScene(engine::Scene& scene);
// Registers the safari's scenes and templates; app/ calls it at start.
void RegisterSafariScenes(engine::SceneRegistry& scenes, engine::TemplateRegistry& templates);

}  // namespace Tessant::PellowMiniSafari
