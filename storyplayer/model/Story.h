#pragma once
// The story document: the story with its pages, each page with its positioned elements or one mini-game
// section. Read with the engine's JSON utility (keys exactly as the members are named, enums as integers,
// absent keys keep their defaults, unknown keys ignored); each record's after-read step runs once its
// fields are read, the story's after those of its pages and elements.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/Json.h"
#include "storyplayer/model/StoryActions.h"
#include "storyplayer/model/StoryLayout.h"
#include "storyplayer/model/StoryResources.h"

namespace vta {

// A story document that cannot be played (for instance a game page of a kind the player lacks).
class StoryDocumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A fresh identifier: the first 10 of the 32 lower-case hexadecimal digits of a random GUID.
std::string NewStoryId();

enum class StoryType { Normal = 0, CreateYourOwn = 1 };
enum class StoryPageKind { Linear = 0, Game = 1 };
enum class StoryImageFitMode { Tile = 0, FitXY = 1 };
// The page's game kind (0 = none) and the game's own type: the same order shifted by one.
enum class StoryGameKind {
  None = 0, Bucket = 1, Memory = 2, Quizz = 3, Arkanoid = 4, JigsawPuzzle = 5, SlidePuzzle = 6,
  DrawingActivity = 7, Whac = 8,
};
enum class StoryGameType {
  Bucket = 0, Memory = 1, Quizz = 2, Arkanoid = 3, JigsawPuzzle = 4, SlidePuzzle = 5, DrawingActivity = 6,
  Whac = 7,
};
const char* ToString(StoryPageKind kind);
const char* ToString(StoryGameKind kind);

// A section of the document kept as read, for the record that takes it (a mini-game section, the
// create-your-own-story customisation). An absent section is an empty object.
class StoryRawSection {
 public:
  const engine::JsonNode& Json() const { return m_json; }
  bool IsEmpty() const { return !m_json.IsObject() || m_json.Size() == 0; }

  void ReadJson(const engine::JsonNode& node) { m_json = node; }
  void WriteJson(engine::JsonWriter& writer) const;

 private:
  engine::JsonNode m_json;
};

// The game of a game page: its type and its section.
struct StoryGameSection {
  StoryGameType GameType = StoryGameType::Bucket;
  const StoryRawSection* Section = nullptr;
};

struct StoryExportSettings {
  // True: the player logs from level Debug.
  bool Debug = false;
  int Version = 1;
  // "Major.Minor.Fix" of the player the file was made for; may be empty.
  std::string ExportedForStoryPlayerVersion;

  VTA_FIELDS(Debug, Version, ExportedForStoryPlayerVersion)
};

class StoryElement {
 public:
  std::string Id;
  StoryElementTransform Transform;
  StoryText Text;
  StoryImageResource BackgroundImage;
  StoryElementPadding Padding;
  StoryAction OnTapAction;
  StoryAction OnToyUsed;
  StoryColor BackgroundColor;
  StoryElementSize Size;
  std::vector<StoryTriggeredAnimationEffect> Animations;
  bool ShowOnlyIfMilestoneReached = false;
  // Ignored when ShowOnlyIfMilestoneReached is true.
  bool HideIfMilestoneReached = false;
  StoryMilestonePageRef MilestonePageToReach;

  // A new element with every default, as read from "{}".
  static StoryElement Empty();

  // Built on first use and kept: the tap (toy) action with its shared trigger; empty for a None action.
  const std::vector<StoryTriggeredAction>& TriggeredActions() const;
  const std::vector<StoryTriggeredAction>& ToyActions() const;

  void AddAnimationToList(const StoryAnimationEffect& effect, StoryTriggerType trigger);

  // The size the element is drawn at; the alternative picture (when given) replaces BackgroundImage.
  StoryElementSize GetEffectiveSize(const StoryImageResource* alternativeImageResource = nullptr) const;

  std::vector<StoryImageResource*> GetImageResources();
  std::vector<StoryAudioResource*> GetAudioResources();
  std::vector<StoryFontResource> GetFontResources() const;

  std::string ToString() const;

  void OnAfterDeserialize();
  VTA_FIELDS(Id, Transform, Text, BackgroundImage, Padding, OnTapAction, OnToyUsed, BackgroundColor, Size,
             Animations, ShowOnlyIfMilestoneReached, HideIfMilestoneReached, MilestonePageToReach)

