#pragma once
// The music game's scenes of the sticker album, the song results and the card scans, built in code: the
// album screen, the results screen, and the camera scenes of the scan-to-unlock screen and of the daily
// scan, each with its fallback scene for old devices (no camera scanner, a timed fake scan).

namespace engine {
class SceneRegistry;
class TemplateRegistry;
class Transform;
}  // namespace engine

namespace Tessant::Gnombles {

inline constexpr const char* AlbumScene = "GnomblesAlbum";
inline constexpr const char* CongratulationsScene = "GnomblesCongratulations";
inline constexpr const char* ScannerScene = "GnomblesScanner";
inline constexpr const char* ScannerFallbackScene = "GnomblesScannerFallback";
inline constexpr const char* DailyScanScene = "GnomblesDailyScan";
inline constexpr const char* DailyScanFallbackScene = "GnomblesDailyScanFallback";
inline constexpr const char* AlbumPageTemplate = "Gnombles/AlbumPage";

class AlbumItem;

void RegisterMusicCardScenes(engine::SceneRegistry& scenes, engine::TemplateRegistry& templates);
// The album book: cover, genre tabs, one world-space leaf per genre and an animator whose every trigger
// turns a leaf for a second; its pages come from AlbumPageTemplate (twelve sticker slots).
AlbumItem* BuildAlbumBook(engine::Transform* parent);

}  // namespace Tessant::Gnombles
