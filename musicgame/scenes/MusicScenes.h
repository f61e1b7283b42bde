#pragma once
// The music game's scenes and templates, built in code: the entry scene that starts the module, the
// application controller's template (the controller, its loading screen, faders and the flow of screens),
// and one scene per screen.

namespace engine {
class SceneRegistry;
class TemplateRegistry;
}  // namespace engine

namespace Tessant::Gnombles {

// The entry scene the host opens.
inline constexpr const char* EntrySceneName = "GnomblesScene";
inline constexpr const char* ControllerTemplate = "Gnombles/ApplicationController";
inline constexpr const char* HomeScene = "GnomblesHome";
inline constexpr const char* MapScene = "GnomblesMap";
inline constexpr const char* UnlockScene = "GnomblesUnlock";
inline constexpr const char* SongSelectionScene = "GnomblesSongSelection";
inline constexpr const char* GameScene = "GnomblesGame";
inline constexpr const char* GameTutorialScene = "GnomblesGameTutorial";
inline constexpr const char* PerformanceScene = "GnomblesPerformance";

void RegisterMusicGameScenes(engine::SceneRegistry& scenes, engine::TemplateRegistry& templates);

}  // namespace Tessant::Gnombles
