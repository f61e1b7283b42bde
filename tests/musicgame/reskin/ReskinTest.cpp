// Re-skinning the music screens for the character in focus, and the instrument objects: the stage, the
// tapped instrument, the figure that turns from locked to unlocked and the lock badge.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/images/Sprite.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "musicgame/app/ApplicationController.h"
#include "musicgame/reskin/GnomblesInstrument.h"
#include "musicgame/reskin/InstrumentScreens.h"
#include "musicgame/reskin/Reskinnable.h"
#include "musicgame/reskin/UnlockableGnomble.h"
#include "studiokit/ui/UIView.h"
#include "tests/support/games/MusicGameFixture.h"

namespace {

using namespace Tessant::Gnombles;
namespace L10n = Tessant::StudioKit::Localization;

// Checks how components take on the look of the character in focus, here the keytar's Parsko. The
// fixture starts the module, selects the keytar and keeps its data as the source of expected
// values. The tests build scene objects by hand, fill in their public fields and then tick a
// frame, since the components pick up the character during that tick. After it they compare
// images, texts, materials and active flags, or drive the instrument and the figure by direct
// calls.
const char* kCatalog = R"json({
  "defaultLanguage": "en", "supportedLanguages": ["en"],
  "languageOptions": [{"language": "en", "isRightToLeft": false}], "languageOrientations": [],
  "entries": [
    {"textKey": "gnomble_unlock", "localizations": [{"language": "en", "defaultValue": "{0} is free!", "variants": []}]},
    {"textKey": "gnomble_unlock_stars", "localizations": [{"language": "en", "defaultValue": "You got {0}", "variants": []}]},
    {"textKey": "gnomble_parsko", "localizations": [{"language": "en", "defaultValue": "Parsko", "variants": []}]},
    {"textKey": "edu_title_parsko", "localizations": [{"language": "en", "defaultValue": "The keytar", "variants": []}]},
    {"textKey": "tap_again", "localizations": [{"language": "en", "defaultValue": "Tap again!", "variants": []}]}
  ]})json";

// Plays the unlock screen and the educational screen in one object, so a single current view
// receives whatever an instrument's touch leads to, and the test can tell the two roads apart by
// their counters.
class StageView : public Tessant::StudioKit::Music::UIView, public UnlockScreen, public EducationalContentScreen {
 public:
  // Keeps repeats and order, so six equal prompts stay six entries and a missing or extra one
  // shows up.
  std::vector<std::string> texts;
  int completed = 0;
  int eduOpened = 0;
  void SetText(const std::string& text) override { texts.push_back(text); }
  void UnlockCompleted() override { ++completed; }
  void SelectEducationalContent() override { ++eduOpened; }
};

class ReskinTest : public vta::test::MusicGameFixture {
 protected:
  // Fills resources before StartModule, so that a lookup made while the module starts already
  // finds them. The instrument is chosen afterwards, because it goes through the running app.
  void SetUp() override {
    MusicGameFixture::SetUp();
    resources["Catalog"] = std::make_shared<std::string>(kCatalog);
    // The pixels don't matter: the test compares the sprite pointer, so a blank 2x2 texture will
    // do.
    resources["Face_Parsko"] = engine::Sprite::Create(std::make_shared<engine::Texture2D>(2, 2));
    auto button = std::make_shared<engine::Material>();
    // The name is what the material test reads back from the renderer, so it has to be set here as
    // well as used as the resource key.
    button->name = "Button_Parsko";
    resources["Button_Parsko"] = button;
    StartModule();
    app->SetCurrentInstrument(InstrumentType::Keytar);
    keytar = app->GetCurrentInstrumentData();
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can dereference keytar
    // without checking it again.
    ASSERT_NE(keytar, nullptr);
  }
  engine::SceneObject* Make(const std::string& name) { return engine::SceneObject::Create(name); }