 private:
  mutable std::optional<std::vector<StoryTriggeredAction>> m_triggeredActions;
  mutable std::optional<std::vector<StoryTriggeredAction>> m_toyActions;
};

class Story;
class IStoryGame;

// A page's game record: a copied page reads its section again (its record holds loaded resources and a
// link to its page); a moved page keeps it.
class StoryGameRecordSlot {
 public:
  StoryGameRecordSlot() = default;
  StoryGameRecordSlot(const StoryGameRecordSlot&) {}
  StoryGameRecordSlot& operator=(const StoryGameRecordSlot&) {
    Record.reset();
    return *this;
  }
  StoryGameRecordSlot(StoryGameRecordSlot&&) noexcept = default;
  StoryGameRecordSlot& operator=(StoryGameRecordSlot&&) noexcept = default;

  std::shared_ptr<IStoryGame> Record;
};

class StoryPage {
 public:
  // Every page's design size.
  static constexpr StoryElementSize Size{1920, 1080};

  StoryPage() : Id(NewStoryId()) {}

  std::string Id;
  std::string Name;
  StoryPageKind Type = StoryPageKind::Linear;
  StoryGameKind GameType = StoryGameKind::None;
  StoryImageFitMode BackgroundImageFit = StoryImageFitMode::Tile;
  StoryImageResource BackgroundImage;
  StoryAudioResource BackgroundMusic;
  bool ShowNextButton = true;
  bool ShowPreviousButton = true;
  bool ShowCloseButton = true;
  std::vector<StoryElement> Elements;
  StoryRawSection BucketGame, MemoryGame, QuizzGame, ArkanoidGame, JigsawPuzzleGame, SlidePuzzleGame,
      DrawingActivityGame, WhacGame;
  bool IsMilestone = false;
  StoryPageActionsRef StoryActions;

  // Not in the document: set by the story's after-read step.
  int Index = 0;
  const vta::Story* Story = nullptr;

  bool IsGame() const { return Type == StoryPageKind::Game; }
  bool IsBucketGame() const { return GameType == StoryGameKind::Bucket; }
  bool IsMemoryGame() const { return GameType == StoryGameKind::Memory; }
  bool IsQuizzGame() const { return GameType == StoryGameKind::Quizz; }
  bool IsArkanoidGame() const { return GameType == StoryGameKind::Arkanoid; }
  bool IsJigsawPuzzleGame() const { return GameType == StoryGameKind::JigsawPuzzle; }
  bool IsSlidePuzzleGame() const { return GameType == StoryGameKind::SlidePuzzle; }
  bool IsDrawingActivityGame() const { return GameType == StoryGameKind::DrawingActivity; }
  bool IsWhacGame() const { return GameType == StoryGameKind::Whac; }

  // The section named by GameType. Throws StoryDocumentError on a linear page or an unsupported kind.
  StoryGameSection Game() const;
  // Not in the document: a game page's section read once into its game's record by the game the app
  // registered (StoryGameRegistry), linked to this page, its text styles falling back to the story's.
  // Null on a linear page or for a game the app lacks. The loaders fill its resources and the page
  // renderer hosts the game with it.
  IStoryGame* GameRecord() const;
  // Ties the record read so far to this page and its story again (after the page or story moved).
  void LinkGameRecord() const;

  std::string ToString() const;

  void OnAfterDeserialize();
  VTA_FIELDS(Id, Name, Type, GameType, BackgroundImageFit, BackgroundImage, BackgroundMusic, ShowNextButton,
             ShowPreviousButton, ShowCloseButton, Elements, BucketGame, MemoryGame, QuizzGame, ArkanoidGame,
             JigsawPuzzleGame, SlidePuzzleGame, DrawingActivityGame, WhacGame, IsMilestone, StoryActions)

