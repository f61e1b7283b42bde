// The music game as a child plays it: opened from the play room's shelf, the first visit's tour, a
// character card shown to the camera, a song played by tapping the keys on their notes, the results with
// their stars, and home and back again with everything earned still there. And a card or a purchase while
// the game's save cannot be read: the child is told, nothing is unlocked and nothing is spent.

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/media/drawing/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/io/Files.h"
#include "engine/media/images/Sprite.h"
#include "engine/media/images/Texture2D.h"
#include "framework/Theme/Theme.h"
#include "musicgame/game/GameNote.h"
#include "musicgame/song/SongChart.h"
#include "musicgame/ui/AnimationCompleteEvent.h"
#include "musicgame/scan/CardArt.h"
#include "tests/roads/studio/StudioRoads.h"
#include "tests/support/road/FrameChecks.h"
#include "tests/support/road/Road.h"

namespace {

// Runs frames until the album's book has turned its page (a tab tapped while it turns is not taken).
::testing::AssertionResult PageTurned(vta::test::Road& road) {
  return road.Until("the page turns", [] {
    const engine::SceneObject* book = engine::Find("Album/Book");
    auto* turn = book ? book->GetComponent<Tessant::Gnombles::AnimationCompleteEvent>() : nullptr;
    return turn && !turn->IsRunning();
  }, 5);
}

using vta::test::Road;
using Tessant::Gnombles::CardArt;
using Tessant::Gnombles::GnombleType;

constexpr const char* kMusicShelf = "BrandedContent2";

// The camera's picture in a folder: a grey table with Lumiva's printed card lying on it, or without it
// (the card taken away again). The camera reads the picture anew for each frame.
std::string CardFolder(const std::string& root, bool withCard = true) {
  const std::string folder = root + "/camera";
  std::filesystem::create_directories(folder);
  auto table = std::make_shared<engine::Texture2D>(640, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) table->SetPixel(x, y, engine::Color{0.5f, 0.5f, 0.52f, 1});
  if (withCard) {
    std::shared_ptr<engine::Texture2D> card = CardArt::Shipped(GnombleType::Lumiva);
    for (int y = 0; y < CardArt::kHeight; ++y)
      for (int x = 0; x < CardArt::kWidth; ++x) table->SetPixel(160 + x, 120 + y, card->GetPixel(x, y));
  }
  engine::Files::WriteBytes(folder + "/card.png", table->EncodeToPNG());
  return folder;
}

// A folder under the temporary folder that goes with the test, however it ends.
struct TemporaryFolder {
  std::string path = std::filesystem::temp_directory_path().string() + "/music-road-" + std::to_string(::getpid());
  ~TemporaryFolder() { std::filesystem::remove_all(path); }
};

// Plays the running song as a child does: the key of a note's colour is tapped when the note reaches the
// keys. Returns the number of notes tapped once the lane has no note left.
int PlayTheSong(Road& road) {
  std::set<const Tessant::Gnombles::GameNote*> tapped;
  for (int frame = 0; frame < 30 * 60 && road.ActiveSceneName() == "GnomblesGame"; ++frame) {
    for (Tessant::Gnombles::GameNote* note : engine::FindObjectsOfType<Tessant::Gnombles::GameNote>()) {
      const float x = note->GetTransform().Position().x;
      if (tapped.count(note) || x > -2.75f || x < -3.05f || !note->GetGraphics() || !note->GetGraphics()->ActiveSelf())
        continue;
      tapped.insert(note);
      road.Tap("Key" + ToString(note->GetNoteType()));
    }
    road.Frames(1);
  }
  return static_cast<int>(tapped.size());
}

class MusicRoad : public vta::test::RoadTest {};

// The screen is shown: the music game's black fade, black overlay and loading curtains are gone.
::testing::AssertionResult UntilShown(Road& road, float seconds = 20) {
  return road.Until("the screen is shown", [] {
    engine::SceneObject* fader = engine::Find("ApplicationController/BlackFader");
    engine::SceneObject* loading = engine::Find("ApplicationController/LoadingScreen");
    engine::Transform* overlay = loading ? loading->GetTransform().Find("BlackOverlay") : nullptr;
    auto* image = fader ? fader->GetComponent<engine::Image>() : nullptr;
    if (!image || image->color.a > 0.01f || !overlay || overlay->Object().ActiveSelf()) return false;
    for (const char* look : {"ApplicationController/LoadingScreen/Progress", "ApplicationController/LoadingScreen/Gnombles"}) {
      engine::SceneObject* o = engine::Find(look);
      auto* group = o ? o->GetComponent<engine::CanvasGroup>() : nullptr;
      if (!group || group->alpha > 0.01f) return false;
    }
    return true;
  }, seconds);
}

// The text an object shows, or "" without one.
std::string Shown(const std::string& path) {
  engine::SceneObject* o = engine::Find(path);
  engine::Text* text = o ? o->GetComponent<engine::Text>() : nullptr;
  return text ? text->text : std::string();
}

// The image at `path` shows its picture in the frame, as the child sees it.
::testing::AssertionResult ShowsPicture(Road& road, const std::string& path) {
  const std::shared_ptr<engine::Texture2D> frame = road.Picture();
  if (!frame) return ::testing::AssertionFailure() << "no picture";
  return vta::test::frame::PictureShown(road, *frame, path, path);
}

// The scene is loaded and shown, and (unless told not to) passes the screen check.
::testing::AssertionResult Reach(Road& road, const std::string& scene, float seconds, bool check = true) {
  if (auto r = road.UntilScene(scene, seconds); !r) return r;
  if (auto r = UntilShown(road); !r) return r;
  return check ? road.CheckScreen() : ::testing::AssertionSuccess();
}

// A first start in `language` with Lumiva's card in front of the camera.
vta::test::RoadOptions WithTheCard(const TemporaryFolder& root, const std::string& language = "en") {
  vta::test::RoadOptions options;
  options.language = language;
  options.cameraSource = CardFolder(root.path);
  // The parent lets the app use the camera when the device asks. A camera of ten pictures a second: the
  // scanner judges every one before the next frame, and fewer keep the road short.
  options.settings = {{"permissions.granted", "android.permission.CAMERA"}, {"camera.fps", "10"}};
  return options;
}

// From the room through the first visit's tour: Lumiva's card unlocks her, and her first song, chosen
// before any play, opens the lane's tutorial.
void ThroughTheTourToTheTutorial(Road& road) {
  ASSERT_TRUE(vta::test::studio::OpenFromTheRoom(road, kMusicShelf, "GnomblesHome"));

  // Home: the volume hint first, then the welcome stars.
  ASSERT_TRUE(road.UntilActive("Home/VolumeHint/VolumePopup/Card/Confirm", 20));
  road.Seconds(1.5f);
  EXPECT_SCREEN_OK(road);
  ASSERT_TRUE(road.Tap("Home/VolumeHint/VolumePopup/Card/Confirm"));
  ASSERT_TRUE(road.UntilGone("Home/StarPanel", 20)) << "the welcome stars fly into the counter";
  EXPECT_SCREEN_OK(road);
  // The first visit's tour points at Play and keeps the album for later.
  EXPECT_TRUE(road.IsActive("Home/TourArrow"));
  EXPECT_TRUE(road.IsActive("Home/Album/TourLock"));
  EXPECT_FALSE(road.IsActive("Home/DevTools")) << "the developer panel is not on a child's home";

  // The tour: Play leads to the characters; a locked one asks for its card.
  ASSERT_TRUE(road.Tap("Home/Play"));
  ASSERT_TRUE(Reach(road, "GnomblesMap", 20));
  ASSERT_TRUE(road.Tap("Map/Lumiva"));
  // The map fades to black and the scanner comes out of it, with no long black gap between them.
  EXPECT_TRUE(vta::test::frame::BlackAtMost(road, 0.5f, "from the map to the scanner"));
  ASSERT_TRUE(Reach(road, "GnomblesScanner", 20));
  EXPECT_TRUE(road.IsActive("Scanner/TourArrow")) << "the tour points at the hint's button";
  // The card is in front of the camera already, but it counts only once the hint has been read.
  road.Seconds(2);
  EXPECT_EQ(road.ActiveSceneName(), "GnomblesScanner") << "no card counts while the hint is up";
  ASSERT_TRUE(road.Tap("Scanner/TutorialPopup/Close"));
  ASSERT_TRUE(Reach(road, "GnomblesUnlock", 30)) << "the card shown to the camera is recognised";
  // The character's show, then its instrument: five taps on it unlock the character and lead to the songs.
  ASSERT_TRUE(road.Tap("Unlock/AnimationEnd"));
  ASSERT_TRUE(road.UntilActive("Instruments/StandUkulele/Ukulele", 5));
  road.Seconds(0.5f);
  EXPECT_SCREEN_OK(road);
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(road.Tap("Instruments/StandUkulele/Ukulele"));
    road.Seconds(0.3f);
  }
  ASSERT_TRUE(Reach(road, "GnomblesSongSelection", 20));
  // The instrument's card, then the first song: before the first play comes the lane's tutorial.
  ASSERT_TRUE(road.Tap("SongSelection/EducationalContent/Continue"));
  EXPECT_TRUE(ShowsPicture(road, "SongSelection/CharacterFace"));
  ASSERT_TRUE(road.Tap("SongSelection/SongsList/Song1"));
  ASSERT_TRUE(Reach(road, "GnomblesGameTutorial", 20));
}