  // Borrowed from the app, not owned by the fixture.
  const InstrumentData* keytar = nullptr;
};

// Builds one object for each colour type, two sprites and one material, then lets a single tick
// reskin them together.
TEST_F(ReskinTest, ColoursSpritesAndMaterialsFollowTheCharacterInFocus) {
  // Types 0, 1 and 2 map to the main, secondary and tertiary colour. 7 matches none of these and
  // is expected to fall back to the main colour, not to leave the image untouched.
  const std::vector<std::pair<int, engine::Color>> colours = {{0, keytar->mainColor},
                                                              {1, keytar->secondaryColor},
                                                              {2, keytar->tertiaryColor},
                                                              {7, keytar->mainColor}};
  std::vector<engine::Image*> images;
  for (const auto& [type, colour] : colours) {
    engine::SceneObject* o = Make("Colour");
    auto* reskin = o->AddComponent<ReskinnableColor>();
    reskin->imageComponent = o->AddComponent<engine::Image>();
    reskin->colorType = static_cast<ReskinColorType>(type);
    images.push_back(reskin->imageComponent.Get());
  }
  engine::SceneObject* face = Make("Face");
  auto* sprite = face->AddComponent<ReskinnableSprite>();
  sprite->imageComponent = face->AddComponent<engine::Image>();
  sprite->spriteType = ReskinSpriteType::GnombleFace;
  engine::SceneObject* odd = Make("Odd");
  auto* oddSprite = odd->AddComponent<ReskinnableSprite>();
  oddSprite->imageComponent = odd->AddComponent<engine::Image>();
  // An unknown sprite type has no fallback, unlike an unknown colour type: the image keeps its
  // null sprite.
  oddSprite->spriteType = static_cast<ReskinSpriteType>(42);
  engine::SceneObject* key = Make("Key");
  auto* material = key->AddComponent<ReskinnableMaterial>();
  material->rendererComponent = key->AddComponent<engine::MeshRenderer>();
  material->materialType = ReskinMaterialType::Button;

  // The fields above must be set before this tick. One frame is enough for the reskin to show.
  TickFrames(1);
  for (size_t i = 0; i < colours.size(); ++i) EXPECT_EQ(images[i]->color, colours[i].second) << colours[i].first;
  // Compares pointers, so the image must hold the very sprite put in resources and not an equal
  // copy. The any_cast has to name the exact stored type, or it throws.
  EXPECT_EQ(face->GetComponent<engine::Image>()->sprite,
            std::any_cast<std::shared_ptr<engine::Sprite>>(resources["Face_Parsko"]));
  EXPECT_EQ(odd->GetComponent<engine::Image>()->sprite, nullptr);
  ASSERT_NE(key->GetComponent<engine::MeshRenderer>()->SharedMaterial(), nullptr);
  EXPECT_EQ(key->GetComponent<engine::MeshRenderer>()->SharedMaterial()->name, "Button_Parsko");
}