 private:
  mutable StoryGameRecordSlot m_game;
};

// The story's document fields; Story adds the links that tie pages and styles to the story.
struct StoryRecord {
  // The host overwrites it with the catalog's English title.
  std::string Name;
  StoryExportSettings ExportSettings;
  StoryType Type = StoryType::Normal;
  std::string GUID;
  StoryTextAttributes TextAttributes;
  StoryAudioResource BackgroundMusic;
  StoryText LoadingText;
  StoryImageResource LoadingActivityImage;
  StoryImageResource LoadingBackgroundImage;
  StoryColor LoadingBackgroundColor;
  StoryImageResource NextButton;
  StoryImageResource PreviousButton;
  StoryImageResource CloseButton;
  StoryAudioResource ButtonClickSound;
  std::vector<StoryPage> Pages;
  StoryRawSection Customization;
  // True: always start at page 0 instead of the last milestone reached.
  bool IgnoreLastMilestonePage = false;

};

class StoryCustomization;

class Story : public StoryRecord {
 public:
  Story();
  // Copies and moves keep the pages' back-links and the text style chains pointing into this story.
  Story(const Story& other);
  Story(Story&& other) noexcept;
  Story& operator=(const Story& other);
  Story& operator=(Story&& other) noexcept;

  int NumberOfPages() const { return static_cast<int>(Pages.size()); }

  // Not in the document: the Customization section read into its records on first use
  // (GetCustomization, storyplayer/cyos); a copy reads it again.
  std::shared_ptr<StoryCustomization> CustomizationRecords;

  // The style the story's own TextAttributes falls back to.
  static const StoryTextAttributes& RecommendedTextAttributes();

  void OnAfterDeserialize();
  VTA_FIELDS(Name, ExportSettings, Type, GUID, TextAttributes, BackgroundMusic, LoadingText, LoadingActivityImage,
             LoadingBackgroundImage, LoadingBackgroundColor, NextButton, PreviousButton, CloseButton,
             ButtonClickSound, Pages, Customization, IgnoreLastMilestonePage)

 private:
  // Page indices and back-links, and the text style fallbacks.
  void Link();
};

// The largest story document the player takes. A bigger one is refused before its records are built,
// so a malformed or hostile file cannot take the device's memory.
struct StoryDocumentLimits {
  static constexpr size_t MaxBytes = 8u << 20;
  static constexpr size_t MaxPages = 1000;
  static constexpr size_t MaxElementsPerPage = 500;
  // Entries of all the document's lists together (pages, elements, effects, a game's questions...).
  static constexpr size_t MaxListEntries = 20000;
  // Values of every kind together: a story of the largest size in its usual shape holds about as many, and
  // their tree takes some 40 MB.
  static constexpr size_t MaxValues = 400000;
  // Lists and records within one another: a story nests a dozen levels.
  static constexpr size_t MaxDepth = 64;
};

// Reads a story document. Throws StoryDocumentError when it breaks a limit above (the message names the
// limit) and engine::JsonError when it is not JSON. The limits are counted in a pass over the text that
// builds nothing, so a document beyond them is refused before any of it is held in memory.
Story ReadStoryDocument(std::string_view text);

// False when the story names no player version (or one that is not "Major.Minor.Fix").
bool WasExportedForPlayerVersionEqualOrGreaterThan(const Story& story, const SemanticVersion& version);

// What a page needs loaded: its own resources and, on a game page, its game record's.
namespace StoryPageUtils {
std::vector<StoryImageResource*> GetImageResources(StoryPage& page);
std::vector<StoryAudioResource*> GetAudioResources(StoryPage& page);
std::vector<StoryFontResource> GetFontResources(const StoryPage& page);
std::vector<const StoryTextAttributes*> GetTextsAttributes(const StoryPage& page);
std::vector<StoryResource*> GetAllResources(StoryPage& page);
}  // namespace StoryPageUtils

// What a story needs loaded; a resource used several times is listed once per use.
namespace StoryUtilExtensions {
std::vector<StoryImageResource*> GetPersistentImageResources(Story& story);
std::vector<StoryAudioResource*> GetPersistentAudioResources(Story& story);
std::vector<StoryFontResource> GetPersistentFontResources(const Story& story);
std::vector<StoryImageResource*> GetAllImageResources(Story& story);
std::vector<StoryAudioResource*> GetAllAudioResources(Story& story);
std::vector<StoryResource*> GetAllResources(Story& story);
}  // namespace StoryUtilExtensions

namespace StorySizeUtils {
// The main sprite's rectangle, truncated to integers; fit-content when nothing is loaded.
StoryElementSize GetSize(const StoryImageResource& image);
}  // namespace StorySizeUtils

}  // namespace vta