TEST_F(MusicRoad, FromTheRoomThroughTheTourASongAndACardAndBackAgain) {
  const TemporaryFolder root;
  Road& road = Start(WithTheCard(root));
  ASSERT_NO_FATAL_FAILURE(ThroughTheTourToTheTutorial(road));
  ASSERT_TRUE(road.Tap("GameTutorial/Skip"));
  ASSERT_TRUE(Reach(road, "GnomblesGame", 20));

  // The song: each note's key is tapped as the note reaches it, until the song is over.
  EXPECT_TRUE(ShowsPicture(road, "Game/Feedback")) << "the character's face reacts to the notes";
  const int played = PlayTheSong(road);
  EXPECT_GT(played, 10) << "notes came down the lane and were tapped";
  ASSERT_TRUE(Reach(road, "GnomblesPerformance", 20));
  ASSERT_TRUE(road.Tap("Performance/Skip"));
  ASSERT_TRUE(Reach(road, "GnomblesCongratulations", 20));

  // The tour's sticker pack: the first of a song is free; its sticker leads to the album.
  ASSERT_TRUE(road.Tap("Congratulations/StickerPack"));
  ASSERT_TRUE(road.Tap("Congratulations/StickerPanel/StickerPack/Open"));
  ASSERT_TRUE(Reach(road, "GnomblesAlbum", 20, false));
  // The book opens at the new sticker's page and shows the sticker large; OK puts it in its slot.
  ASSERT_TRUE(road.UntilActive("Album/CurrentSticker/Confirm", 10));
  road.Seconds(0.5f);
  EXPECT_TRUE(road.IsActive("Album/TourArrow")) << "the tour's last screen points at OK";
  EXPECT_TRUE(ShowsPicture(road, "Album/CurrentSticker/Sticker")) << "the new sticker is seen";
  EXPECT_SCREEN_OK(road);
  ASSERT_TRUE(road.Tap("Album/CurrentSticker/Confirm"));
  ASSERT_TRUE(road.Tap("Album/KeepPlaying/NotNow", 10));
  EXPECT_EQ(road.ShownText("Album/Book/PopLeaf/AlbumPage/Unlocked"), "1");
  const std::string earned = Shown("Album/StarCount/Stars");
  EXPECT_NE(earned, "0");

  // The album from home: the closed book opens on a tap of its cover; the tabs turn to a genre's page.
  ASSERT_TRUE(road.Tap("Album/Home", 5));
  ASSERT_TRUE(Reach(road, "GnomblesHome", 20));
  EXPECT_FALSE(road.IsActive("Home/TourArrow")) << "the tour is over";
  ASSERT_TRUE(road.Tap("Home/Album"));
  ASSERT_TRUE(Reach(road, "GnomblesAlbum", 20));
  ASSERT_TRUE(road.Tap("Album/Book/Cover"));
  ASSERT_TRUE(road.UntilActive("Album/Book/PopLeaf/AlbumPage/AddSticker", 5));
  ASSERT_TRUE(PageTurned(road));
  ASSERT_TRUE(road.Tap("Album/Book/TechnoTab", 5));
  ASSERT_TRUE(road.UntilActive("Album/Book/TechnoLeaf/AlbumPage/AddSticker", 5));
  EXPECT_FALSE(road.IsActive("Album/Book/PopLeaf"));
  ASSERT_TRUE(PageTurned(road));
  EXPECT_SCREEN_OK(road);
  // A sticker pack bought with stars on the Pop page: charged once, its sticker put in its slot.
  ASSERT_TRUE(road.Tap("Album/Book/PopTab", 5));
  ASSERT_TRUE(PageTurned(road));
  ASSERT_TRUE(road.Tap("Album/Book/PopLeaf/AlbumPage/AddSticker", 5));
  ASSERT_TRUE(road.UntilActive("Album/AddStickerPopup/Card/Confirm", 5));
  EXPECT_SCREEN_OK(road);
  ASSERT_TRUE(road.Tap("Album/AddStickerPopup/Card/Confirm"));
  ASSERT_TRUE(road.Tap("Album/StickerPackPanel/StickerPack/Open", 5));
  ASSERT_TRUE(road.Tap("Album/StickerPackPanel/StickerPack/Sticker", 5));
  road.Seconds(1.5f);
  const int paid = std::stoi(earned) - std::stoi(Shown("Album/StarCount/Stars"));
  EXPECT_EQ(paid, 25) << "the pack is charged once";
  EXPECT_EQ(road.ShownText("Album/Book/PopLeaf/AlbumPage/Unlocked"), "2");
  int placed = 0;
  for (int slot = 1; slot <= 12; ++slot) {
    const std::string path = "Album/Book/PopLeaf/AlbumPage/Slot" + std::to_string(slot);
    if (!road.IsActive(path)) continue;
    ++placed;
    EXPECT_TRUE(ShowsPicture(road, path)) << "a won sticker is seen in its slot";
  }
  EXPECT_EQ(placed, 2) << "each won sticker fills a slot";
  EXPECT_SCREEN_OK(road);

  // The daily scan: the card shown to the camera brings a free pack of its page; the pack's sticker
  // fills the Pop page.
  ASSERT_TRUE(road.Tap("Album/Home", 5));
  ASSERT_TRUE(Reach(road, "GnomblesHome", 20));
  ASSERT_TRUE(road.Tap("Home/Scan"));
  ASSERT_TRUE(Reach(road, "GnomblesDailyScan", 20));
  EXPECT_FALSE(road.IsActive("DailyScan/TourArrow")) << "the tour is over";
  ASSERT_TRUE(road.UntilActive("DailyScan/StickerPanel/StickerPack/Open", 30)) << "the card is recognised";
  EXPECT_SCREEN_OK(road);
  ASSERT_TRUE(road.Tap("DailyScan/StickerPanel/StickerPack/Open"));
  ASSERT_TRUE(road.Tap("DailyScan/StickerPanel/StickerPack/Sticker", 5));
  ASSERT_TRUE(Reach(road, "GnomblesAlbum", 20, false));
  ASSERT_TRUE(road.Tap("Album/CurrentSticker/Confirm", 10));
  road.Seconds(1.5f);
  EXPECT_EQ(road.ShownText("Album/Book/PopLeaf/AlbumPage/Unlocked"), "3");
  EXPECT_TRUE(road.IsActive("Album/Book/PopLeaf/AlbumPage/AddSticker/AddStickerLock")) << "the Pop page is full";
  // A second daily scan of a card whose page is full: its stars, flown one by one into the counter,
  // and the screen goes back home by itself.
  const int beforeStars = std::stoi(Shown("Album/StarCount/Stars"));
  ASSERT_TRUE(road.Tap("Album/Home", 5));
  ASSERT_TRUE(Reach(road, "GnomblesHome", 20));
  ASSERT_TRUE(road.Tap("Home/Scan"));
  ASSERT_TRUE(Reach(road, "GnomblesDailyScan", 20));
  ASSERT_TRUE(road.UntilActive("DailyScan/StarPanel/Star", 30)) << "the card is recognised";
  EXPECT_TRUE(road.Until("the card's 5 stars are shown", [&] { return road.ShownText("DailyScan/StarPanel/Count") == "5"; }, 3));
  EXPECT_SCREEN_OK(road);
  ASSERT_TRUE(Reach(road, "GnomblesHome", 30)) << "the stars fly in and the screen returns";
  EXPECT_EQ(std::stoi(Shown("Home/StarCount/Stars")), beforeStars + 5);

  // A second character bought with stars in the scanner: its price charged once, then its unlock.
  const int wallet = std::stoi(Shown("Home/StarCount/Stars"));
  ASSERT_TRUE(road.Tap("Home/Play"));
  ASSERT_TRUE(Reach(road, "GnomblesMap", 20));
  ASSERT_TRUE(road.Tap("Map/Tovrin"));
  ASSERT_TRUE(Reach(road, "GnomblesScanner", 20, false));
  EXPECT_FALSE(road.IsActive("Scanner/TourArrow")) << "the tour is over";
  ASSERT_TRUE(road.Tap("Scanner/TutorialPopup/Close"));
  const int price = std::stoi(road.ShownText("Scanner/UnlockWithStars/Price"));
  ASSERT_LE(price, wallet) << "the stars earned cover the character";
  EXPECT_SCREEN_OK(road);
  ASSERT_TRUE(road.Tap("Scanner/UnlockWithStars"));
  ASSERT_TRUE(Reach(road, "GnomblesUnlock", 20, false)) << "the paid character is celebrated";
  road.Seconds(1);
  EXPECT_NE(road.ShownText("Unlock/WithStars/Text"), "") << "who came for the stars";
  EXPECT_SCREEN_OK(road);
  ASSERT_TRUE(road.Tap("Unlock/AnimationEnd"));
  ASSERT_TRUE(road.UntilActive("Instruments/StandHarmonica/Harmonica", 5));

  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(road.Tap("Instruments/StandHarmonica/Harmonica"));
    road.Seconds(0.3f);
  }
  ASSERT_TRUE(Reach(road, "GnomblesSongSelection", 20));
  ASSERT_TRUE(road.Tap("SongSelection/Home"));
  ASSERT_TRUE(Reach(road, "GnomblesHome", 20));
  EXPECT_EQ(std::stoi(Shown("Home/StarCount/Stars")), wallet - price) << "the character is charged once";
  const std::string afterPack = Shown("Home/StarCount/Stars");

  // Out of the app and in again: the character, its song and the stars earned are still there.
  Road& again = Restart();
  ASSERT_TRUE(again.Tap("Templates/VTMainMenu/Canvas/PlayRoomButton", 60));
  ASSERT_TRUE(vta::test::steps::OpenFromThePlayRoom(again, kMusicShelf, "GnomblesHome", /*firstStart=*/false));
  ASSERT_TRUE(again.Tap("Home/VolumeHint/VolumePopup/Card/Confirm", 20));
  ASSERT_TRUE(UntilShown(again));
  EXPECT_FALSE(again.IsActive("Home/StarPanel")) << "the welcome stars come once";
  EXPECT_EQ(Shown("Home/StarCount/Stars"), afterPack) << "the stars the songs earned are kept";
  EXPECT_SCREEN_OK(again);
  ASSERT_TRUE(again.Tap("Home/Play"));
  ASSERT_TRUE(Reach(again, "GnomblesMap", 20, false));
  EXPECT_FALSE(again.IsActive("Map/Lumiva/Lock")) << "the scanned character stays unlocked";
  EXPECT_FALSE(again.IsActive("Map/Tovrin/Lock")) << "the bought character stays unlocked";
  EXPECT_TRUE(again.IsActive("Map/Parsko/Lock"));
  ASSERT_TRUE(again.Tap("Map/Lumiva"));
  ASSERT_TRUE(Reach(again, "GnomblesSongSelection", 20));
  ASSERT_TRUE(again.Tap("SongSelection/EducationalContent/Continue"));
  EXPECT_TRUE(again.IsActive("SongSelection/SongsList/Song1")) << "the played song stays open";
  ASSERT_TRUE(again.Tap("SongSelection/Home"));
  ASSERT_TRUE(Reach(again, "GnomblesHome", 20, false));
  ASSERT_TRUE(again.Tap("Home/Album"));
  ASSERT_TRUE(Reach(again, "GnomblesAlbum", 20, false));
  ASSERT_TRUE(again.Tap("Album/Book/Cover"));
  ASSERT_TRUE(again.UntilActive("Album/Book/PopLeaf/AlbumPage/Unlocked", 5));
  EXPECT_EQ(again.ShownText("Album/Book/PopLeaf/AlbumPage/Unlocked"), "3") << "the stickers bought and won are kept";
}