// Puts a localizer and a reskinning component on the same object as the text, and checks both the
// wording and the colour they leave on it.
TEST_F(ReskinTest, TextsNameTheCharacterAndTakeItsColour) {
  struct Case {
    LocalizationKeyType key;
    std::string text;
  };
  // The character's own name fills {0}. The plain unlock line takes it in capitals, so "{0} is
  // free!" gives "PARSKO is free!", while the line with stars keeps "Parsko" as the catalog has
  // it.
  const Case cases[] = {{LocalizationKeyType::GnombleUnlocked, "PARSKO is free!"},
                        {LocalizationKeyType::GnombleUnlockedWithStars, "You got Parsko"},
                        {LocalizationKeyType::EduContentTitle, "The keytar"},
                        {LocalizationKeyType::None, "as built"}};
  std::vector<engine::Text*> texts;
  for (const Case& c : cases) {
    engine::SceneObject* o = Make("Text");
    auto* text = o->AddComponent<engine::Text>();
    text->text = "as built";
    auto* localizer = o->AddComponent<L10n::Music::LocalizerTextPro>();
    // Keeps the localizer from writing a text of its own at start, so the result comes from the
    // reskinning component, and the None case can show that "as built" survives.
    localizer->SetLocalizeOnStart(false);
    auto* reskin = o->AddComponent<ReskinnableTextPro>();
    reskin->localizer = localizer;
    reskin->localizationKey = c.key;
    reskin->reskinColor = true;
    reskin->colorType = ReskinColorType::TertiaryColor;
    // The link runs both ways: the reskinning component knows its localizer, and the localizer
    // knows the component. Both are set before the first tick.
    localizer->reskinnableText = reskin;
    texts.push_back(text);
  }
  TickFrames(1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(texts[i]->text, cases[i].text) << i;
    // For None only the text is pinned. What happens to its colour is left open here.
    if (cases[i].key != LocalizationKeyType::None) {
      EXPECT_EQ(texts[i]->color, keytar->tertiaryColor) << i;
    }
  }
}

// Covers the three holders that pick a current object by the instrument in focus, including a list
// without a match.
TEST_F(ReskinTest, TheLastStageInstrumentAndFigureOfTheTypeBecomeCurrent) {
  auto* stages = Make("Stages")->AddComponent<ReskinnableStage>();
  std::vector<GnombleStage*> made;
  // The keytar stands at index 0 and index 2, so the test can tell the last match from the first:
  // made[2] must win.
  for (InstrumentType type : {InstrumentType::Keytar, InstrumentType::Ukulele, InstrumentType::Keytar}) {
    made.push_back(Make("Stage")->AddComponent<GnombleStage>());
    made.back()->type = type;
    stages->stages.emplace_back(made.back());
  }
  auto* figures = Make("Figures")->AddComponent<ReskinnableUnlockableGnomble>();
  auto* figure = Make("Figure")->AddComponent<UnlockableGnomble>();
  // The one figure in the list is for the ukulele while the keytar is in focus, so there is no
  // current figure.
  figure->instrument = InstrumentType::Ukulele;
  figures->gnombles.emplace_back(figure);

  engine::SceneObject* holder = Make("Holder");
  // The instrument hangs under a holder because switching it off acts on the parent: the check
  // below reads the holder's flag, not the instrument's.
  auto* instrument = engine::SceneObject::Create("Keytar", &holder->GetTransform())->AddComponent<GnomblesInstrument>();
  instrument->type = InstrumentType::Keytar;
  auto* instruments = Make("Instruments")->AddComponent<ReskinnableUnlockableInstrument>();
  instruments->instruments.emplace_back(instrument);

  TickFrames(1);
  EXPECT_EQ(stages->Current(), made[2]);
  stages->SetStageEnabled(false);
  EXPECT_FALSE(made[2]->Object().ActiveSelf());
  // The other keytar stage stays active: switching reaches the current stage and not every stage
  // of that type.
  EXPECT_TRUE(made[0]->Object().ActiveSelf());
  EXPECT_EQ(figures->Current(), nullptr);
  figures->SetUnlockableGnombleEnabled(false);  // nothing current: nothing happens
  EXPECT_TRUE(figure->Object().ActiveSelf());
  instruments->SetUnlockableInstrumentEnabled(false);
  EXPECT_FALSE(holder->ActiveSelf());
}

