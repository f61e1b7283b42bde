// The studio text service and its localizers, on a catalog served through the host's LoadResource.

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/media/images/Sprite.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "studiokit/l10n/Localizers.h"
#include "studiokit/l10n/Service.h"
#include "studiokit/l10n/Utils.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace Tessant::StudioKit::Localization;
using engine::LogLevel;

// Served as the resource "Catalog". Codes stand in mixed case ("EN", "DE", "gb" beside "UK"), so
// the tests show which ones the service brings to one form. Some entries lack languages:
// only_english has no German, and the lion entries no Arabic. Several tests edit a copy by
// searching for exact pieces such as the "ar" and "de" option objects, so a changed space or key
// order here breaks those searches.
const char* kCatalog = R"json({
  "defaultLanguage": "EN",
  "supportedLanguages": ["en", "DE", "ar"],
  "languageOptions": [{"language": "en", "isRightToLeft": false}, {"language": "de", "isRightToLeft": false},
                      {"language": "ar", "isRightToLeft": true}],
  "languageOrientations": [],
  "entries": [
    {"textKey": "level_cleared", "localizations": [
      {"language": "EN", "defaultValue": "Level cleared!",
       "variants": [{"country": "gb", "value": "Well done, mate!"}, {"country": "UK", "value": "Cleared (UK)"}]},
      {"language": "de", "defaultValue": "Geschafft!", "variants": []},
      {"language": "ar", "defaultValue": "\u0623\u062d\u0633\u0646\u062a", "variants": []}]},
    {"textKey": "only_english", "localizations": [{"language": "en", "defaultValue": "Hello", "variants": []}]},
    {"textKey": "lion_picture", "localizations": [
      {"language": "en", "defaultValue": "Pictures/Lion_en", "variants": []},
      {"language": "de", "defaultValue": "Pictures/Lion_de", "variants": []}]},
    {"textKey": "lion_voice", "localizations": [
      {"language": "en", "defaultValue": "Voices/Lion_en", "variants": []},
      {"language": "de", "defaultValue": "Voices/Lion_de", "variants": []}]}
  ]})json";

// Answers the host's LoadResource from the members below, so a test steers the service by changing
// them before the next load. The service is one per process, which is why each test has to end
// without it.
class LocalizationTest : public vta::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    catalog = kCatalog;
    // The lambda reads catalog and resources at the moment of each call, so changes made during a
    // test reach the next load. The counter rises before the lookup, so requests that find nothing
    // are counted too.
    VTExternal::VTExternalInterface::Instance().LoadResource = [this](const std::string& name) -> VTExternal::HostObject {
      ++loads[name];
      // An empty catalog string stands for a missing file and gives an empty object. Otherwise
      // each load gets its own copy, so later edits to catalog don't alter text already handed
      // out.
      if (name == "Catalog") return catalog.empty() ? VTExternal::HostObject{} : std::make_shared<std::string>(catalog);
      auto found = resources.find(name);
      return found == resources.end() ? VTExternal::HostObject{} : found->second;
    };
  }
  void TearDown() override {
    // CreateInstance keeps a service that already exists, so one left over here would carry its
    // language and texts into the next test.
    Service::DestroyInstance();
    EngineFixture::TearDown();
  }
  // The marker keeps a missing text apart from a text that is present but empty.
  std::string Text(const std::string& key) { return Service::Instance()->GetText(key).value_or("<none>"); }

  std::string catalog;
  // What LoadResource returns for names other than "Catalog"; a name not listed here counts as not
  // found.
  std::map<std::string, VTExternal::HostObject> resources;
  std::map<std::string, int> loads;
};

