// The language choice, the language manager on the shipped localization data, and localized texts.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "appbase/localization/LanguageStore.h"
#include "appbase/localization/TextElementExt.h"
#include "appbase/localization/VTLanguageManager.h"
#include "appbase/localization/VTLocalizedText.h"
#include "engine/core/SceneObject.h"
#include "engine/device/playback/TextToSpeech.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "engine/io/Settings.h"
#include "engine/audio/AudioSource.h"
#include "engine/media/drawing/TextMesh.h"
#include "engine/ui/Text.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "appbase/localization/Locale.h"
#include "shell/ShellTemplates.h"
#include "tests/support/EngineFixture.h"

namespace {

using vta::LanguageStore;
using vta::VTLanguageManager;

// Follows a language from the device's codes to what the user sees and hears: choosing a supported
// code, loading that language's texts, fonts and voices, and filling labels or speaking. The first
// two tests call static matching functions and need no engine; the others run on a fixture that
// writes the device settings, creates the manager and ticks until its start-up is over. Settings,
// the speech engine and the resource root are process-wide, so the order of writing them, creating
// the manager and ticking matters throughout.
TEST(LanguageChoiceTest, DeviceLanguageAndCountryAgainstTheSupportedCodes) {
  struct Case {
    std::vector<std::string> supported;
    const char* language;
    const char* country;
    const char* chosen;
  };
  const Case cases[] = {
      // The pair wins over the bare language, wherever it stands.
      {{"en", "pt", "pt-BR"}, "pt", "br", "pt-BR"},
      {{"en", "PT-br", "pt"}, "pt", "br", "PT-br"},
      // No pair: the bare language.
      {{"en", "pt-BR", "pt"}, "pt", "pt", "pt"},
      {{"en", "ES"}, "es", "mx", "ES"},
      // Only another country's pair: the first that begins with the language.
      {{"en", "es-ES", "es-MX"}, "es", "ar", "es-ES"},
      // Hebrew as the device bridge reports an old "iw" device.
      {{"en", "es", "he", "ar"}, "he", "il", "he"},
      // Not supported at all, or nothing reported: English.
      {{"en", "es", "he"}, "ja", "jp", "en"},
      {{"es", "he"}, "ja", "jp", "en"},
      {{"es", "he"}, "", "", "en"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LanguageStore::ChooseLanguage(c.supported, c.language, c.country), c.chosen)
        << c.language << "-" << c.country;
}

TEST(LanguageChoiceTest, LocaleMatchesExactlyThenByLanguagePrefix) {
  const std::vector<std::string> supported = {"en", "pt-BR", "es-MX", "es"};
  EXPECT_EQ(LanguageStore::MatchLocale(supported, vta::Locale("pt", "br")), "pt-BR");
  EXPECT_EQ(LanguageStore::MatchLocale(supported, vta::Locale("es", "mx")), "es-MX");
  // The bare "es" loses because "es-MX" stands before it and also begins with "es". ChooseLanguage
  // differs here: for pt in Portugal it skips an earlier "pt-BR" and takes the bare "pt".
  EXPECT_EQ(LanguageStore::MatchLocale(supported, vta::Locale("es", "ar")), "es-MX");
  // Exact comparison: "PT-BR" is not "pt-BR", and nothing begins with "PT".
  EXPECT_EQ(LanguageStore::MatchLocale(supported, vta::Locale("PT", "br")), std::nullopt);
  EXPECT_EQ(LanguageStore::MatchLocale(supported, vta::Locale("fr", "fr")), std::nullopt);
}

class LocalizationTest : public vta::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Settings::Set("textToSpeech.engine", "timing");
    // Reset makes speech pick up the engine named in the setting above, so it has to come after
    // that line.
    engine::TextToSpeech::Reset();
    vta::RegisterShellTemplates(Eng().Templates());
  }
  void TearDown() override {
    // Speech state is static; without this a test that ends while speaking would leave its speech
    // to the next one.
    engine::TextToSpeech::Reset();
    EngineFixture::TearDown();
  }
  // Starts the manager for a device and waits for its start-up.
  VTLanguageManager* StartFor(const std::string& language, const std::string& country) {
    // The device settings go in before the manager is created, because its start-up chooses the
    // language from them.
    engine::Settings::Set("device.language", language);
    engine::Settings::Set("device.country", country);
    VTLanguageManager* manager = VTLanguageManager::Instance();
    EXPECT_NE(manager, nullptr);
    // Start-up runs over frames and not inside Instance(), so a caller can still change the
    // manager's fields between the two.
    TickFrames(3);
    EXPECT_TRUE(VTLanguageManager::Initialized());
    return manager;
  }
  engine::Text* MakeText(const std::string& key) {
    auto* object = engine::SceneObject::Create("Label " + key);
    auto* text = object->AddComponent<engine::Text>();
    // The key is assigned once the component exists, and the label is filled on a later frame;
    // tests therefore tick before they read the text.
    object->AddComponent<vta::VTLocalizedText>()->LocalizedKey = key;
    return text;
  }
};