// Follows the tap count through the unlock scene, then through the same instrument outside it, and
// last through one without an animator.
TEST_F(ReskinTest, TheFifthTouchOfTheUnlockInstrumentCompletesTheUnlock) {
  Eng().Scenes().Register("Unlock", [](engine::Scene&) { engine::SceneObject::Create("View")->AddComponent<StageView>(); });
  Eng().SceneLoader().LoadScene("Unlock");
  // Gives the loaded scene time to build its view and the app time to make it the current one,
  // which the cast below depends on.
  TickFrames(2);
  auto* view = dynamic_cast<StageView*>(app->CurrentView());
  ASSERT_NE(view, nullptr);

  auto bounce = std::make_shared<engine::AnimatorController>();
  // The trigger has to exist for the bounce, but no transition uses it, so the animator simply
  // rests in Idle.
  bounce->AddParameter("Bounce", engine::AnimatorControllerParameterType::Trigger);
  bounce->AddState("Idle");
  engine::SceneObject* holder = Make("Holder");
  // The animator sits on the parent and the audio source on the instrument itself, and the touches
  // below work with that split.
  holder->AddComponent<engine::Animator>(bounce);
  engine::SceneObject* o = engine::SceneObject::Create("Keytar", &holder->GetTransform());
  auto* source = o->AddComponent<engine::AudioSource>();
  auto* instrument = o->AddComponent<GnomblesInstrument>();
  instrument->isUnlockScene = true;
  TickFrames(1);

  // Touches 1 to 4 leave completed at 0 and the source audible. Touch 5 sets completed to 1 and
  // mutes it. Touch 6 goes past the limit to show that the unlock is not completed a second time.
  for (int touch = 1; touch <= 6; ++touch) {
    instrument->Touch();
    EXPECT_EQ(view->completed, touch >= 5 ? 1 : 0) << touch;
    EXPECT_EQ(source->mute, touch >= 5) << touch;
  }
  // The prompt is set on each of the six touches, including the fifth that completes the unlock.
  EXPECT_EQ(view->texts, std::vector<std::string>(6, "Tap again!"));

  // Elsewhere a touch opens the educational content and counts nothing.
  instrument->isUnlockScene = false;
  instrument->Touch();
  EXPECT_EQ(view->eduOpened, 1);
  EXPECT_EQ(instrument->TapCount(), 6);

  // Without an animator a touch does nothing.
  auto* bare = Make("Bare")->AddComponent<GnomblesInstrument>();
  // With an audio source present, the missing animator is what stops this touch.
  bare->Object().AddComponent<engine::AudioSource>();
  TickFrames(1);
  bare->Touch();
  EXPECT_EQ(view->eduOpened, 1);
}

// Checks the figure's material colour before and after its unlock, and the badges against what the
// app has unlocked.
TEST_F(ReskinTest, FiguresTurnFromBlackAndLockBadgesFollowTheUnlocks) {
  // Unlocks for the instrument in focus, the keytar, which is why its badge goes and the ukulele's
  // stays. It runs before the buttons exist, so they meet the unlock in their first frame.
  app->UnlockGnomble();
  engine::SceneObject* o = Make("Figure");
  auto* renderer = o->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMaterial(std::make_shared<engine::Material>());
  auto* figure = o->AddComponent<UnlockableGnomble>();
  figure->renderers.emplace_back(renderer);
  // Must be set before the tick: the locked figure is painted opaque black in that frame, and
  // UnlockGraphics later turns it white and clears this flag.
  figure->isLocked = true;

  std::vector<engine::SceneObject*> locks;
  for (InstrumentType type : {InstrumentType::Keytar, InstrumentType::Ukulele}) {
    auto* button = Make("Button")->AddComponent<LockableButton>();
    button->type = type;
    locks.push_back(Make("Lock"));
    button->lockGraphic = locks.back();
  }
  TickFrames(1);
  EXPECT_EQ(renderer->GetMaterial()->GetColor(UnlockableGnomble::ColorProperty), (engine::Color{0, 0, 0, 1}));
  figure->UnlockGraphics();
  EXPECT_EQ(renderer->GetMaterial()->GetColor(UnlockableGnomble::ColorProperty), (engine::Color{1, 1, 1, 1}));
  EXPECT_FALSE(figure->isLocked);
  EXPECT_FALSE(locks[0]->ActiveSelf());
  EXPECT_TRUE(locks[1]->ActiveSelf());
}

}  // namespace