using Tessant::Gnombles::GameNote;

// The tutorial's note of that colour while it is shown on the lane, or null.
GameNote* ShownNote(NoteType colour) {
  for (GameNote* note : engine::FindObjectsOfType<GameNote>())
    if (note->GetNoteType() == colour && note->GetGraphics() && note->GetGraphics()->ActiveInHierarchy()) return note;
  return nullptr;
}
float NoteX(NoteType colour) {
  const GameNote* note = ShownNote(colour);
  return note ? note->GetTransform().Position().x : NAN;
}
// Where the main camera shows the note.
engine::Vector2 OnScreen(const GameNote& note) {
  const engine::Vector3 p = engine::Camera::Main()->WorldToScreenPoint(note.GetGraphics()->GetTransform().Position());
  return {p.x, p.y};
}
// The note at the keys (where a tap on its key is judged best), for a tap.
::testing::AssertionResult AtTheKeys(Road& road, NoteType colour) {
  return road.Until(ToString(colour) + " note at the keys", [colour] {
    const float x = NoteX(colour);
    return x <= -2.75f && x >= -3.05f;
  }, 10);
}

class MusicTutorialRoad : public vta::test::InLanguages<MusicRoad> {};

// The lane's tutorial: its skip button reads the child's way (in Hebrew its arrow after the word, pointing
// left); the first note let go by comes back each time, drawn on the lane again, until it is hit; then the
// other three, each hit in turn, and the tutorial is done and leads to the song.
TEST_P(MusicTutorialRoad, ANoteLetGoByComesBackUntilItIsHitAndTheTutorialEnds) {
  const TemporaryFolder root;
  Road& road = Start(WithTheCard(root, Language()));
  ASSERT_NO_FATAL_FAILURE(ThroughTheTourToTheTutorial(road));

  namespace frame = vta::test::frame;
  {
    const bool rightToLeft = Language() == "he";
    ASSERT_TRUE(road.UntilActive("GameTutorial/Skip", 5));
    road.Seconds(0.5f);
    const auto shown = road.Picture();
    ASSERT_TRUE(shown);
    const frame::Region arrow = frame::Of("GameTutorial/Skip/Face/Icon"), word = frame::Of("GameTutorial/Skip/Face/Text");
    EXPECT_EQ(arrow.x > word.x, rightToLeft) << "the skip arrow comes " << (rightToLeft ? "after" : "before") << " its word";
    EXPECT_TRUE(frame::Points(road, *shown, arrow, vta::theme::OnColor(vta::theme::ButtonStyle::Primary),
                              rightToLeft ? -1 : 1, "the skip arrow"));
  }
  std::shared_ptr<engine::Texture2D> gone;  // the note gone by, its arrow hidden
  for (int pass = 1; pass <= 2; ++pass) {
    SCOPED_TRACE("let go by, time " + std::to_string(pass));
    ASSERT_TRUE(road.Until("the pink note goes by the keys", [] { return NoteX(NoteType::Pink) < -3.9f; }, 10));
    gone = road.Picture();
    ASSERT_TRUE(road.Until("the pink note comes back", [] { return NoteX(NoteType::Pink) > 1.0f; }, 3));
    const GameNote* note = ShownNote(NoteType::Pink);
    ASSERT_TRUE(note);
    const auto back = road.Picture();
    ASSERT_TRUE(gone && back);
    EXPECT_TRUE(frame::ChangedHere(road, *gone, *back, frame::Around(OnScreen(*note), 8), 0.6, "the note back on its lane"));
    const engine::Color32 seen = frame::MostOf(*back, frame::Around(OnScreen(*note), 8));
    EXPECT_TRUE(seen.r > seen.g + 40 && seen.r > seen.b) << "the note is drawn pink: " << int(seen.r) << "," << int(seen.g)
                                                         << "," << int(seen.b);
  }
  for (NoteType colour : {NoteType::Pink, NoteType::Yellow, NoteType::Turquoise, NoteType::Purple}) {
    SCOPED_TRACE(ToString(colour));
    ASSERT_TRUE(AtTheKeys(road, colour));
    if (colour == NoteType::Pink) {
      // The arrow beside the key points at it while the note comes.
      const auto atTheKeys = road.Picture();
      const auto arrow = road.Centre("ArrowPink");
      ASSERT_TRUE(atTheKeys && arrow);
      EXPECT_TRUE(frame::ChangedHere(road, *gone, *atTheKeys, frame::Around(*arrow, 4), 0.8, "the key's arrow shown"));
    }
    ASSERT_TRUE(road.Tap("Key" + ToString(colour)));
  }
  ASSERT_TRUE(road.UntilActive("GameTutorial/TutorialCompleted", 3)) << "the four notes are hit";
  road.Seconds(0.5f);
  const auto done = road.Picture();
  ASSERT_TRUE(done);
  EXPECT_TRUE(frame::NotFlat(road, *done, frame::Of("GameTutorial/TutorialCompleted", 20),
                             "the tutorial's completed panel with its text", 0.97));
  EXPECT_SCREEN_OK(road);
  ASSERT_TRUE(Reach(road, "GnomblesGame", 20)) << "the tutorial leads to the song";
}

