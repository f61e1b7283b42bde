// Speech stand-ins on the virtual clock, voice lookup, the length estimate, culture-aware upper case and
// folder asset bundles.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/core/Threads.h"
#include "engine/util/TextCase.h"
#include "engine/device/playback/TextToSpeech.h"
#include "engine/io/AssetBundle.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::TextToSpeech;

class SpeechTest : public vta::test::EngineFixture {
 protected:
  // The name is stored before Reset, so the engine picked afterwards is the one just named.
  // Calling them the other way round could leave the earlier engine in use.
  void UseEngine(const std::string& name) {
    engine::Settings::Set("textToSpeech.engine", name);
    TextToSpeech::Reset();
  }
  // Speech is reset while the base fixture still stands, so no engine or running speech from one
  // test reaches the next.
  void TearDown() override {
    TextToSpeech::Reset();
    EngineFixture::TearDown();
  }
};

TEST_F(SpeechTest, TimingStandInStartsNextFrameAndCompletesAfterTheEstimate) {
  UseEngine("timing");
  std::vector<std::string> seen;
  // Both handlers write to seen by reference. The scoped connections are declared after it, so
  // they are destroyed first and cannot write to a dead vector.
  auto a = TextToSpeech::OnSpeakStart().ConnectScoped([&](const engine::TtsSpeech& s) { seen.push_back("start " + s.Text); });
  auto b = TextToSpeech::OnSpeakComplete().ConnectScoped([&](const engine::TtsSpeech& s) { seen.push_back("end " + s.Text); });

  // Seven words at 175 words per minute and a time factor of 0.9: 2.16 s.
  const std::string text = "one two three four five six seven";
  // 175 words per minute are about 2.917 words per second, so seven words take 2.4 s, and the
  // factor 0.9 makes that 2.16 s.
  const float length = TextToSpeech::ApproximateSpeechLength(text);
  EXPECT_NEAR(length, 7 / (175.0f / 60) * 0.9f, 1e-4);
  ASSERT_NE(TextToSpeech::Speak(text, TextToSpeech::GetVoiceForCulture("en-US")), 0);
  EXPECT_TRUE(TextToSpeech::IsSpeaking());
  // Speak answers with a nonzero id and counts as speaking at once, but the start event waits for
  // the next frame, so nothing has been seen yet.
  EXPECT_TRUE(seen.empty());

  TickFrames(1);
  ASSERT_EQ(seen, std::vector<std::string>{"start " + text});
  // About 1.96 s on, the speech must still run. The further 0.3 s brings it to about 2.26 s, past
  // the 2.16 s estimate, so the end event is due.
  TickSeconds(length - 0.2f);
  EXPECT_TRUE(TextToSpeech::IsSpeaking());
  TickSeconds(0.3f);
  EXPECT_FALSE(TextToSpeech::IsSpeaking());
  EXPECT_EQ(seen.back(), "end " + text);
}

TEST_F(SpeechTest, SilenceAndANewSpeechEndTheOldOneWithoutCompletion) {
  UseEngine("timing");
  int completed = 0;
  auto c = TextToSpeech::OnSpeakComplete().ConnectScoped([&](const engine::TtsSpeech&) { ++completed; });
  TextToSpeech::Speak("first words here", {});
  // Two frames let the first speech really start, so the next Speak replaces a running speech and
  // not a waiting one.
  TickFrames(2);
  const int second = TextToSpeech::Speak("second", {});
  EXPECT_EQ(TextToSpeech::Current().Id, second);
  TickFrames(2);
  TextToSpeech::Silence();
  EXPECT_FALSE(TextToSpeech::IsSpeaking());
  // Five seconds outlast both estimates (three words about 0.93 s, one word about 0.31 s), so a
  // completion left pending by either speech would fire here and be counted.
  TickSeconds(5);
  EXPECT_EQ(completed, 0);
}

TEST_F(SpeechTest, NoEngineSpeaksNothing) {
  UseEngine("none");
  EXPECT_FALSE(TextToSpeech::IsAvailable());
  EXPECT_FALSE(TextToSpeech::AreVoicesReady());
  // An id of 0 means that nothing was spoken; callers can test for it without asking for the
  // engine first.
  EXPECT_EQ(TextToSpeech::Speak("hello", {}), 0);
  EXPECT_FALSE(TextToSpeech::IsSpeaking());
}

