// Reading story documents: keys, defaults, after-read steps, derived values and resource lists.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "engine/media/images/Sprite.h"
#include "engine/media/images/Texture2D.h"
#include "storyplayer/model/Story.h"
#include "storyplayer/player/StoryPlayContext.h"

namespace vta::test {
namespace {

// Parses straight from JSON and throws on malformed text or a game page without a known game. The
// size limits are tested through ReadStoryDocument instead.
Story Read(std::string_view json) { return engine::JsonUtility::FromJson<Story>(json); }

// If the file cannot be opened the text stays empty and Read throws a JsonError, so a missing
// fixture shows up as a parse failure.
Story ReadFixture() {
  std::ifstream in(std::string(VTA_TEST_DATA_DIR) + "/every_record.json");
  std::stringstream text;
  text << in.rdbuf();
  return Read(text.str());
}

// Exactly ten digits, and capitals are refused. Generated ids differ from one another, so the
// tests check their shape and not their value.
bool IsLowerHexId(const std::string& id) {
  return id.size() == 10 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Puts a sprite over a new texture straight into the image, which gives size tests a loaded
// picture without any fetch.
void Load(StoryImageResource& image, int width, int height) {
  auto texture = std::make_shared<engine::Texture2D>(width, height);
  image.Sprites = {engine::Sprite::Create(texture)};
}

TEST(StoryDocument, EveryRecordReadsItsKeysAndKeepsDefaultsWhereKeysAreAbsent) {
  const Story story = ReadFixture();
  EXPECT_EQ(story.Name, "Every record");
  EXPECT_EQ(story.GUID, "6f1c0ad2");
  EXPECT_TRUE(story.ExportSettings.Debug);
  EXPECT_EQ(story.ExportSettings.Version, 4);
  EXPECT_TRUE(story.IgnoreLastMilestonePage);
  EXPECT_FLOAT_EQ(story.BackgroundMusic.Volume, 0.5f);
  EXPECT_FLOAT_EQ(story.ButtonClickSound.Volume, 1.0f);
  EXPECT_TRUE(story.ButtonClickSound.PreventTransitionSoundCut);
  EXPECT_FALSE(story.BackgroundMusic.PreventTransitionSoundCut);
  // Colour digits become fractions of 255, so a blue of 0x99 reads as 0.6.
  EXPECT_NEAR(story.LoadingBackgroundColor.Color.b, 0x99 / 255.0f, 1e-6);
  EXPECT_TRUE(story.PreviousButton.IsEmpty());
  ASSERT_EQ(story.NumberOfPages(), 3);

  const StoryPage& cover = story.Pages[0];
  EXPECT_EQ(cover.Id, "cover");
  EXPECT_EQ(cover.BackgroundImageFit, StoryImageFitMode::FitXY);
  EXPECT_FALSE(cover.ShowPreviousButton);
  EXPECT_TRUE(cover.ShowNextButton);
  EXPECT_TRUE(cover.IsMilestone);
  EXPECT_NEAR(cover.BackgroundImage.Tint.Color.a, 128 / 255.0f, 1e-6);
  EXPECT_FALSE(cover.IsGame());
  // Reading numbers the pages and points each one back at its story. The pointer must lead to this
  // very object, not to a temporary the story was moved out of on its way here.
  for (int i = 0; i < story.NumberOfPages(); ++i) {
    EXPECT_EQ(story.Pages[i].Index, i);
    EXPECT_EQ(story.Pages[i].Story, &story);
  }

  ASSERT_EQ(cover.Elements.size(), 2u);
  const StoryElement& sun = cover.Elements[0];
  EXPECT_EQ(sun.Transform.Position.HorizontalAlignment, HorizontalAlignment::Right);
  EXPECT_EQ(sun.Transform.Position.VerticalAlignment, VerticalAlignment::Top);
  EXPECT_EQ(sun.Transform.Position.HorizontalDistance, 40);
  EXPECT_EQ(sun.Transform.Rotation, 15);
  EXPECT_EQ(sun.Transform.Pivot.VerticalPivot, StoryElementTransformVerticalPivot::Bottom);
  EXPECT_EQ(sun.Padding, (StoryElementPadding{1, 2, 3, 4}));
  // A side of -1 stands for "as large as the content", which the next check confirms through
  // HeightType().
  EXPECT_EQ(sun.Size, (StoryElementSize{300, -1}));
  EXPECT_EQ(sun.Size.HeightType(), StoryElementSizeType::FitContent);
  EXPECT_EQ(sun.BackgroundImage.SpriteSheetType, StorySpriteSheetType::Presliced);
  EXPECT_EQ(sun.BackgroundImage.InnerSpriteNames, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(sun.BackgroundImage.Slice.SingleImageWidth, 64);
  EXPECT_FALSE(sun.BackgroundImage.Animation.Loop);
  EXPECT_FLOAT_EQ(sun.BackgroundImage.Animation.LoopEndWaitTimeInSeconds(), 0.5f);
  EXPECT_TRUE(sun.ShowOnlyIfMilestoneReached);
  EXPECT_FALSE(sun.HideIfMilestoneReached);
  EXPECT_EQ(sun.MilestonePageToReach.PageIndex, 1);

  // A page id beside a page index wins.
  EXPECT_EQ(sun.OnTapAction.Type, StoryActionType::GoToPage);
  // The index that loses is put back to -1, the value an action without any page also has, so the
  // id is the one target left.
  EXPECT_EQ(sun.OnTapAction.Page, -1);
  EXPECT_EQ(sun.OnTapAction.ToPage.PageId, "quiz");
  // Actions triggered by a toy are kept apart from the others: the click is found in one list and
  // the toy action in the other, and neither list holds both.
  ASSERT_EQ(sun.TriggeredActions().size(), 1u);
  EXPECT_EQ(sun.TriggeredActions()[0].Trigger.Type, StoryTriggerType::OnClick);
  ASSERT_EQ(sun.ToyActions().size(), 1u);
  EXPECT_EQ(sun.ToyActions()[0].Trigger.Type, StoryTriggerType::OnToyPresent);
  EXPECT_EQ(sun.ToyActions()[0].Action.VideoURL, "videos/sun.mp4");

  ASSERT_EQ(sun.Animations.size(), 2u);
  const auto& move = sun.Animations[0];
  EXPECT_EQ(move.Trigger.Type, StoryTriggerType::OnSiblingElementFinishedAnimating);
  EXPECT_FLOAT_EQ(move.Trigger.DelayInSeconds(), 0.25f);
  EXPECT_EQ(move.Trigger.SiblingElement.ElementId, "moon");
  EXPECT_EQ(move.Animation.Type, StoryAnimationEffectType::MoveBy);
  EXPECT_EQ(move.Animation.Duration, 900);
  EXPECT_TRUE(move.Animation.Loop);
  EXPECT_FLOAT_EQ(move.Animation.Move.y, -8.0f);
  EXPECT_EQ(move.Animation.Ease, StoryEase::InBack);
  EXPECT_EQ(move.Animation.LoopType, StoryLoopType::Yoyo);
  EXPECT_EQ(move.Animation.Sound.ObjectName, "whoosh");
  // Absent effect keys keep their defaults.
  const auto& reveal = sun.Animations[1].Animation;
  EXPECT_EQ(reveal.Type, StoryAnimationEffectType::CharByChar);
  EXPECT_EQ(reveal.Duration, 300);
  EXPECT_FLOAT_EQ(reveal.Speed, 10.0f);
  EXPECT_EQ(reveal.Ease, StoryEase::OutQuad);
  // A character-by-character reveal has an ease value, the default, but reports that it cannot be
  // customised.
  EXPECT_FALSE(reveal.CanCustomizeEase());
  EXPECT_FLOAT_EQ(reveal.Move.x, 10.0f);

  // An element with nothing but a text: every other record at its defaults.
  const StoryElement& plain = cover.Elements[1];
  // The document gives this element no id, so reading made one up.
  EXPECT_TRUE(IsLowerHexId(plain.Id));
  EXPECT_EQ(plain.Transform, StoryElementTransform{});
  EXPECT_EQ(plain.Size, StoryElementSize::FitContent());
  EXPECT_FALSE(plain.OnTapAction.IsValid());
  EXPECT_EQ(plain.OnTapAction.Page, -1);
  EXPECT_TRUE(plain.TriggeredActions().empty());
  EXPECT_FALSE(plain.BackgroundColor.IsValid());
  EXPECT_TRUE(plain.Animations.empty());

  // The game page keeps its section as read, for the game that takes it.
  const StoryGameSection quiz = story.Pages[1].Game();
  EXPECT_EQ(quiz.GameType, StoryGameType::Quizz);
  EXPECT_EQ(quiz.Section->Json()["Questions"].At(0)["Text"].AsString(), "Two?");
  EXPECT_TRUE(story.Pages[1].IsQuizzGame());
  const StoryGameSection arkanoid = story.Pages[2].Game();
  EXPECT_EQ(arkanoid.GameType, StoryGameType::Arkanoid);
  // A game page with nothing in its section still gets a section object, so callers can ask
  // IsEmpty() without a null check first.
  EXPECT_TRUE(arkanoid.Section->IsEmpty());
}

TEST(StoryDocument, AnEmptyDocumentIsAStoryWithEveryDefault) {
  const Story story = Read("{}");
  EXPECT_EQ(story.ExportSettings.Version, 1);
  EXPECT_FALSE(story.ExportSettings.Debug);
  EXPECT_TRUE(story.ExportSettings.ExportedForStoryPlayerVersion.empty());
  EXPECT_EQ(story.Type, StoryType::Normal);
  EXPECT_EQ(story.NumberOfPages(), 0);
  EXPECT_FALSE(story.IgnoreLastMilestonePage);
  // The document sets no style, so 120 and Londrina come from the recommended style behind the
  // story's own. A style with nothing behind it would answer 0, as the text style test shows.
  EXPECT_EQ(story.TextAttributes.FontSize(), 120);
  EXPECT_EQ(story.TextAttributes.Font().Type, StoryFontType::Londrina);
  EXPECT_TRUE(story.ButtonClickSound.PreventTransitionSoundCut);
}

// An absent id and an empty one are treated alike, for pages and for elements. The set drops
// duplicates, so a size of 4 proves that the four generated ids differ.
TEST(StoryDocument, PagesAndElementsWithoutAnIdGetDistinctTenDigitHexIds) {
  const Story story = Read(R"({"Pages":[{"Elements":[{},{"Id":""}]},{"Id":""},{"Id":"kept"}]})");
  std::set<std::string> ids;
  for (const std::string* id : {&story.Pages[0].Id, &story.Pages[1].Id, &story.Pages[0].Elements[0].Id,
                                &story.Pages[0].Elements[1].Id}) {
    EXPECT_TRUE(IsLowerHexId(*id)) << *id;
    ids.insert(*id);
  }
  EXPECT_EQ(ids.size(), 4u);
  EXPECT_EQ(story.Pages[2].Id, "kept");
  // Records built in code rather than read get an id too.
  EXPECT_TRUE(IsLowerHexId(StoryPage().Id));
  EXPECT_TRUE(IsLowerHexId(StoryElement::Empty().Id));
}

// A game page is checked while the document is read, not when its game is first asked for: a
// missing game type and the unknown type 42 both make Read throw. Asking a linear page for a game
// throws as well, so callers must test the page's kind first.
TEST(StoryDocument, GamePagesMustNameAGameThePlayerHas) {
  StoryPage linear;
  try {
    linear.Game();
    ADD_FAILURE() << "a linear page has no game";
  } catch (const StoryDocumentError& e) {
    EXPECT_STREQ(e.what(), "Trying to ask for a game on a linear page");
  }
  for (const char* document : {R"({"Pages":[{"Type":1}]})", R"({"Pages":[{"Type":1,"GameType":42}]})"}) {
    EXPECT_THROW(Read(document), StoryDocumentError) << document;
  }
  try {
    Read(R"({"Pages":[{"Type":1,"GameType":0}]})");
  } catch (const StoryDocumentError& e) {
    EXPECT_STREQ(e.what(), "The game type None isn't supported yet!");
  }
  // A page tests its game kind whatever its own kind says.
  EXPECT_TRUE(Read(R"({"Pages":[{"GameType":2}]})").Pages[0].IsMemoryGame());
}

// The four texts are empty, cut off before the closing brackets, not JSON at all, and ended by a
// trailing comma. Bad syntax throws, while a well-formed value of an unexpected type is passed
// over without an error.
TEST(StoryDocument, MalformedOrTruncatedDocumentsFailWithAnError) {
  for (const char* document : {"", "{\"Pages\":[{\"Id\":\"a\"}", "not json", "{\"Name\":\"x\",}"})
    EXPECT_THROW(Read(document), engine::JsonError) << document;
  // Values of the wrong type keep their defaults.
  const Story story = Read(R"({"Name":7,"Pages":{"Id":"x"},"ExportSettings":[1],"IgnoreLastMilestonePage":"yes"})");
  // A number for the name, an object for the page list and a list for the settings each leave the
  // field as if its key were absent.
  EXPECT_TRUE(story.Name.empty());
  EXPECT_EQ(story.NumberOfPages(), 0);
  EXPECT_EQ(story.ExportSettings.Version, 1);
}

// Documents beyond the player's limits are refused with an error that names the limit, before their
// records are built; one just within them reads.
TEST(StoryDocument, DocumentsBeyondTheLimitsAreRefusedWithAClearError) {
  using Limits = StoryDocumentLimits;
  // Builds a JSON list of equal items. For "{}" repeated n times it is 3n + 1 characters long: 2n
  // for the items, n - 1 commas and 2 brackets. The case that fills the byte limit divides by 3
  // for this reason and stays just below the limit.
  const auto repeated = [](const std::string& item, size_t count) {
    std::string list;
    for (size_t i = 0; i < count; ++i) list += (i ? "," : "") + item;
    return "[" + list + "]";
  };
  // The error is a fragment that must occur somewhere in the message, so a case need not repeat
  // the whole wording.
  struct Case {
    std::string document;
    std::string error;  // empty: reads
  };
  const Case cases[] = {
      {R"({"Pages":)" + repeated("{}", Limits::MaxPages) + "}", ""},
      {R"({"Pages":)" + repeated("{}", 200000) + "}", "200000 pages"},
      {R"({"Pages":[{"Elements":)" + repeated("{}", Limits::MaxElementsPerPage + 1) + "}]}",
       "Page 0 of the story document has 501 elements"},
      {R"({"Pages":[{"Type":1,"GameType":3,"QuizzGame":{"Questions":)" + repeated("{}", Limits::MaxListEntries) + "}}]}",
       "lists hold more than"},
      {"{\"Name\":\"" + std::string(Limits::MaxBytes, 'a') + "\"}", "bytes"},
      // Hostile shapes within the byte limit: a list of empty records filling it, and one record of a
      // great many members; both are counted, not built.
      {repeated("{}", (Limits::MaxBytes - 2) / 3), "more than 400000 values"},
      {[&] {
         // Each member is named by its own number, so the count does not depend on how a reader
         // treats repeated names.
         std::string members;
         for (size_t i = 0; i < Limits::MaxValues; ++i) members += (i ? ",\"" : "\"") + std::to_string(i) + "\":0";
         return R"({"Pages":[],"Extra":{)" + members + "}}";
       }(),
       "values"},
      {std::string(Limits::MaxBytes / 2, '[') + std::string(Limits::MaxBytes / 2, ']'), "nests deeper than 64 levels"},
  };
  for (const Case& c : cases) {
    if (c.error.empty()) {
      // The check assumes that a case which reads has exactly MaxPages pages. A further accepted
      // document with another page count needs an expected number of its own.
      EXPECT_EQ(ReadStoryDocument(c.document).NumberOfPages(), static_cast<int>(Limits::MaxPages));
      continue;
    }
    // A refusal must arrive as a StoryDocumentError. Over-deep nesting and too many values count
    // here as limits of the document, not as JSON syntax errors.
    try {
      ReadStoryDocument(c.document);
      ADD_FAILURE() << "read: " << c.error;
    } catch (const StoryDocumentError& error) {
      EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
    }
  }
}

// Each value is looked up on its own along the chain of text, story and recommended style. Here
// the text's size of 0 counts as unset, so the story's 80 is used; the maximum of 150 is the
// text's own; the minimum of 20 and the font, which neither sets, come from the recommended style.
TEST(StoryDocument, TextStylesFallBackToTheStoryAndThenToTheRecommendedStyle) {
  Story story = Read(R"({"TextAttributes":{"_FontSize":80},"LoadingText":{"_String":{"Value":"..."}},
      "Pages":[{"Elements":[{"Text":{"_String":{"Value":"a"},"UserDefinedAttributes":{"_FontSize":0,"_MaxSize":150}}}]}]})");
  // Copies and moves keep the chain inside the story they are.
  Story moved = std::move(story);
  const Story copy = moved;
  // The cast gives both entries one type, which the braced list needs: &moved is a pointer to
  // non-const, &copy to const.
  for (const Story* s : {static_cast<const Story*>(&moved), &copy}) {
    const StoryTextAttributes& attributes = s->Pages[0].Elements[0].Text.Attributes();
    ASSERT_EQ(attributes.Default(), &s->TextAttributes);
    EXPECT_EQ(attributes.FontSize(), 80);
    EXPECT_EQ(attributes.MaxSize(), 150);
    EXPECT_EQ(attributes.MinSize(), 20);
    EXPECT_EQ(attributes.Font().Type, StoryFontType::Londrina);
    EXPECT_FLOAT_EQ(attributes.Color().Color.g, 1.0f);
    EXPECT_EQ(s->LoadingText.Attributes().FontSize(), 80);
    EXPECT_EQ(s->Pages[0].Story, s);
  }
  // A style without a chain ends at nothing.
  StoryTextAttributes alone;
  EXPECT_EQ(alone.FontSize(), 0);
  EXPECT_FALSE(alone.Font().IsValid());
  EXPECT_FALSE(alone.Color().IsValid());
}

// Six digits mean full opacity, and a fourth pair sets the alpha: 80 is 128 of 255. Opaque black
// counts as no colour, with or without the alpha digits, while half-transparent black is valid.
// Digits that cannot be read leave the alpha at 1.
TEST(StoryDocument, ColoursReadFromHexDigits) {
  struct Case {
    const char* rgb;
    bool valid;
    float alpha;
  };
  for (const Case& c : {Case{"FF000080", true, 128 / 255.0f}, Case{"#ff0000", true, 1.0f},
                        Case{"000000", false, 1.0f}, Case{"#000000FF", false, 1.0f}, Case{"00000080", true, 128 / 255.0f},
                        Case{"12345", false, 1.0f}, Case{"GG0000", false, 1.0f}, Case{"", false, 1.0f}}) {
    const auto color = engine::JsonUtility::FromJson<StoryColor>(std::string(R"({"RGB":")") + c.rgb + "\"}");
    EXPECT_EQ(color.IsValid(), c.valid) << c.rgb;
    EXPECT_NEAR(color.Color.a, c.alpha, 1e-6) << c.rgb;
  }
  // Written back only when valid.
  EXPECT_EQ(engine::JsonUtility::ToJson(StoryColor::White()), R"({"RGB":"FFFFFFFF"})");
  EXPECT_EQ(engine::JsonUtility::ToJson(StoryColor{}), R"({"RGB":""})");
}

// A language without a translation falls back to the base value, so Turkish shows "Hello". A
// translation that exists but is empty is shown as it is: Spanish gives an empty text, not
// "Hello".
TEST(StoryDocument, TextsShowTheTranslationOfTheDisplayLanguage) {
  const auto text = engine::JsonUtility::FromJson<StoryText>(
      R"({"_String":{"Value":"Hello","Translations":[{"Language":4,"Value":"Hallo"},{"Language":3,"Value":"Bonjour"},{"Language":12,"Value":""}]}})");
  struct Case {
    StoryLanguage language;
    const char* shown;
  };
  for (const Case& c : {Case{StoryLanguage::French, "Bonjour"}, Case{StoryLanguage::Turkish, "Hello"},
                        Case{StoryLanguage::Spanish, ""}}) {
    // The language is looked up when the text is asked for, not when it is read: one text, parsed
    // before any context was set, answers differently for each.
    auto context = std::make_shared<StoryPlayContext>();
    context->Language = c.language;
    StoryPlayContext::SetCurrent(context);
    EXPECT_EQ(text.String(), c.shown);
  }
  // The current context is global and these tests have no tear-down, so it is cleared by hand to
  // keep Spanish from reaching later tests.
  StoryPlayContext::SetCurrent(nullptr);
  EXPECT_FALSE(text.IsEmpty());
}

// The old record wins over the newer ones beside it: 8 images replace the 2 in "Slice".
// "Animation" is replaced whole, not merged, which is why its wait of 40 becomes 0.
TEST(StoryDocument, TheOlderSpriteSheetFormIsUpgraded) {
  const auto image = engine::JsonUtility::FromJson<StoryImageResource>(
      R"({"SpritesheetAttributes":{"NumberOfImages":8,"SingleImageWidth":256,"SingleImageHeight":128,"Delay":80,"Loop":false},
          "Slice":{"NumberOfImages":2},"Animation":{"Delay":10,"LoopEndWaitTime":40}})");
  EXPECT_EQ(image.Slice.NumberOfImages, 8);
  EXPECT_EQ(image.Slice.SingleImageWidth, 256);
  EXPECT_EQ(image.Slice.SingleImageHeight, 128);
  EXPECT_EQ(image.Animation.Delay, 80);
  EXPECT_EQ(image.Animation.LoopEndWaitTime, 0);
  EXPECT_FALSE(image.Animation.Loop);
  // The old record is emptied once its values have been moved over.
  EXPECT_EQ(image.SpritesheetAttributes.NumberOfImages, 0);
}

// A fit-content side follows the picture's proportions. With a 200 x 100 picture, a width of 300
// gives a height of 300 * 100 / 200 = 150, and a height of 50 gives a width of 100. With both
// sides open the picture's own size is used; with both fixed the picture is ignored, even if that
// distorts it.
TEST(StoryDocument, EffectiveSizeFollowsThePictureForFitContentSides) {
  struct Case {
    StoryElementSize size;
    StoryElementSize drawn;
  };
  StoryImageResource picture;
  Load(picture, 200, 100);
  for (const Case& c : {Case{{300, -1}, {300, 150}}, Case{{-1, 50}, {100, 50}}, Case{{-1, -1}, {200, 100}},
                        Case{{40, 30}, {40, 30}}}) {
    StoryElement element;
    element.Size = c.size;
    element.BackgroundImage = picture;
    EXPECT_EQ(element.GetEffectiveSize(), c.drawn);
    // The result is worked out anew and the stored size keeps its -1, so a different picture can
    // later give a different size.
    EXPECT_EQ(element.Size, c.size);
  }
  StoryElement unloaded;
  unloaded.Size = {300, -1};
  // Without a loaded picture there are no proportions to follow, and the -1 comes back. Callers
  // must be ready for a negative side.
  EXPECT_EQ(unloaded.GetEffectiveSize(), (StoryElementSize{300, -1}));
  // The alternative picture replaces the element's own.
  EXPECT_EQ(unloaded.GetEffectiveSize(&picture), (StoryElementSize{300, 150}));
  EXPECT_EQ(StorySizeUtils::GetSize(picture), (StoryElementSize{200, 100}));
}

TEST(StoryDocument, PlayerVersionsCompareFieldByField) {
  struct Case {
    const char* exported;
    bool equalOrGreater;
  };
  const SemanticVersion wanted{1, 0, 11};
  for (const Case& c : {Case{"1.0.11", true}, Case{"1.0.10", false}, Case{"1.1.0", true}, Case{"2.0.0", true},
                        Case{"0.9.20", false}, Case{"", false}, Case{"1.0", false}, Case{"1.x.12", false},
                        Case{"1.0.12.4", false}}) {
    Story story;
    story.ExportSettings.ExportedForStoryPlayerVersion = c.exported;
    EXPECT_EQ(WasExportedForPlayerVersionEqualOrGreaterThan(story, wanted), c.equalOrGreater) << c.exported;
  }
}

TEST(StoryDocument, ResourceListsNameEveryUseInOrder) {
  Story story = ReadFixture();
  StoryPage& cover = story.Pages[0];
  // The cover's background reused by its second element is listed twice.
  cover.Elements[1].BackgroundImage = cover.BackgroundImage;
  // The lists hold pointers to the story's own records, which lets a loader fill them in place.
  // They are good only while the story and its element lists stay unchanged.
  const auto images = StoryPageUtils::GetImageResources(cover);
  ASSERT_EQ(images.size(), 3u);
  EXPECT_EQ(images[0], &cover.BackgroundImage);
  EXPECT_EQ(images[1], &cover.Elements[0].BackgroundImage);
  // The second use is a separate record, equal in content and hash but not in address, so uses can
  // be counted while the resource is recognised as the same.
  EXPECT_TRUE(images[2]->Equals(*images[0]));
  EXPECT_EQ(images[2]->Hash(), images[0]->Hash());

  const auto sounds = StoryPageUtils::GetAudioResources(cover);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0]->ObjectName, "whoosh");