TEST_F(LocalizationTest, AnOldHebrewDeviceGetsHebrewRightToLeftAndALocaleChangeSwitchesBack) {
  // Created before the manager, so this label also proves that a text already in the scene is
  // filled once the language is known.
  engine::Text* title = MakeText("app_rater_title");
  // The old code "iw" is not among the supported ones; it has to be turned into "he" before
  // matching, or the device would end up in English.
  VTLanguageManager* manager = StartFor("iw", "IL");
  EXPECT_EQ(manager->CurrentLanguageCode(), "he");
  EXPECT_TRUE(manager->IsLanguageRTL());
  EXPECT_EQ(manager->GetSupportedLanguages(), (std::vector<std::string>{"en", "es", "he", "ar"}));
  TickFrames(1);
  EXPECT_EQ(title->text, manager->GetTextValue("app_rater_title", "he"));
  // Guards the check above: if the Hebrew lookup fell back to English, both sides there would be
  // equal and prove nothing.
  EXPECT_NE(title->text, manager->GetTextValue("app_rater_title", "en"));
  EXPECT_TRUE(title->rightToLeft);
  ASSERT_TRUE(VTLanguageManager::CurrentFontData());
  EXPECT_EQ(title->font, VTLanguageManager::CurrentFontData()->TextFont);
  EXPECT_EQ(title->font, "NotoSansHebrew-Regular");

  // A text element shown after the change follows too.
  engine::Text* later = MakeText("ERROR_MESSAGE_GENERIC");
  TickFrames(1);
  EXPECT_TRUE(later->rightToLeft);

  // No frame is ticked between the dispatch and the checks, so the manager and the labels on
  // screen must switch within the call itself.
  vta::VTDispatcher::Instance().Dispatch(std::make_shared<vta::VTLocaleChange>(std::make_shared<vta::Locale>("es", "es")));
  EXPECT_EQ(manager->CurrentLanguageCode(), "es");
  EXPECT_EQ(title->text, "¿Te gusta la aplicación?");
  EXPECT_FALSE(title->rightToLeft);
  EXPECT_EQ(title->font, "NotoSans-Regular");
}

TEST_F(LocalizationTest, UnknownDeviceLanguageFallsBackToEnglish) {
  VTLanguageManager* manager = StartFor("ja", "JP");
  EXPECT_EQ(manager->CurrentLanguageCode(), "en");
  EXPECT_FALSE(manager->IsLanguageRTL());
  EXPECT_EQ(manager->GetTextValue("rtr_register_now"), "Register now");
  // A language without a table of its own reads the English one.
  manager->ChangeLanguage("fr");
  EXPECT_EQ(manager->GetTextValue("rtr_register_now"), "Register now");
}

TEST_F(LocalizationTest, AMissingKeyShowsTheKeyItself) {
  VTLanguageManager* manager = StartFor("en", "US");
  // The manager answers a missing key with an empty string. Putting the key in its place is the
  // work of the label code, as the next checks show.
  EXPECT_EQ(manager->GetTextValue("NO_SUCH_KEY"), "");
  engine::Text* missing = MakeText("NO_SUCH_KEY");
  engine::Text* known = MakeText("NO_CAMERA_AUTHORIZED");
  TickFrames(1);
  EXPECT_EQ(missing->text, "NO_SUCH_KEY");
  EXPECT_EQ(known->text, manager->GetTextValue("NO_CAMERA_AUTHORIZED"));

  auto* world = engine::SceneObject::Create("Sign")->AddComponent<engine::TextMesh>();
  vta::TextElementExt::SetLocalizedText(world, "Plain words, not a key");
  EXPECT_EQ(world->text, "Plain words, not a key");
  // A marker value: an empty key clears the text but must leave the font alone, so this name has
  // to survive the call.
  world->font = "Kept";
  vta::TextElementExt::SetLocalizedText(world, "");
  EXPECT_EQ(world->text, "");
  EXPECT_EQ(world->font, "Kept");
  vta::TextElementExt::SetLocalizedText(static_cast<engine::Text*>(nullptr), "KEY");  // nothing happens
}