TEST_F(SpeechTest, VoiceForCultureMatchesExactlyThenByLanguageThenFallback) {
  UseEngine("timing");
  // The exact match ignores case. A bare language such as "he" finds a voice of that language, and
  // "es-AR", which has no voice of its own, settles for "es-ES".
  EXPECT_EQ(TextToSpeech::GetVoiceForCulture("pt-pt").Culture, "pt-PT");
  EXPECT_EQ(TextToSpeech::GetVoiceForCulture("he").Culture, "he-IL");
  EXPECT_EQ(TextToSpeech::GetVoiceForCulture("es-AR").Culture, "es-ES");
  // With fuzzy matching off and an empty fallback there is nothing left to try, so the result is
  // an invalid voice that callers must check with Valid.
  EXPECT_FALSE(TextToSpeech::GetVoiceForCulture("es-AR", /*fuzzy=*/false, "").Valid());
  // No voice speaks "xx", so the fallback "en" is looked up in its place and matches by language.
  EXPECT_EQ(TextToSpeech::GetVoiceForCulture("xx", true, "en").Culture, "en-US");
}

TEST_F(SpeechTest, LengthEstimateEdgeCases) {
  // Text without words takes no time, whether it is empty or only white space.
  EXPECT_EQ(TextToSpeech::ApproximateSpeechLength(""), 0);
  EXPECT_EQ(TextToSpeech::ApproximateSpeechLength("   \n\t "), 0);
  // A zero in either number gives a length of 0, so no caller receives an infinite or undefined
  // time.
  EXPECT_EQ(TextToSpeech::ApproximateSpeechLength("words", 0), 0);
  EXPECT_EQ(TextToSpeech::ApproximateSpeechLength("words", 1, 0), 0);
  // The double space does not count as an extra word: 2 words / 2.917 per second / speed 2 * 0.9
  // is about 0.31 s.
  EXPECT_NEAR(TextToSpeech::ApproximateSpeechLength("two  words", 2), 2 / (175.0f / 60) / 2 * 0.9f, 1e-5);
}

TEST_F(SpeechTest, EspeakRecordingSetsTheSpeechLength) {
  UseEngine("espeak-ng");
  if (TextToSpeech::EngineName() != "espeak-ng") GTEST_SKIP() << "espeak-ng is not installed";
  // A text that a shell would expand must reach the program unchanged.
  const std::string text = "Hello $(touch /tmp/vta-should-not-exist) there; it's fine";
  ASSERT_NE(TextToSpeech::Speak(text, TextToSpeech::GetVoiceForCulture("en-US")), 0);
  const engine::TtsSpeech& s = TextToSpeech::Current();
  // The bounds are wide because the length comes from the recording, which depends on the
  // installed program and its voice.
  EXPECT_GT(s.Length, 0.5f);
  EXPECT_LT(s.Length, 15.0f);
  EXPECT_TRUE(engine::Files::Exists(s.WavPath));
  EXPECT_FALSE(engine::Files::Exists("/tmp/vta-should-not-exist"));
  // Copied before time moves on, so the last check does not depend on what s holds once the speech
  // is over.
  const std::string wav = s.WavPath;
  TickSeconds(s.Length + 0.2f);
  EXPECT_FALSE(TextToSpeech::IsSpeaking());
  // The recording is a temporary file and must be gone when its speech ends.
  EXPECT_FALSE(engine::Files::Exists(wav));
}