  const auto fonts = StoryPageUtils::GetFontResources(cover);
  ASSERT_EQ(fonts.size(), 2u);
  EXPECT_EQ(fonts[0].Type, StoryFontType::CoolCrayon);
  EXPECT_EQ(fonts[1].Type, StoryFontType::Londrina);
  EXPECT_EQ(StoryPageUtils::GetTextsAttributes(cover).size(), 2u);
  // Three pictures and one sound; the fonts are not part of this list.
  EXPECT_EQ(StoryPageUtils::GetAllResources(cover).size(), 4u);

  const auto persistent = StoryUtilExtensions::GetPersistentImageResources(story);
  // Pictures without content are left out: the previous button, empty in this fixture, is not
  // listed.
  ASSERT_EQ(persistent.size(), 2u);
  EXPECT_EQ(persistent[0], &story.LoadingActivityImage);
  EXPECT_EQ(persistent[1], &story.NextButton);
  EXPECT_EQ(StoryUtilExtensions::GetPersistentAudioResources(story).size(), 2u);
  // The 2 story-wide pictures and the cover's 3. Sounds add up the same way, 2 + 1, and 5 + 3
  // gives the 8 below.
  EXPECT_EQ(StoryUtilExtensions::GetAllImageResources(story).size(), 5u);
  EXPECT_EQ(StoryUtilExtensions::GetAllAudioResources(story).size(), 3u);
  EXPECT_EQ(StoryUtilExtensions::GetAllResources(story).size(), 8u);