TEST_F(LocalizationTest, ArgumentsAreFormattedBeforeUpperCasing) {
  VTLanguageManager* manager = StartFor("en", "US");
  (void)manager;
  auto* text = engine::SceneObject::Create("Banned")->AddComponent<engine::Text>();
  // The three arguments fill the hours, minutes and seconds, and the flag before them asks for
  // upper case, which also turns the units of the table's text into "H", "MIN" and "S".
  vta::TextElementExt::SetLocalizedText(text, "PARENTAL_CONTROL_BANNED", true, {"1", "2", "3"});
  EXPECT_EQ(text->text, "TOO MANY ATTEMPTS. PLEASE TRY AGAIN IN 1 H 2 MIN 3 S.");
  // The literal variant takes its first argument as the text itself and not as a key, but fills
  // the placeholders in the same way.
  vta::TextElementExt::SetLocalizedTextLiteral(text, "{0} stars", false, {"12"});
  EXPECT_EQ(text->text, "12 stars");

  using vta::TextElementExt;
  EXPECT_EQ(TextElementExt::Format("{1}-{0}", {"a", "b"}), "b-a");
  // With the single argument "7": doubled braces become single ones and are not filled, the D2
  // part is dropped so that "7" is not padded to "07", and both an index past the arguments and a
  // name that is not a number stay as written.
  EXPECT_EQ(TextElementExt::Format("{{0}} {0:D2} {2} {x}", {"7"}), "{0} 7 {2} {x}");
  // A brace that is never closed is copied through, and the scan has to stop at the end of the
  // string.
  EXPECT_EQ(TextElementExt::Format("open {", {"7"}), "open {");
}

TEST_F(LocalizationTest, RecordedVoiceFirstThenSpeechWithTheEstimatedLength) {
  VTLanguageManager* manager = StartFor("en", "US");
  // The second argument permits speech as a substitute. It is true here, yet the recording still
  // wins and speech stays silent.
  const float clip = manager->PlayVoice("SUP_ONBOARDING_1", true);
  EXPECT_GT(clip, 0.5f);
  ASSERT_NE(manager->VoiceSpeaker(), nullptr);
  EXPECT_TRUE(manager->VoiceSpeaker()->IsPlaying());
  EXPECT_FALSE(engine::TextToSpeech::IsSpeaking());
  manager->StopVoice();
  EXPECT_FALSE(manager->VoiceSpeaker()->IsPlaying());

  // Hebrew has no recordings: speech, lasting what the estimate says.
  manager->ChangeLanguage("he");
  const std::string text = manager->GetTextValue("SUP_ONBOARDING_1");
  const float spoken = manager->PlayVoice("SUP_ONBOARDING_1", true);
  // The returned length is the estimate for the Hebrew text, so a caller can wait for it as it
  // would for a clip.
  EXPECT_FLOAT_EQ(spoken, engine::TextToSpeech::ApproximateSpeechLength(text));
  EXPECT_TRUE(engine::TextToSpeech::IsSpeaking());
  EXPECT_EQ(engine::TextToSpeech::Current().Text, text);
  // The same key without permission to speak: there is no Hebrew clip, so nothing starts and the
  // length is 0.
  EXPECT_EQ(manager->PlayVoice("SUP_ONBOARDING_1", false), 0.0f);
  // Neither a clip nor a text.
  EXPECT_EQ(manager->PlayVoice("NO_SUCH_KEY", true), 0.0f);
}