VTA_ROAD_LANGUAGES(MusicTutorialRoad, "en", "he");

// The save file that the music game wrote under the app's data folder ("" when there is none).
std::string MusicSave(const std::string& dataFolder) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dataFolder))
    if (entry.path().filename() == "Gnombles.vta") return entry.path().string();
  return {};
}

TEST_F(MusicRoad, ACardOrAPurchaseWhileTheSaveCannotBeReadUnlocksNothingAndSaysSo) {
  const TemporaryFolder root;
  const vta::test::RoadOptions options = WithTheCard(root);
  Road& road = Start(options);
  ASSERT_TRUE(vta::test::studio::OpenFromTheRoom(road, kMusicShelf, "GnomblesHome"));
  ASSERT_TRUE(road.Tap("Home/VolumeHint/VolumePopup/Card/Confirm", 20));
  ASSERT_TRUE(road.UntilGone("Home/StarPanel", 20));
  const std::string welcome = Shown("Home/StarCount/Stars");

  // Out of the app; meanwhile the game's save turns unreadable (a folder stands where the file was).
  Road& again = Restart(options);
  const std::string save = MusicSave(Folders().data);
  ASSERT_FALSE(save.empty()) << "the welcome stars were saved";
  std::filesystem::remove(save);
  std::filesystem::create_directories(save + "/unreadable");
  ASSERT_TRUE(again.Tap("Templates/VTMainMenu/Canvas/PlayRoomButton", 60));
  ASSERT_TRUE(vta::test::steps::OpenFromThePlayRoom(again, kMusicShelf, "GnomblesHome", /*firstStart=*/false));
  ASSERT_TRUE(again.Tap("Home/VolumeHint/VolumePopup/Card/Confirm", 20));
  ASSERT_TRUE(UntilShown(again));
  again.Seconds(6);  // any stars on their way land in the counter
  EXPECT_EQ(Shown("Home/StarCount/Stars"), welcome) << "the welcome stars are not given again unseen";
  ASSERT_TRUE(again.Tap("Home/Play"));
  ASSERT_TRUE(Reach(again, "GnomblesMap", 20, false));
  ASSERT_TRUE(again.Tap("Map/Lumiva"));
  ASSERT_TRUE(Reach(again, "GnomblesScanner", 20, false));
  ASSERT_TRUE(again.Tap("Scanner/TutorialPopup/Close"));

  // The card shown to the camera: the character cannot be kept, so it is not celebrated as unlocked.
  ASSERT_TRUE(again.UntilActive("Scanner/SaveErrorPopup/Card/Message", 30)) << "the card is recognised";
  again.Seconds(1);
  EXPECT_EQ(again.ActiveSceneName(), "GnomblesScanner") << "no unlock follows";
  EXPECT_SCREEN_OK(again);
  CardFolder(root.path, /*withCard=*/false);
  ASSERT_TRUE(again.Tap("Scanner/SaveErrorPopup/Card/Confirm"));
  ASSERT_TRUE(again.UntilGone("Scanner/SaveErrorPopup", 5));
  const std::string before = Shown("Scanner/StarCount/Stars");
  ASSERT_NE(before, "0") << "the stars cover the character";

  // Paying with stars: the character cannot be kept, so the child is told and keeps the stars.
  ASSERT_TRUE(again.Tap("Scanner/UnlockWithStars"));
  ASSERT_TRUE(again.UntilActive("Scanner/SaveErrorPopup/Card/Message", 5));
  EXPECT_FALSE(again.IsActive("Scanner/NotEnoughPopup")) << "it is not for want of stars";
  EXPECT_NE(Shown("Scanner/SaveErrorPopup/Card/Message"), "");
  again.Seconds(1);
  EXPECT_SCREEN_OK(again);
  EXPECT_EQ(Shown("Scanner/StarCount/Stars"), before) << "no star is spent";
  ASSERT_TRUE(again.Tap("Scanner/SaveErrorPopup/Card/Confirm"));
  ASSERT_TRUE(again.UntilGone("Scanner/SaveErrorPopup", 5));
  EXPECT_EQ(again.ActiveSceneName(), "GnomblesScanner") << "the screen stays";
  EXPECT_TRUE(std::filesystem::is_directory(save + "/unreadable")) << "what could not be read is left alone";
}