// Checks the language chosen at creation together with the messages logged on the way. "eng" and
// "" end on en without a complaint, while "xx", which has the form of a code but is not in the
// catalog, is reported first and then replaced by the default.
TEST_F(LocalizationTest, TheStartLanguage) {
  struct Case {
    std::string language;
    std::string current;
    std::vector<std::string> logs;
  } cases[] = {
      {"EN", "en", {"Language [en] set."}},
      {"De", "de", {"Language [de] set."}},
      {"eng", "en", {"Language [en] set."}},
      {"", "en", {"Language [en] set."}},
      {"xx", "en", {"Language [xx] not supported.", "Default Language [en] set."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    // The log gathers messages over the whole test, so without this each row would also see those
    // of the rows before it.
    ClearLogged();
    Service::CreateInstance(c.language, "");
    ASSERT_TRUE(Service::IsInstantiated());
    EXPECT_EQ(Service::Instance()->CurrentLanguage(), c.current);
    EXPECT_EQ(Service::Instance()->DefaultLanguage(), "en");
    std::vector<std::string> logged;
    // The search also finds "Default Language [en] set.", which contains the same piece, so the
    // order of both messages for "xx" is compared as well.
    for (const auto& entry : Logged())
      if (entry.message.find("Language [") != std::string::npos) logged.push_back(entry.message);
    EXPECT_EQ(logged, c.logs);
    EXPECT_EQ(CountLogged(LogLevel::Info, "not supported"), c.language == "xx" ? 1 : 0);
    Service::DestroyInstance();
  }
}

// The catalog writes "gb" in small letters, yet both "gb" and "GB" find the variant. A country
// without a variant ("fr"), one not of two letters ("usa") and none at all give the default value.
TEST_F(LocalizationTest, CountriesSelectVariants) {
  struct Case {
    std::string country;
    std::string text;
  } cases[] = {{"gb", "Well done, mate!"}, {"GB", "Well done, mate!"}, {"UK", "Cleared (UK)"},
               {"fr", "Level cleared!"},   {"usa", "Level cleared!"},  {"", "Level cleared!"}};
  for (const auto& c : cases) {
    Service::CreateInstance("en", c.country);
    EXPECT_EQ(Text("level_cleared"), c.text) << c.country;
    Service::DestroyInstance();
  }
}

// There is no fallback to the default language: with German chosen, only_english gives nothing
// although its English text exists.
TEST_F(LocalizationTest, MissingTextsGiveNone) {
  Service::CreateInstance("de");
  EXPECT_EQ(Text("level_cleared"), "Geschafft!");
  EXPECT_EQ(Text("only_english"), "<none>") << "no localization for the language";
  EXPECT_EQ(Text("no_such_key"), "<none>");
  EXPECT_EQ(Text(""), "<none>");
  // The list keeps the catalog's order, with "DE" turned into "de".
  EXPECT_EQ(Service::Instance()->SupportedLanguages(), (std::vector<std::string>{"en", "de", "ar"}));
}

TEST_F(LocalizationTest, OneServiceUntilItIsDestroyed) {
  Service::CreateInstance("de");
  Service* first = Service::Instance();
  Service::CreateInstance("en");
  // The same pointer, the language still de and a single catalog load together show that the
  // second CreateInstance did nothing, not even with its new language.
  EXPECT_EQ(Service::Instance(), first);
  EXPECT_EQ(first->CurrentLanguage(), "de");
  EXPECT_EQ(loads["Catalog"], 1);
  int raised = 0;
  // Subscribed on the first service only. If the subscription outlived DestroyInstance, the
  // language change on the second service further down would raise the counter.
  first->OnLanguageChanged.Connect([&] { ++raised; });
  Service::DestroyInstance();
  EXPECT_FALSE(Service::IsInstantiated());
  EXPECT_EQ(Service::Instance(), nullptr);
  Service::CreateInstance("en");
  ASSERT_TRUE(Service::IsInstantiated());
  EXPECT_EQ(loads["Catalog"], 2) << "a fresh service reads the catalog again";
  Service::Instance()->ChangeLanguage("de");
  EXPECT_EQ(raised, 0) << "the old subscribers were dropped";
}

// Each ChangeLanguage loads the catalog anew, so its texts are those of the catalog at that
// moment, and a load that fails must leave the former texts in place.
TEST_F(LocalizationTest, ChangingTheLanguageRereadsTheCatalog) {
  Service::CreateInstance("en", "UK");
  int raised = 0;
  Service::Instance()->OnLanguageChanged.Connect([&] { ++raised; });
  Service::Instance()->ChangeLanguage("de");
  EXPECT_EQ(Text("level_cleared"), "Geschafft!");
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(loads["Catalog"], 2);
  // The country belongs to each call: the "UK" given at creation is not remembered, so English
  // comes back with its default value instead of the UK variant.
  Service::Instance()->ChangeLanguage("en");
  EXPECT_EQ(Text("level_cleared"), "Level cleared!") << "no country given: default values";
  ClearLogged();
  // Same language, other country: the small "uk" finds the "UK" variant and the event goes from 2
  // to 3. A change of language logs no "Language [" message at Info level, unlike creation.
  Service::Instance()->ChangeLanguage("en", "uk");
  EXPECT_EQ(Text("level_cleared"), "Cleared (UK)");
  EXPECT_EQ(raised, 3) << "re-selecting the language still raises";
  EXPECT_EQ(CountLogged(LogLevel::Info, "Language ["), 0);

  // From here LoadResource returns an empty object, so the switch to German must fail without
  // touching the texts or raising the event.
  catalog.clear();
  Service::Instance()->ChangeLanguage("de");
  EXPECT_EQ(Text("level_cleared"), "Cleared (UK)") << "without a catalog the service stays as it was";
  EXPECT_EQ(raised, 3);
}

// The options keep the case they are written in: an option for "AR" does not apply to the language
// "ar", which then counts as left to right, although the service is created as usual.
TEST_F(LocalizationTest, RightToLeftIsAnOptionOfTheLanguageAsWritten) {
  Service::CreateInstance("ar");
  EXPECT_TRUE(Service::Instance()->IsLanguageRightToLeft());
  Service::DestroyInstance();
  std::string upper = kCatalog;
  // Must equal the piece in kCatalog byte for byte. If find came back empty, replace would throw
  // std::out_of_range.
  const std::string option = R"({"language": "ar", "isRightToLeft": true})";
  upper.replace(upper.find(option), option.size(), R"({"language": "AR", "isRightToLeft": true})");
  catalog = upper;
  Service::CreateInstance("ar");
  ASSERT_TRUE(Service::IsInstantiated());
  EXPECT_FALSE(Service::Instance()->IsLanguageRightToLeft());
}

TEST_F(LocalizationTest, ABrokenCatalogLeavesNoService) {
  std::string duplicateKey = kCatalog;
  // 14 is the length of "only_english" with its two quotes. The result has two entries named
  // level_cleared, both with an English text.
  duplicateKey.replace(duplicateKey.find("\"only_english\""), 14, "\"level_cleared\"");
  std::string duplicateOptions = kCatalog;
  const std::string germanOption = R"({"language": "de", "isRightToLeft": false})";
  // The German option turns into a second one for "en", so one language has two options.
  duplicateOptions.replace(duplicateOptions.find(germanOption), germanOption.size(),
                           R"({"language": "en", "isRightToLeft": false})");
  struct Case {
    const char* what;
    std::string catalog;
    const char* logged;
  } cases[] = {
      {"no catalog", "", "Localization Catalog file not found at path: Catalog."},
      {"not JSON", "{\"defaultLanguage\": ", "could not be created"},
      {"a key twice", duplicateKey, "level_cleared"},
      {"options twice", duplicateOptions, "could not be created"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearLogged();
    catalog = c.catalog;
    Service::CreateInstance("en");
    // A failed creation leaves no instance behind, so the rows need no DestroyInstance between
    // them.
    EXPECT_FALSE(Service::IsInstantiated());
    EXPECT_GE(CountLogged(LogLevel::Error, c.logged), 1);
  }
  // The key twice is fine for a language that only one of the two entries has.
  catalog = duplicateKey;
  Service::CreateInstance("de");
  EXPECT_TRUE(Service::IsInstantiated());
}

TEST(LocalizationUtils, CodesAndSystemLanguages) {
  for (const char* good : {"en", "EN", "eN"}) EXPECT_TRUE(Utils::MatchTwoLetterPattern(good)) << good;
  // "é" takes two bytes in UTF-8, so a check of the length alone would accept it; " en" shows that
  // spaces are not trimmed.
  for (const char* bad : {"", "e", "eng", "e1", "é", " en"}) EXPECT_FALSE(Utils::MatchTwoLetterPattern(bad)) << bad;
  using L = engine::SystemLanguage;
  // Several system languages share a code: the three Chinese ones give "zh", and Serbo-Croatian
  // gives "sr". Unknown gives no code at all, so the caller has to choose a fallback.
  struct Case {
    L language;
    std::optional<std::string> code;
  } cases[] = {{L::English, "en"},          {L::Hebrew, "he"},          {L::ChineseTraditional, "zh"},
               {L::ChineseSimplified, "zh"}, {L::Chinese, "zh"},         {L::SerboCroatian, "sr"},
               {L::Ukrainian, "uk"},         {L::Unknown, std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(Utils::ParseSystemLanguage(c.language), c.code);
}

TEST(LocalizationCatalog, TheAuthoringCheckAndExport) {
  Catalog good = engine::JsonUtility::FromJson<Catalog>(std::string(kCatalog));
  // Brings the codes to one form before the check: the export at the end shows "EN" as en and "gb"
  // as GB.
  good.Normalize();
  // The fixture has entries without every language; a fully authored one passes.
  good.entries.resize(1);
  EXPECT_EQ(good.Check(), std::vector<std::string>{});
  // The faults go into a copy because good is exported afterwards.
  Catalog bad = good;
  bad.defaultLanguage = "fr";
  bad.supportedLanguages.push_back("de");
  bad.entries.push_back(bad.entries[0]);
  // Entry 1 is the copy pushed just above, and its localization 1 is the German one. The expected
  // message names the key but not the language.
  bad.entries[1].localizations[1].defaultValue = "";
  const std::vector<std::string> faults = bad.Check();
  // Each message is searched for on its own, so neither the order of the faults nor further ones
  // matter.
  for (const char* fault : {"The default language [fr] is not supported.", "The language [de] is listed twice.",
                            "The text key [level_cleared] is used twice.",
                            "The text key [level_cleared] has an empty default value."})
    EXPECT_NE(std::find(faults.begin(), faults.end(), fault), faults.end()) << fault;
  const std::string csv = SaveCSV::Export(good);
  // A row holds key, language, country and value, separated by semicolons.
  EXPECT_NE(csv.find("level_cleared;en;GB;Well done, mate!\n"), std::string::npos) << csv;
  EXPECT_EQ(std::string(SaveCSV::FileName), "Catalog.csv");
}

// ---- localizers

class LocalizerTest : public LocalizationTest {
 protected:
  // Builds an object with the element E and the localizer L beside it. The start work runs only at
  // the next TickFrames, so key and flag set here, and anything the test sets on the element
  // before ticking, are in place by then.
  template <class L, class E>
  L* Make(const std::string& key, bool localizeOnStart = true) {
    engine::SceneObject* object = engine::SceneObject::Create("Localized");
    object->AddComponent<E>();
    L* localizer = object->AddComponent<L>();
    localizer->localizationKey = key;
    localizer->localizeOnStart = localizeOnStart;
    return localizer;
  }
};

TEST_F(LocalizerTest, TextsFollowTheStoredKeyAndCase) {
  Service::CreateInstance("en");
  auto* text = Make<LocalizerText, engine::Text>("level_cleared");
  TickFrames(1);
  EXPECT_EQ(text->DisplayedText(), "Level cleared!");
  // With a case given, the call is a one-off: neither the key nor Upper is stored, so the language
  // change below returns to level_cleared in its own case.
  text->UpdateLocalization("only_english", TextCase::Upper);
  EXPECT_EQ(text->DisplayedText(), "HELLO");
  Service::Instance()->ChangeLanguage("de");
  EXPECT_EQ(text->DisplayedText(), "Geschafft!") << "the stored key, in the stored case";
  // Without a case the key is stored, so the change back to English shows this entry's text.
  text->UpdateLocalization(std::string("lion_picture"));
  Service::Instance()->ChangeLanguage("en");
  EXPECT_EQ(text->DisplayedText(), "Pictures/Lion_en");
  // A key without a text empties the element instead of leaving the old text there.
  text->UpdateLocalization(std::string("no_such_key"));
  EXPECT_EQ(text->DisplayedText(), "");
  text->UpdateText("Free text", TextCase::Lower);
  EXPECT_EQ(text->DisplayedText(), "free text");

  // Without localizeOnStart the scene's text survives the first frame, but the localizer still
  // follows later language changes.
  auto* quiet = Make<LocalizerText, engine::Text>("level_cleared", false);
  quiet->Component()->text = "From the scene";
  TickFrames(1);
  EXPECT_EQ(quiet->DisplayedText(), "From the scene");
  Service::Instance()->ChangeLanguage("de");
  EXPECT_EQ(quiet->DisplayedText(), "Geschafft!");

  // A localizer outliving its service leaves the next service's subscribers alone.
  Service::DestroyInstance();
  Service::CreateInstance("en");
  auto* later = Make<LocalizerText, engine::Text>("level_cleared");
  TickFrames(1);
  // This localizer subscribed to the destroyed service, while the one in later subscribed to the
  // new one. Its teardown must not take away a subscription in the new service.
  engine::DestroyImmediate(&text->Object());
  Service::Instance()->ChangeLanguage("de");
  EXPECT_EQ(later->DisplayedText(), "Geschafft!");
}

TEST_F(LocalizerTest, RichTextsGoThroughTheHostAndMirrorForRightToLeft) {
  std::vector<std::string> literal;
  // Takes the host's place: it records each text and also writes it to the element, since the
  // check for "ABC" reads it back from there.
  VTExternal::VTExternalInterface::Instance().SetLiteralText = [&](engine::Text* element, const std::string& t) {
    literal.push_back(t);
    element->text = t;
  };
  Service::CreateInstance("ar");
  auto* left = Make<LocalizerTextPro, engine::Text>("level_cleared");
  left->Component()->alignment = engine::TextAnchor::UpperLeft;
  auto* centred = Make<LocalizerTextPro, engine::Text>("level_cleared");
  centred->Component()->alignment = engine::TextAnchor::MiddleCenter;
  TickFrames(1);
  // In a right-to-left language a left alignment turns to the right one; a centred one has no side
  // and stays.
  EXPECT_EQ(left->Component()->alignment, engine::TextAnchor::UpperRight);
  EXPECT_EQ(centred->Component()->alignment, engine::TextAnchor::MiddleCenter);
  EXPECT_TRUE(left->Component()->rightToLeft);
  EXPECT_EQ(literal.size(), 2u);
  // The last argument switches right-to-left off for this text, though the language is still
  // Arabic.
  left->UpdateText("abc", TextCase::Upper, false);
  EXPECT_FALSE(left->Component()->rightToLeft);
  EXPECT_EQ(left->DisplayedText(), "ABC");

  // The music game's copy sets the text itself and hands it to its re-skin element.
  struct Reskin : Music::ReskinnableText {
    std::string seen;
    void UpdateColor(engine::Text&, const std::string& t) override { seen = t; }
  };
  auto* music = Make<Music::LocalizerTextPro, engine::Text>("level_cleared", false);
  auto* reskin = music->Object().AddComponent<Reskin>();
  music->reskinnableText = engine::Ref<Music::ReskinnableText>(reskin);
  music->UpdateText("Do re mi");
  EXPECT_EQ(music->DisplayedText(), "Do re mi");
  EXPECT_EQ(reskin->seen, "Do re mi");
  // The three calls are the two localizers' starts and "abc".
  EXPECT_EQ(literal.size(), 3u) << "not through the host";
}

TEST_F(LocalizerTest, LoadedSpritesAreOwnedAndReplaced) {
  // The width tells the sprites apart: 1 from the scene, 2 English, 3 German, 4 handed in.
  auto sprite = [](int size) { return engine::Sprite::Create(std::make_shared<engine::Texture2D>(size, size)); };
  resources["Pictures/Lion_en"] = sprite(2);
  resources["Pictures/Lion_de"] = std::make_shared<engine::Texture2D>(3, 3);  // a texture serves as a sprite
  Service::CreateInstance("en");
  auto* image = Make<LocalizerImage, engine::Image>("lion_picture");
  auto fromScene = sprite(1);
  std::weak_ptr<engine::Sprite> sceneSprite = fromScene;
  // Moved, so that the element is the only owner and the weak pointer can show when the sprite is
  // destroyed.
  image->Component()->sprite = std::move(fromScene);
  TickFrames(1);
  std::weak_ptr<engine::Sprite> loaded = image->Component()->sprite;
  EXPECT_EQ(image->Component()->sprite->GetTexture()->Width(), 2);
  EXPECT_TRUE(sceneSprite.expired()) << "the first loaded sprite destroys the scene's";
  resources.erase("Pictures/Lion_en");

  auto handed = sprite(4);
  image->UpdateSprite(handed);
  EXPECT_FALSE(image->unloadRequest);
  Service::Instance()->ChangeLanguage("de");
  EXPECT_EQ(image->Component()->sprite->GetTexture()->Width(), 3);
  // The one reference left is the test's own, so neither the element nor the localizer still holds
  // the sprite.
  EXPECT_EQ(handed.use_count(), 1) << "the handed-in sprite is released by the next loaded one";

  // A null sprite is ignored and the shown one stays.
  image->SetSprite(nullptr);
  EXPECT_NE(image->Component()->sprite, nullptr);
  image->UpdateLocalization(std::string("no_such_key"));
  // A key without a text gives an empty path, hence nothing between the colon and the full stop.
  // The German sprite stays on the element.
  EXPECT_EQ(CountLogged(LogLevel::Error, "Sprite not found at path: ."), 1);
  EXPECT_EQ(image->Component()->sprite->GetTexture()->Width(), 3);
  image->SetPreserveAspect(true);
  EXPECT_TRUE(image->PreserveAspect());
}

TEST_F(LocalizerTest, AudioClipsVolumeAndPlayback) {
  // 44100 samples at 44100 Hz last 1 second; the clip further down has 22050 samples at the same
  // rate and so lasts 0.5.
  resources["Voices/Lion_en"] = engine::AudioClip::Create("Lion_en", 44100, 1, 44100);
  Service::CreateInstance("en");
  auto* voice = Make<LocalizerAudio, engine::AudioSource>("lion_voice");
  TickFrames(1);
  EXPECT_FLOAT_EQ(voice->AudioClipLength(), 1.0f);
  // The volume is held to 0..1: 1.5 becomes 1 and -0.2 becomes 0.
  voice->SetVolume(1.5f);
  EXPECT_FLOAT_EQ(voice->Volume(), 1.0f);
  voice->SetVolume(-0.2f);
  EXPECT_FLOAT_EQ(voice->Volume(), 0.0f);
  voice->PlayAudioClip();
  EXPECT_TRUE(voice->IsPlaying());
  voice->SetAudioClip(engine::AudioClip::Create("Other", 22050, 1, 44100));
  EXPECT_FALSE(voice->IsPlaying()) << "a new clip stops the source and waits for PlayAudioClip";
  EXPECT_FLOAT_EQ(voice->AudioClipLength(), 0.5f);
  // No German clip is among the resources, so the load fails with an error and the half-second
  // clip stays.
  Service::Instance()->ChangeLanguage("de");
  EXPECT_EQ(CountLogged(LogLevel::Error, "Audio Clip not found at path: Voices/Lion_de."), 1);
  EXPECT_FLOAT_EQ(voice->AudioClipLength(), 0.5f);
}

}  // namespace