// Start-up decodes no recorded voice: each clip is decoded when it is first played, and one that is not
// audio is said once and leaves the key to speech.
TEST_F(LocalizationTest, RecordedVoicesAreDecodedWhenFirstPlayed) {
  VTLanguageManager* manager = StartFor("en", "US");
  ASSERT_TRUE(manager->CurrentVoiceData());
  // A reference and not a copy, so that clips the manager decodes later show up in this map.
  vta::VTVoicesData& shipped = *manager->CurrentVoiceData();
  ASSERT_EQ(shipped.Voices.size(), 5u);
  // An entry holds its clip's name and path from the start, while a null Clip means it has not
  // been decoded yet.
  for (const auto& [key, info] : shipped.Voices) EXPECT_EQ(info.Clip, nullptr) << key;
  EXPECT_GT(manager->PlayVoice("SUP_WELCOME_HOME", false), 0.5f);
  ASSERT_NE(shipped.Voices.at("SUP_WELCOME_HOME").Clip, nullptr);
  EXPECT_EQ(shipped.Voices.at("SUP_WELCOME_HOME").Clip->name, "voice_en_SUP_WELCOME_HOME");
  // Playing one key decodes that key alone; its neighbours stay undecoded.
  EXPECT_EQ(shipped.Voices.at("SUP_ONBOARDING_1").Clip, nullptr);

  const std::string dir = vta::test::MakeTempDir("voices");
  // The path exists and can be read, so it is the decoding that fails and not the opening.
  engine::Files::WriteText(dir + "/bad.wav", "not audio at all");
  vta::VTVoicesData made;
  vta::VTVoiceInfo bad;
  bad.ClipName = "voice_bad";
  bad.ClipPath = dir + "/bad.wav";
  made.Voices.Add({"BAD", bad});
  EXPECT_EQ(made.Playable("BAD"), nullptr);
  // Asked a second time on purpose: the failure has to be remembered, or the count of warnings
  // below would be 2.
  EXPECT_EQ(made.Playable("BAD"), nullptr);
  EXPECT_EQ(made.Playable("NO_SUCH_KEY"), nullptr);
  EXPECT_EQ(CountLogged(engine::LogLevel::Warning, "Voice BAD of : no audio clip voice_bad"), 1);
  std::filesystem::remove_all(dir);
}

// The text hub reads its language codes at once and each table when it is first asked for: the same
// tables as reading the whole hub, a broken table (or a missing code) takes English, and a hub without
// the stored shape is refused with the reason.
TEST_F(LocalizationTest, TheTextHubReadsEachTableWhenFirstAskedFor) {
  const auto text = engine::Resources::LoadText("Localization/LocalizationHub.json");
  ASSERT_TRUE(text);
  // The eager reading serves as the reference against which each lazily read table is compared,
  // both its contents and the order of its keys.
  const auto whole = engine::JsonUtility::FromJson<vta::VTLocalizationHub>(*text);
  const auto hub = vta::VTLocalizationHub::FromText(*text);
  ASSERT_TRUE(hub);
  EXPECT_EQ(hub->GetLanguageCodes(), (std::vector<std::string>{"en", "es", "he", "ar"}));
  for (const std::string& code : hub->GetLanguageCodes()) {
    ASSERT_NE(hub->GetLocalization(code), nullptr) << code;
    EXPECT_EQ(*hub->GetLocalization(code), *whole.GetLocalization(code)) << code;
    EXPECT_EQ(hub->GetLocalization(code)->Keys(), whole.GetLocalization(code)->Keys()) << code;
  }
  // These are pointers, so equality means an unknown code gets the very same English table and not
  // a copy of it.
  EXPECT_EQ(hub->GetLocalization("fr"), hub->GetLocalization("en"));

  // Four codes against four tables. "en" stands at positions 0 and 2, so "Hello" replaces "first";
  // "es" has two keys but one value; "de" holds a string where an object belongs. The last two are
  // faults inside a table and do not spoil the hub.
  const std::string small = R"({"LocalizationData": {"keys": ["en", "es", "en", "de"], "values": [
      {"keys": ["HI"], "values": ["first"]}, {"keys": ["HI", "BYE"], "values": ["hola"]},
      {"keys": ["HI"], "values": ["Hello \"you\""]}, "not a table"]}})";
  const auto lazy = vta::VTLocalizationHub::FromText(small);
  ASSERT_TRUE(lazy);
  // Nothing is reported yet, because FromText does not look into the tables.
  EXPECT_EQ(CountLogged(engine::LogLevel::Error), 0);
  ASSERT_NE(lazy->GetLocalization("en"), nullptr);
  EXPECT_EQ(lazy->GetLocalization("en")->at("HI"), "Hello \"you\"");  // a code stored twice: its last table
  EXPECT_EQ(lazy->GetLocalization("es"), lazy->GetLocalization("en"));
  EXPECT_EQ(lazy->GetLocalization("de"), lazy->GetLocalization("en"));
  // The second request for "es" must find the English table already put in its place, so the error
  // below is logged once.
  EXPECT_EQ(lazy->GetLocalization("es"), lazy->GetLocalization("en"));
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "[VTLanguageManager] The localization table es is unreadable"), 1);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "[VTLanguageManager] The localization table de is unreadable"), 1);

  // In order: fewer tables than codes, a code that is not a string, no values, no
  // LocalizationData, text cut off before its closing braces, an array at the root, and empty
  // text. Each is a fault of the hub as a whole, so FromText returns null and fills the error
  // string.
  for (const std::string bad : {R"({"LocalizationData": {"keys": ["en"], "values": []}})",
                                R"({"LocalizationData": {"keys": [1], "values": [{}]}})",
                                R"({"LocalizationData": {"keys": ["en"]}})", R"({"Other": 1})",
                                R"({"LocalizationData": {"keys": ["en"], "values": [{}])", "[]", ""}) {
    std::string error;
    EXPECT_EQ(vta::VTLocalizationHub::FromText(bad, &error), nullptr) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

TEST_F(LocalizationTest, SpeechCallbacksAndCancel) {
  VTLanguageManager* manager = StartFor("en", "US");
  std::vector<std::string> calls;
  ASSERT_TRUE(manager->LocalizedSpeak("SUP_ONBOARDING_4", [&] { calls.push_back("start"); },
                                      [&] { calls.push_back("done"); }, [&] { calls.push_back("cancel1"); }));
  TickFrames(1);
  EXPECT_TRUE(manager->IsSpeaking());
  // A new speech cancels the running one.
  ASSERT_TRUE(manager->Speak("short", nullptr, [&] { calls.push_back("done2"); }, [&] { calls.push_back("cancel2"); }));
  TickSeconds(2);
  EXPECT_FALSE(manager->IsSpeaking());
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "cancel1", "done2"}));
  // A key without a text is refused at once with false, and no speech starts.
  EXPECT_FALSE(manager->LocalizedSpeak("NO_SUCH_KEY"));

  calls.clear();
  manager->Speak("one two three four", nullptr, [&] { calls.push_back("done"); }, [&] { calls.push_back("cancel"); });
  TickFrames(2);
  manager->CancelSpeech();
  // Long enough for the speech to have finished by itself, which shows that no done callback
  // follows a cancel.
  TickSeconds(3);
  EXPECT_EQ(calls, std::vector<std::string>{"cancel"});

  engine::Settings::Set("textToSpeech.engine", "none");
  // Without the reset the "none" setting would not take effect and the timing engine would still
  // accept the speech.
  engine::TextToSpeech::Reset();
  EXPECT_FALSE(manager->Speak("nothing"));
}