// The speech program's voice list is read on a thread of its own; until it is there it is work in transit,
// so a frame that waits for such work (a road test's, on the virtual clock) finds the voices ready, however
// long the program takes on the machine (here a slow stand-in for it).
TEST_F(SpeechTest, TheVoiceListIsInTransitUntilItIsRead) {
  // The script sleeps 0.3 s of real time, then prints a header row and one voice row, so the list
  // cannot be there right after the start.
  const std::string program = DataDir() + "/slow-speech";
  engine::Files::WriteText(program, "#!/bin/sh\nsleep 0.3\necho 'Pty Language Age/Gender VoiceName File'\n"
                                    "echo ' 5  en-us          --/M      English_(America)  gmw/en-US'\n");
  // Without the execute bit the script could not be started as a program.
  ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
  engine::Settings::Set("textToSpeech.program", program);
  UseEngine("espeak-ng");
  EXPECT_TRUE(TextToSpeech::IsAvailable());  // starts reading the list
  // Blocks until the reading thread is done. Without this wait the next check would race against
  // the script's sleep.
  engine::InTransit::WaitNone();
  EXPECT_TRUE(TextToSpeech::AreVoicesReady());
  EXPECT_EQ(TextToSpeech::GetVoiceForCulture("en-US").Culture, "en-US");
}

TEST(TextCaseTest, UpperCaseByCulture) {
  struct Case {
    const char* text;
    const char* language;
    const char* upper;
  };
  // The language matters for "i", which becomes a dotted capital in Turkish. The sharp s stays one
  // letter instead of turning into "SS", Hebrew has no case, and a byte that is not UTF-8 passes
  // through unchanged.
  const Case cases[] = {
      {"istanbul", "", "ISTANBUL"},
      {"istanbul", "tr-TR", "\u0130STANBUL"},
      {"stra\u00dfe \u00e9t\u00e9", "de", "STRA\u00dfE \u00c9T\u00c9"},
      {"\u03b1\u03b2\u03b3 \u043f\u0440\u0438\u0432\u0435\u0442", "", "\u0391\u0392\u0393 \u041f\u0420\u0418\u0412\u0415\u0422"},
      {"\u05e9\u05dc\u05d5\u05dd abc", "he", "\u05e9\u05dc\u05d5\u05dd ABC"},
      {"bad \xff byte", "", "BAD \xff BYTE"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::TextCase::ToUpper(c.text, c.language), c.upper) << c.text;
  // Turkish keeps two pairs apart: plain "I" becomes the dotless letter and the dotted capital
  // becomes "i".
  EXPECT_EQ(engine::TextCase::ToLower("I\u0130", "tr"), "\u0131i");
}

TEST_F(SpeechTest, FolderBundleListsItsAssetsAndRefusesPathsOutsideIt) {
  const std::string dir = DataDir() + "/bundle";
  engine::Files::CreateDirectories(dir + "/texts");
  engine::Files::WriteText(dir + "/texts/a.json", "{\"v\":1}");
  // The file really exists beside the bundle folder, so "Escape" is refused for its path and not
  // because its file is missing.
  engine::Files::WriteText(DataDir() + "/secret.txt", "secret");
  engine::Files::WriteText(dir + "/manifest.json",
                           R"({"name":"b","assets":[{"name":"Alpha","type":"text","file":"texts/a.json"},
                               {"name":"Escape","type":"text","file":"../secret.txt"}],"scenes":["S1"]})");
  auto bundle = engine::AssetBundle::LoadFromFile(dir);
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->Name(), "b");
  EXPECT_EQ(bundle->GetAllAssetNames(), std::vector<std::string>{"Alpha"});
  EXPECT_EQ(bundle->GetAllScenePaths(), std::vector<std::string>{"S1"});
  // The asset was listed as "Alpha"; the lookup ignores case.
  EXPECT_EQ(bundle->LoadText("alpha").value_or(""), "{\"v\":1}");
  EXPECT_FALSE(bundle->LoadText("Escape"));
  bundle->Unload(false);
  // Even a valid name gives nothing once the bundle is unloaded.
  EXPECT_FALSE(bundle->LoadText("Alpha"));

  EXPECT_FALSE(engine::AssetBundle::LoadFromFile(DataDir() + "/missing"));
  // The same folder opened before, so only the broken manifest can be the cause of the failure,
  // and the log must name it.
  engine::Files::WriteText(dir + "/manifest.json", "{not json");
  EXPECT_FALSE(engine::AssetBundle::LoadFromFile(dir));
  EXPECT_GE(CountLogged(engine::LogLevel::Error, "manifest"), 1);
}

}  // namespace