// A damaged block of the game's save (a tenth of its bytes, part way in) costs only the records that lie
// in it: the game still knows it was opened and does not give its welcome stars again, the stars stay, and
// the damaged file is kept beside the new one.
TEST_F(MusicRoad, ADamagedBlockOfTheSaveCostsOnlyTheRecordsInIt) {
  Road& road = Start();
  ASSERT_TRUE(vta::test::studio::OpenFromTheRoom(road, kMusicShelf, "GnomblesHome"));
  ASSERT_TRUE(road.Tap("Home/VolumeHint/VolumePopup/Card/Confirm", 20));
  ASSERT_TRUE(road.UntilGone("Home/StarPanel", 20));
  road.Seconds(2);
  const std::string welcome = Shown("Home/StarCount/Stars");

  Road& again = Restart();
  const std::string save = MusicSave(Folders().data);
  ASSERT_FALSE(save.empty());
  std::string bytes = *engine::Files::ReadText(save);
  for (size_t at = bytes.size() * 3 / 10; at < bytes.size() * 4 / 10; ++at) bytes[at] = static_cast<char>(~bytes[at]);
  engine::Files::WriteText(save, bytes);
  ASSERT_TRUE(again.Tap("Templates/VTMainMenu/Canvas/PlayRoomButton", 60));
  ASSERT_TRUE(vta::test::steps::OpenFromThePlayRoom(again, kMusicShelf, "GnomblesHome", /*firstStart=*/false));
  ASSERT_TRUE(again.Tap("Home/VolumeHint/VolumePopup/Card/Confirm", 20));
  ASSERT_TRUE(UntilShown(again));
  again.Seconds(6);  // any stars on their way land in the counter
  EXPECT_FALSE(again.IsActive("Home/StarPanel")) << "the welcome stars come once";
  EXPECT_EQ(Shown("Home/StarCount/Stars"), welcome);
  EXPECT_SCREEN_OK(again);
  EXPECT_EQ(again.CountLogged(engine::LogLevel::Error, "records were saved from it"), 1);
  bool kept = false;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(save).parent_path()))
    kept = kept || (entry.path().filename().string().rfind("Gnombles.vta.damaged", 0) == 0 &&
                    engine::Files::ReadText(entry.path().string()) == bytes);
  EXPECT_TRUE(kept) << "the damaged file is kept";

  // What was saved from it is the game's record from now on: a later start knows the game was opened.
  Road& later = Restart();
  ASSERT_TRUE(later.Tap("Templates/VTMainMenu/Canvas/PlayRoomButton", 60));
  ASSERT_TRUE(vta::test::steps::OpenFromThePlayRoom(later, kMusicShelf, "GnomblesHome", /*firstStart=*/false));
  ASSERT_TRUE(later.Tap("Home/VolumeHint/VolumePopup/Card/Confirm", 20));
  ASSERT_TRUE(UntilShown(later));
  later.Seconds(6);
  EXPECT_FALSE(later.IsActive("Home/StarPanel")) << "the welcome stars come once";
  EXPECT_EQ(Shown("Home/StarCount/Stars"), welcome);
  EXPECT_EQ(later.CountLogged(engine::LogLevel::Error), 0);
}