TEST_F(LocalizationTest, AMissingBundleStopsStartUpWithItsPath) {
  VTLanguageManager* manager = VTLanguageManager::Instance();
  ASSERT_NE(manager, nullptr);
  // This has to happen after Instance() and before the first frame, since the bundle is loaded
  // during start-up.
  manager->m_LocalizationBundleName = "no-such-bundle";
  TickFrames(3);
  EXPECT_FALSE(VTLanguageManager::Initialized());
  EXPECT_EQ(CountLogged(engine::LogLevel::Exception,
                        "[VTLanguageManager] Unable to load localization assetbundle at bundle path " + manager->BundlePath()),
            1);
  EXPECT_NE(manager->BundlePath().find("/Asset_Bundles/Android/no-such-bundle"), std::string::npos);
  // Start-up never finished, yet the manager still reports a usable language code.
  EXPECT_EQ(manager->CurrentLanguageCode(), "en");
}

// The language manager takes its texts from the data the running engine was started on: an engine on data
// without them has none, and the next engine on the shipped data has them all, whatever ran before.
TEST_F(LocalizationTest, EachEngineReadsTheTextsOfTheDataItRunsOn) {
  const std::string shipped = engine::Resources::Root();
  const std::string bare = vta::test::MakeTempDir("bare-data");
  // The root is switched before the manager is created, so that its whole start-up runs on the
  // empty directory.
  engine::Resources::SetRoot(bare);
  VTLanguageManager* bareManager = VTLanguageManager::Instance();
  ASSERT_NE(bareManager, nullptr);
  TickFrames(3);
  EXPECT_EQ(bareManager->GetTextValue("NO_CAMERA_AUTHORIZED", "en"), "");
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "[VTLanguageManager] Missing localization data"), 3);
  // The root is static and survives the engine; it must point to the shipped data again before the
  // next engine starts and before the directory is removed.
  engine::Resources::SetRoot(shipped);
  std::filesystem::remove_all(bare);
  // Called by hand to end this engine and start a second one inside the same test. The framework's
  // own TearDown then closes the second.
  TearDown();
  SetUp();
  EXPECT_EQ(StartFor("en", "us")->GetTextValue("NO_CAMERA_AUTHORIZED", "en"),
            "The camera is not allowed. Please allow camera access in the settings.");
}

}  // namespace