  // A picture and a sound at one address are different resources.
  StoryAudioResource sound;
  // Address and both names are copied from the picture, so none of them can be the reason why
  // Equals says no.
  sound.URL = cover.BackgroundImage.URL;
  sound.AssetName = cover.BackgroundImage.AssetName;
  sound.ObjectName = cover.BackgroundImage.ObjectName;
  EXPECT_FALSE(sound.Equals(cover.BackgroundImage));
  EXPECT_EQ(sound.UniqueIdentifier(), "/bundles/p0skyp0");
}

// A page with a name prints just that, and one without prints its index and kinds.
TEST(StoryDocument, TextFormsForLogs) {
  const Story story = ReadFixture();
  EXPECT_EQ(story.Pages[0].ToString(), "Cover");
  EXPECT_EQ(story.Pages[1].ToString(), "[StoryPage: Index=1, Kind=Game, GameKind=Quizz]");
  EXPECT_EQ(story.Pages[0].Elements[1].ToString(), "plain");
  StoryElement pictured;
  pictured.BackgroundImage.URL = "/b";
  // An element without a name is called after its content. An address alone makes it an image;
  // nothing has to be loaded.
  EXPECT_EQ(pictured.ToString(), "Image");
  EXPECT_EQ(StoryFontResource::Londrina().ToString(), "[StoryFontResource: Type=Londrina]");
  // The single argument is used for both the horizontal and the vertical distance.
  EXPECT_EQ(StoryElementTransform::BottomLeft(20).Position,
            (StoryElementPosition{HorizontalAlignment::Left, VerticalAlignment::Bottom, 20, 20}));
}

}  // namespace
}  // namespace vta::test
