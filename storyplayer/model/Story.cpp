/*
 * Builds a playable story from document text and answers what it needs loaded. ReadStoryDocument
 * checks the size limits in a scan, parses the text and fills the records, whose after-read steps
 * end in Story::Link. Link numbers the pages and sets the pointers from pages, texts and game
 * records back into the story, so it runs again after a copy or a move. The resource lists at the
 * end gather pointers into those same records, so that loaders fill the story itself; the pointers
 * hold while the story stays in place and its lists are not changed.
 */
#include "storyplayer/model/Story.h"

#include <charconv>
#include <cmath>
#include <random>

#include "engine/media/images/Sprite.h"
#include "storyplayer/games/IStoryGame.h"
#include "storyplayer/games/StoryGameRegistry.h"

namespace vta {
namespace {

// One generator per thread, seeded on that thread's first use, so identifiers can be made on
// several threads without a lock.
std::mt19937_64& IdGenerator() {
  thread_local std::mt19937_64 generator{std::random_device{}()};
  return generator;
}

// A 32-bit-per-part random GUID written as lower-case hexadecimal without hyphens.
std::string NewGuidHex() {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text(32, '0');
  uint64_t bits = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // A draw has 64 bits and a digit uses 4, so one draw lasts 16 digits; the 32 digits take two
    // draws, at i = 0 and i = 16.
    if (i % 16 == 0) bits = IdGenerator()();
    text[i] = digits[bits & 0xF];
    bits >>= 4;
  }
  return text;
}

// Accepts the text only when the whole of it is one number that fits an int. "12a" fails because
// reading stops before the end, and a number too large fails with an error code; a leading minus
// is accepted, a leading plus or space is not.
std::optional<int> ParseDecimal(std::string_view text) {
  int value = 0;
  if (text.empty()) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

StoryElementTransform Corner(HorizontalAlignment horizontal, VerticalAlignment vertical, int padding) {
  StoryElementTransform transform;
  transform.Position.HorizontalAlignment = horizontal;
  transform.Position.VerticalAlignment = vertical;
  transform.Position.HorizontalDistance = padding;
  transform.Position.VerticalDistance = padding;
  return transform;
}

// The two lists must be different objects: inserting a vector's own range into itself is
// undefined.
template <class T>
void AppendAll(std::vector<T>& to, const std::vector<T>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

// Ten hexadecimal digits carry 40 random bits. Nothing compares the result with identifiers
// already in use.
std::string NewStoryId() { return NewGuidHex().substr(0, 10); }

const char* ToString(StoryPageKind kind) { return kind == StoryPageKind::Game ? "Game" : "Linear"; }

const char* ToString(StoryGameKind kind) {
  switch (kind) {
    case StoryGameKind::None: return "None";
    case StoryGameKind::Bucket: return "Bucket";
    case StoryGameKind::Memory: return "Memory";
    case StoryGameKind::Quizz: return "Quizz";
    case StoryGameKind::Arkanoid: return "Arkanoid";
    case StoryGameKind::JigsawPuzzle: return "JigsawPuzzle";
    case StoryGameKind::SlidePuzzle: return "SlidePuzzle";
    case StoryGameKind::DrawingActivity: return "DrawingActivity";
    case StoryGameKind::Whac: return "Whac";
  }
  // Reached for a number outside the enum, which a document can hold because enums are read as
  // integers. Callers must test for null before building a string; StoryPage prints the number
  // instead.
  return nullptr;
}

const char* ToString(StoryActionType type) {
  switch (type) {
    case StoryActionType::None: return "None";
    case StoryActionType::GoToPage: return "GoToPage";
    case StoryActionType::GoToNextPage: return "GoToNextPage";
    case StoryActionType::GoToPreviousPage: return "GoToPreviousPage";
    case StoryActionType::OpenVideo: return "OpenVideo";
    case StoryActionType::ExitStory: return "ExitStory";
    case StoryActionType::ReloadPage: return "ReloadPage";
    case StoryActionType::OpenAr: return "OpenAr";
  }
  // Unlike the game kind's version this returns text for an unknown value, so the result can be
  // used without a null test.
  return "Unknown";
}

// --- layout and versions ---

StoryElementTransform StoryElementTransform::TopRight(int padding) {
  return Corner(HorizontalAlignment::Right, VerticalAlignment::Top, padding);
}
StoryElementTransform StoryElementTransform::BottomRight(int padding) {
  return Corner(HorizontalAlignment::Right, VerticalAlignment::Bottom, padding);
}
StoryElementTransform StoryElementTransform::BottomLeft(int padding) {
  return Corner(HorizontalAlignment::Left, VerticalAlignment::Bottom, padding);
}

std::optional<SemanticVersion> SemanticVersion::Parse(std::string_view text) {
  int parts[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    const size_t dot = text.find('.');
    if ((i < 2) != (dot != std::string_view::npos)) return std::nullopt;
    const auto value = ParseDecimal(text.substr(0, dot));
    if (!value) return std::nullopt;
    parts[i] = *value;
    text = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
  }
  return SemanticVersion{parts[0], parts[1], parts[2]};
}

// The first part that differs decides, and parts compare as numbers: 1.10.0 is greater than 1.9.5.
bool SemanticVersion::IsGreaterThan(const SemanticVersion& other) const {
  if (Major != other.Major) return Major > other.Major;
  if (Minor != other.Minor) return Minor > other.Minor;
  return Fix > other.Fix;
}

bool SemanticVersion::IsEqualTo(const SemanticVersion& other) const {
  return Major == other.Major && Minor == other.Minor && Fix == other.Fix;
}

bool WasExportedForPlayerVersionEqualOrGreaterThan(const Story& story, const SemanticVersion& version) {
  // A version that does not parse counts as older than any player version, so features tied to a
  // version stay off for such a story.
  const auto exported = SemanticVersion::Parse(story.ExportSettings.ExportedForStoryPlayerVersion);
  return exported && exported->IsEqualOrGreaterThan(version);
}

// --- actions and effects ---

const StoryAnimationEffect& StoryAnimationEffect::OnTouchDownDefaultAnimation() {
  // Built on the first call and kept for the rest of the run, so callers may hold the reference.
  static const StoryAnimationEffect effect = [] {
    StoryAnimationEffect e;
    e.Type = StoryAnimationEffectType::Scale;
    e.Value = 0.7f;
    e.Duration = 200;
    return e;
  }();
  return effect;
}

const StoryAnimationEffect& StoryAnimationEffect::OnTouchUpDefaultAnimation() {
  static const StoryAnimationEffect effect = [] {
    StoryAnimationEffect e;
    e.Type = StoryAnimationEffectType::Scale;
    // Goes with the touch-down effect: same type and Duration, with Value back from 0.7 to 1.
    e.Value = 1.0f;
    e.Duration = 200;
    return e;
  }();
  return effect;
}

// --- raw sections ---

void StoryRawSection::WriteJson(engine::JsonWriter& writer) const {
  // A section that was absent, or was something other than an object, is written as {}, so reading
  // the output again gives an empty section.
  if (m_json.IsObject()) {
    writer.Raw(m_json.Dump());
  } else {
    writer.BeginObject();
    writer.EndObject();
  }
}

// --- elements ---

StoryElement StoryElement::Empty() {
  StoryElement element;
  // The after-read step supplies the Id, which a default-made element lacks.
  element.OnAfterDeserialize();
  return element;
}

const std::vector<StoryTriggeredAction>& StoryElement::TriggeredActions() const {
  // The list is made from OnTapAction as it is at the first call. A later change to the action
  // does not show until OnAfterDeserialize drops the list, which also ends the life of references
  // handed out before.
  if (!m_triggeredActions) {
    m_triggeredActions.emplace();
    if (OnTapAction.Type != StoryActionType::None) m_triggeredActions->push_back({StoryTrigger::OnTap, OnTapAction});
  }
  return *m_triggeredActions;
}

const std::vector<StoryTriggeredAction>& StoryElement::ToyActions() const {
  // Kept in the same way as the tap list, and with the same rule about later changes to OnToyUsed.
  if (!m_toyActions) {
    m_toyActions.emplace();
    if (OnToyUsed.Type != StoryActionType::None) m_toyActions->push_back({StoryTrigger::OnToy, OnToyUsed});
  }
  return *m_toyActions;
}

void StoryElement::AddAnimationToList(const StoryAnimationEffect& effect, StoryTriggerType trigger) {
  StoryTriggeredAnimationEffect entry;
  entry.Trigger.Type = trigger;
  entry.Trigger.Delay = 0;
  entry.Animation = effect;
  Animations.push_back(std::move(entry));
}

// A negative width or height means "take it from the picture". With both negative the picture's
// own size is used; with one negative it follows the picture's proportions; with none the set size
// stands. Without a loaded sprite the size comes back as set, negative values included.
StoryElementSize StoryElement::GetEffectiveSize(const StoryImageResource* alternativeImageResource) const {
  StoryElementSize size = Size.CopyFrom();
  const StoryImageResource& image = alternativeImageResource ? *alternativeImageResource : BackgroundImage;
  const auto sprite = image.MainSprite();
  if (!sprite) return size;
  // Cut to whole pixels before the proportions are taken, so the ratio matches the integer size
  // used when both sides are negative.
  const float w = static_cast<float>(static_cast<int>(sprite->GetRect().width));
  const float h = static_cast<float>(static_cast<int>(sprite->GetRect().height));
  if (size.Width < 0 && size.Height < 0) {
    size = {static_cast<int>(w), static_cast<int>(h)};
  } else if (size.Height < 0) {
    // For a 400 x 200 picture and a set width of 100 this gives 200 / 400 * 100 = 50. The test on
    // w prevents a division by zero; the height then stays negative.
    if (w > 0) size.Height = static_cast<int>(static_cast<double>(h) / w * size.Width);
  } else if (size.Width < 0) {
    if (h > 0) size.Width = static_cast<int>(static_cast<double>(w) / h * size.Height);
  }
  return size;
}

// The background picture is listed even when it is empty; the page's list filters it out.
std::vector<StoryImageResource*> StoryElement::GetImageResources() { return {&BackgroundImage}; }

std::vector<StoryAudioResource*> StoryElement::GetAudioResources() {
  // The pointers lead into Animations, so adding or removing an effect can leave them dangling.
  std::vector<StoryAudioResource*> sounds;
  for (auto& animation : Animations)
    if (!animation.Animation.Sound.IsEmpty()) sounds.push_back(&animation.Animation.Sound);
  return sounds;
}

std::vector<StoryFontResource> StoryElement::GetFontResources() const {
  if (Text.IsEmpty()) return {};
  // Fonts are handed out by value, unlike pictures and sounds, so loading into the returned record
  // does not change the element.
  return {Text.Attributes().Font()};
}

std::string StoryElement::ToString() const {
  if (!Text.IsEmpty()) return Text.String();
  if (!BackgroundImage.IsEmpty()) return BackgroundImage.ToString();
  return {};
}

void StoryElement::OnAfterDeserialize() {
  if (Id.empty()) Id = NewStoryId();
  // The action fields may just have been read anew, so lists built from earlier values are
  // dropped.
  m_triggeredActions.reset();
  m_toyActions.reset();
}

// --- pages ---

StoryGameSection StoryPage::Game() const {
  if (Type == StoryPageKind::Linear) throw StoryDocumentError("Trying to ask for a game on a linear page");
  // The order must match both enums, because the kind less one is used as the index here and as
  // the StoryGameType. Memory is kind 2, so it gives sections[1] and type 1.
  const StoryRawSection* sections[] = {&BucketGame,       &MemoryGame,      &QuizzGame,           &ArkanoidGame,
                                       &JigsawPuzzleGame, &SlidePuzzleGame, &DrawingActivityGame, &WhacGame};
  const int kind = static_cast<int>(GameType);
  // GameType comes from the document as a plain integer, so it is checked before it indexes the
  // array. A game page left at None (0) is refused here too.
  if (kind < 1 || kind > 8) {
    const char* name = vta::ToString(GameType);
    throw StoryDocumentError("The game type " + (name ? std::string(name) : std::to_string(kind)) +
                             " isn't supported yet!");
  }
  return {static_cast<StoryGameType>(kind - 1), sections[kind - 1]};
}

std::string StoryPage::ToString() const {
  if (!Name.empty()) return Name;
  const char* game = vta::ToString(GameType);
  return "[StoryPage: Index=" + std::to_string(Index) + ", Kind=" + vta::ToString(Type) +
         ", GameKind=" + (game ? std::string(game) : std::to_string(static_cast<int>(GameType))) + "]";
}

IStoryGame* StoryPage::GameRecord() const {
  // While there is no record, each call on a game page asks the registry again, which lets a game
  // registered later be picked up. The slot is mutable, so a const page can fill it.
  if (!m_game.Record && IsGame()) {
    m_game.Record = StoryGameRegistry::ReadSection(*this);
    LinkGameRecord();
  }
  return m_game.Record.get();
}

// The record points at its page and its styles at the story, so both links go stale when either
// object moves. On a page not yet tied to a story only the page link is set; Link repeats the call
// once the story is known.
void StoryPage::LinkGameRecord() const {
  if (!m_game.Record) return;
  m_game.Record->SetPage(*this);
  if (!Story) return;
  // The record's own styles belong to this page's record, which is not const; only its view of them is.
  for (const StoryTextAttributes* attributes : m_game.Record->TextsAttributes())
    if (attributes) const_cast<StoryTextAttributes*>(attributes)->SetDefault(&Story->TextAttributes);
}

void StoryPage::OnAfterDeserialize() {
  // The constructor already gave an Id, but the document may have replaced it with an empty one.
  if (Id.empty()) Id = NewStoryId();
}

// --- story ---

Story::Story() { Link(); }
// The copied pages still point at the other story until Link aims them at this one. Only the
// StoryRecord part is copied, so CustomizationRecords starts out null.
Story::Story(const Story& other) : StoryRecord(other) { Link(); }
Story::Story(Story&& other) noexcept : StoryRecord(std::move(other)) { Link(); }

Story& Story::operator=(const Story& other) {
  if (this != &other) {
    StoryRecord::operator=(other);
    // These records were read from the Customization section that has just been replaced.
    CustomizationRecords.reset();
    Link();
  }
  return *this;
}

Story& Story::operator=(Story&& other) noexcept {
  if (this != &other) {
    // Moving the page list keeps the game records already read, whereas a copy leaves their slots
    // empty for Link to fill again.
    StoryRecord::operator=(std::move(other));
    CustomizationRecords.reset();
    Link();
  }
  return *this;
}

const StoryTextAttributes& Story::RecommendedTextAttributes() {
  // A single object that lasts for the run of the program, since Link passes its address to every
  // story as the fallback style.
  static const StoryTextAttributes recommended = StoryTextAttributes::AttributesRecommendedByDefault();
  return recommended;
}

void Story::Link() {
  // Sets up the chain of fallbacks: an element's or game's style falls back to the story's, and
  // the story's to the recommended one.
  TextAttributes.SetDefault(&RecommendedTextAttributes());
  for (size_t i = 0; i < Pages.size(); ++i) {
    StoryPage& page = Pages[i];
    page.Index = static_cast<int>(i);
    // Must come before LinkGameRecord, which leaves the game's text styles without the story's
    // fallback while this pointer is null.
    page.Story = this;
    for (auto& element : page.Elements)
      if (!element.Text.IsEmpty()) element.Text.SetDefaultAttributes(&TextAttributes);
    // Ties a record that is already there, as after a move. A missing one is read below, and
    // GameRecord links it itself.
    page.LinkGameRecord();
    // Read now when the games are registered; a page of a game registered later reads it on first use.
    if (page.IsGame() && page.GameType != StoryGameKind::None && page.GameType <= StoryGameKind::Whac)
      page.GameRecord();
  }
  LoadingText.SetDefaultAttributes(&TextAttributes);
}

void Story::OnAfterDeserialize() {
  // Runs again although the constructor did it, because the pages and texts have been read since
  // then.
  Link();
  // Every game page must name a game the player has; the text style walk asks each for its section.
  for (const auto& page : Pages)
    if (page.IsGame()) page.Game();
  // Set after the fields are read, so it holds whatever the document says.
  ButtonClickSound.PreventTransitionSoundCut = true;
}

// --- reading ---

Story ReadStoryDocument(std::string_view text) {
  using Limits = StoryDocumentLimits;
  // Tested before the scan, as it needs no look at the text. A document of exactly MaxBytes is
  // accepted.
  if (text.size() > Limits::MaxBytes)
    throw StoryDocumentError("The story document has " + std::to_string(text.size()) + " bytes; at most " +
                             std::to_string(Limits::MaxBytes) + " are read");
  // Filled by the scan: the number of pages, and the largest element list with the index of its
  // page for the error message. On a tie the first such page is kept.
  size_t pages = 0, elementsPage = 0, elements = 0;
  const engine::JsonShape shape =
      engine::ScanJson(text, Limits::MaxValues, Limits::MaxDepth, [&](const std::vector<engine::JsonStep>& place, size_t entries) {
        // A place is the path from the root to a list. One step named "Pages" is the page list
        // itself; the three steps "Pages", an entry and "Elements" are one page's elements. A list
        // of 620 elements under entry 4 sets elements to 620 and elementsPage to 4.
        if (place.size() == 1 && place[0].key == "Pages") {
          pages = entries;
        } else if (place.size() == 3 && place[0].key == "Pages" && place[1].entry && place[2].key == "Elements" &&
                   entries > elements) {
          elements = entries;
          elementsPage = place[1].index;
        }
      });
  // Depth and value count are tested first, because the counts from a scan that did not reach the
  // end could be too low to judge by.
  if (shape.tooDeep)
    throw StoryDocumentError("The story document nests deeper than " + std::to_string(Limits::MaxDepth) + " levels");
  if (!shape.complete)
    throw StoryDocumentError("The story document holds more than " + std::to_string(Limits::MaxValues) + " values");
  if (pages > Limits::MaxPages)
    throw StoryDocumentError("The story document has " + std::to_string(pages) + " pages; at most " +
                             std::to_string(Limits::MaxPages) + " are read");
  if (elements > Limits::MaxElementsPerPage)
    throw StoryDocumentError("Page " + std::to_string(elementsPage) + " of the story document has " +
                             std::to_string(elements) + " elements; at most " +
                             std::to_string(Limits::MaxElementsPerPage) + " are read");
  if (shape.listEntries > Limits::MaxListEntries)
    throw StoryDocumentError("The story document's lists hold more than " + std::to_string(Limits::MaxListEntries) +
                             " entries");
  // The first step that builds anything from the text, so it must stay below the limit checks.
  const engine::JsonNode document = engine::JsonNode::Parse(text);
  Story story;
  // The after-read steps run inside this call, so it can also throw StoryDocumentError, for
  // example for a game page of an unsupported kind.
  engine::json::Read(document, story);
  // If the return moves the story instead of building it in place, the move constructor links it
  // again, so the back-pointers are right either way.
  return story;
}

// --- resource lists ---

namespace StoryPageUtils {

std::vector<StoryImageResource*> GetImageResources(StoryPage& page) {
  // Reads the game's section if that has not happened yet; null on a linear page, which then lists
  // its own pictures only.
  IStoryGame* game = page.GameRecord();
  std::vector<StoryImageResource*> images;
  if (!page.BackgroundImage.IsEmpty()) images.push_back(&page.BackgroundImage);
  for (auto& element : page.Elements)
    for (auto* image : element.GetImageResources())
      if (!image->IsEmpty()) images.push_back(image);
  if (game)
    for (auto* image : game->ImageResources())
      if (image && !image->IsEmpty()) images.push_back(image);
  return images;
}

std::vector<StoryAudioResource*> GetAudioResources(StoryPage& page) {
  IStoryGame* game = page.GameRecord();
  std::vector<StoryAudioResource*> sounds;
  if (!page.BackgroundMusic.IsEmpty()) sounds.push_back(&page.BackgroundMusic);
  // These need no filter, since an element leaves out its empty sounds; the game's list below is
  // checked for null and empty entries.
  for (auto& element : page.Elements) AppendAll(sounds, element.GetAudioResources());
  if (game)
    for (auto* sound : game->AudioResources())
      if (sound && !sound->IsEmpty()) sounds.push_back(sound);
  return sounds;
}

std::vector<StoryFontResource> GetFontResources(const StoryPage& page) {
  const IStoryGame* game = page.GameRecord();
  // Holds copies, one per use, so a font shared by several texts appears several times.
  std::vector<StoryFontResource> fonts;
  for (const auto& element : page.Elements)
    for (const auto& font : element.GetFontResources())
      if (font.IsValid()) fonts.push_back(font);
  if (game)
    for (const StoryTextAttributes* attributes : game->TextsAttributes())
      if (attributes && attributes->Font().IsValid()) fonts.push_back(attributes->Font());
  return fonts;
}

std::vector<const StoryTextAttributes*> GetTextsAttributes(const StoryPage& page) {
  const IStoryGame* game = page.GameRecord();
  std::vector<const StoryTextAttributes*> attributes;
  for (const auto& element : page.Elements)
    if (!element.Text._String.Value.empty()) attributes.push_back(&element.Text.UserDefinedAttributes);
  // The game's entries are added unfiltered and may include null, so callers must test each
  // pointer.
  if (game) AppendAll(attributes, game->TextsAttributes());
  return attributes;
}

std::vector<StoryResource*> GetAllResources(StoryPage& page) {
  std::vector<StoryResource*> all;
  // Pictures come before sounds. Fonts are left out, as they are not StoryResource objects.
  for (auto* image : GetImageResources(page)) all.push_back(image);
  for (auto* sound : GetAudioResources(page)) all.push_back(sound);
  return all;
}

}  // namespace StoryPageUtils

namespace StoryUtilExtensions {

std::vector<StoryImageResource*> GetPersistentImageResources(Story& story) {
  std::vector<StoryImageResource*> images;
  for (auto* image : {&story.LoadingActivityImage, &story.LoadingBackgroundImage, &story.NextButton,
                      &story.PreviousButton, &story.CloseButton})
    if (!image->IsEmpty()) images.push_back(image);
  return images;
}

std::vector<StoryAudioResource*> GetPersistentAudioResources(Story& story) {
  std::vector<StoryAudioResource*> sounds;
  for (auto* sound : {&story.BackgroundMusic, &story.ButtonClickSound})
    if (!sound->IsEmpty()) sounds.push_back(sound);
  return sounds;
}

std::vector<StoryFontResource> GetPersistentFontResources(const Story& story) {
  // Gives exactly one entry without testing IsValid, unlike the page's font list.
  return {story.TextAttributes.Font()};
}

std::vector<StoryImageResource*> GetAllImageResources(Story& story) {
  // The story's own pictures come first, then the pages' in page order. This may read game
  // records, as the page list asks for them.
  auto images = GetPersistentImageResources(story);
  for (auto& page : story.Pages) AppendAll(images, StoryPageUtils::GetImageResources(page));
  return images;
}

std::vector<StoryAudioResource*> GetAllAudioResources(Story& story) {
  auto sounds = GetPersistentAudioResources(story);
  for (auto& page : story.Pages) AppendAll(sounds, StoryPageUtils::GetAudioResources(page));
  return sounds;
}

std::vector<StoryResource*> GetAllResources(Story& story) {
  std::vector<StoryResource*> all;
  for (auto* image : GetAllImageResources(story)) all.push_back(image);
  for (auto* sound : GetAllAudioResources(story)) all.push_back(sound);
  return all;
}

}  // namespace StoryUtilExtensions

namespace StorySizeUtils {

StoryElementSize GetSize(const StoryImageResource& image) {
  const auto sprite = image.MainSprite();
  if (!sprite) return StoryElementSize::FitContent();
  // Cut to integers in the same way as in StoryElement::GetEffectiveSize, so both report the same
  // size for a picture.
  return {static_cast<int>(sprite->GetRect().width), static_cast<int>(sprite->GetRect().height)};
}

}  // namespace StorySizeUtils

}  // namespace vta