// The music game in each of the app's other languages: its own texts, right to left where the language
// reads so, and no text missing.
TEST_F(MusicRoad, EveryLanguageOfTheAppShowsTheGamesOwnTexts) {
  const struct {
    const char* language;
    const char* volumeHint;
    const char* play;
  } cases[] = {
      {"es", "¡Sube el volumen y toca con nosotros!", "Jugar"},
      {"he", "הגבירו את הצליל ונגנו איתנו!", "שחק"},
      {"ar", "ارفع الصوت والعب معنا!", "العب"},
  };
  bool first = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    vta::test::RoadOptions options;
    options.language = c.language;
    Road& road = first ? Start(options) : Restart(options);
    if (first) {
      ASSERT_TRUE(vta::test::studio::OpenFromTheRoom(road, kMusicShelf, "GnomblesHome"));
    } else {
      ASSERT_TRUE(road.Tap("Templates/VTMainMenu/Canvas/PlayRoomButton", 60));
      ASSERT_TRUE(vta::test::steps::OpenFromThePlayRoom(road, kMusicShelf, "GnomblesHome", /*firstStart=*/false));
    }
    first = false;
    ASSERT_TRUE(road.UntilActive("Home/VolumeHint/VolumePopup/Card/Confirm", 20));
    road.Seconds(1.5f);
    EXPECT_EQ(road.ShownText("Home/VolumeHint/VolumePopup/Card/Message"), c.volumeHint);
    EXPECT_SCREEN_OK(road);
    ASSERT_TRUE(road.Tap("Home/VolumeHint/VolumePopup/Card/Confirm"));
    ASSERT_TRUE(UntilShown(road));
    EXPECT_EQ(road.ShownText("Home/Play/Face/Text"), c.play);
    ASSERT_TRUE(road.Tap("Home/Play"));
    ASSERT_TRUE(Reach(road, "GnomblesMap", 20));
  }
}

}  // namespace
