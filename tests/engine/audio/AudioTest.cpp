// Audio clips decoded by libsndfile from files written in the test, sources advancing with the virtual
// clock, the listener and mixer groups.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>

#include "engine/core/Platform.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Files.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

// Writes a 16-bit WAV: left channel a ramp, right channel its negation.
void WriteStereoWav(const std::string& path, int frames, int rate) {
  SF_INFO info{};
  info.channels = 2;
  info.samplerate = rate;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* sf = sf_open(path.c_str(), SFM_WRITE, &info);
  // A fatal assertion needs a function that returns void, and it leaves only this helper: the
  // calling test goes on and then fails when it loads the file.
  ASSERT_NE(sf, nullptr) << sf_strerror(nullptr);
  std::vector<float> data(static_cast<size_t>(frames) * 2);
  for (int i = 0; i < frames; ++i) {
    // The ramp climbs from -0.5 to just under 0.5, so nothing clips. With 800 frames, frame 0
    // gives -0.5, frame 400 gives 0 and frame 799 gives 0.49875.
    data[i * 2] = static_cast<float>(i) / frames - 0.5f;
    data[i * 2 + 1] = -data[i * 2];
  }
  // The count is in frames, not floats: 800 frames take 1600 interleaved values from the buffer.
  sf_writef_float(sf, data.data(), frames);
  // Closing finishes the file, so it has to happen before the test reads it back.
  sf_close(sf);
}

// The length is cut to whole frames: 0.5 s at 1000 Hz makes 500. As each sample has the same
// value, a test can check the output level without knowing the exact play position.
std::shared_ptr<AudioClip> ConstantClip(float seconds, float value, int rate = 1000) {
  auto clip = AudioClip::Create("tone", static_cast<int>(seconds * rate), 1, rate);
  std::vector<float> data(clip->Samples(), value);
  clip->SetData(data, 0);
  return clip;
}

class AudioClipTest : public vta::test::EngineFixture {};

TEST_F(AudioClipTest, DecodesAWavFileWrittenByLibsndfile) {
  std::string path = Files::Combine(DataDir(), "ramp.wav");
  WriteStereoWav(path, 800, 8000);
  std::string error;
  auto clip = AudioClip::LoadFromFile(path, &error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(clip->name, "ramp.wav");
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->Frequency(), 8000);
  EXPECT_EQ(clip->Samples(), 800);
  EXPECT_FLOAT_EQ(clip->Length(), 0.1f);
  // Both ends and a frame near the middle are compared. A 16-bit step is 1/32768, so the tolerance
  // of 1/16384 allows two steps of rounding.
  for (int i : {0, 1, 399, 799}) {
    float expected = static_cast<float>(i) / 800 - 0.5f;
    EXPECT_NEAR(clip->SampleAt(i, 0), expected, 1.0 / 16384) << i;
    EXPECT_NEAR(clip->SampleAt(i, 1), -expected, 1.0 / 16384) << i;
  }
}

TEST_F(AudioClipTest, WavEncodingRoundTrips) {
  auto clip = AudioClip::Create("made", 100, 1, 22050);
  std::vector<float> data(100);
  for (int i = 0; i < 100; ++i) data[i] = std::sin(i * 0.3f) * 0.8f;
  clip->SetData(data, 0);
  auto back = AudioClip::Decode(clip->EncodeToWav(), "back");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Samples(), 100);
  EXPECT_EQ(back->Frequency(), 22050);
  for (int i = 0; i < 100; ++i) EXPECT_NEAR(back->SampleAt(i, 0), data[i], 1e-4);
}

TEST_F(AudioClipTest, BadAudioGivesNullAndAReason) {
  // A real WAV cut to 20 bytes still starts like one. In the usual layout that is the RIFF header
  // and the head of the format chunk, without the format itself.
  auto wav = ConstantClip(0.5f, 0.1f)->EncodeToWav();
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
      {"empty", {}},
      {"text", {'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o'}},
      {"header only", std::vector<uint8_t>(wav.begin(), wav.begin() + 20)},
  };
  for (const auto& [label, bytes] : cases) {
    SCOPED_TRACE(label);
    std::string error;
    EXPECT_EQ(AudioClip::Decode(bytes, "bad", &error), nullptr);
    // The error has to quote the name passed to Decode, so that a log tells which clip was
    // refused.
    EXPECT_NE(error.find("'bad'"), std::string::npos) << error;
  }
  std::string error;
  EXPECT_EQ(AudioClip::LoadFromFile(Files::Combine(DataDir(), "missing.wav"), &error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST(AudioClipData, ReadsAndWritesWrapAroundTheEnd) {
  auto clip = AudioClip::Create("c", 4, 1, 100);
  ASSERT_TRUE(clip->SetData(std::vector<float>{1, 2, 3}, 2));  // 2, 3, then back to 0
  std::vector<float> all(4);
  ASSERT_TRUE(clip->GetData(all, 0));
  // Writing 1, 2, 3 from frame 2 fills frames 2 and 3 and then frame 0. Frame 1 was not written
  // and keeps the 0 of a new clip.
  EXPECT_EQ(all, (std::vector<float>{3, 0, 1, 2}));
  std::vector<float> tail(3);
  ASSERT_TRUE(clip->GetData(tail, 3));
  EXPECT_EQ(tail, (std::vector<float>{2, 3, 0}));
  // Only the data wraps, not the offset: with 4 frames the valid offsets are 0 to 3, so 4 and -1
  // are refused.
  EXPECT_FALSE(clip->GetData(tail, 4));
  EXPECT_FALSE(clip->SetData(tail, -1));
  EXPECT_THROW(AudioClip::Create("zero", 0, 1, 100), std::invalid_argument);
}

class AudioSourceTest : public vta::test::EngineFixture {
 protected:
  // AddComponent wakes the source before its clip is set, so nothing starts by itself and each
  // test has to start playback. The scene owns the object; the pointer is only borrowed.
  AudioSource* MakeSource(std::shared_ptr<AudioClip> clip) {
    auto* s = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    return s;
  }
};

TEST_F(AudioSourceTest, TimeFollowsTheClockAndStopsAtTheEnd) {
  auto* s = MakeSource(ConstantClip(1.0f, 0.5f));
  s->Play();
  TickSeconds(0.5f);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(s->Time(), 0.5f, 0.04f);
  // 1.1 s have now passed on a clip of 1 s. Reaching the end stops the source and also rewinds it
  // to exactly 0.
  TickSeconds(0.6f);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(s->Time(), 0.0f);
}

TEST_F(AudioSourceTest, LoopingWrapsAndKeepsPlaying) {
  auto* s = MakeSource(ConstantClip(1.0f, 0.5f));
  s->loop = true;
  s->Play();
  TickSeconds(1.5f);
  EXPECT_TRUE(s->IsPlaying());
  // 1.5 s on a looping clip of 1 s leaves 1.5 - 1 = 0.5 s into the second round.
  EXPECT_NEAR(s->Time(), 0.5f, 0.04f);
}

TEST_F(AudioSourceTest, PitchDelayPauseAndSeekChangeThePlayback) {
  struct Case {
    const char* label;
    std::function<void(AudioSource*)> start;
    float after;
    bool playing;
    float time;
  };
  // Each row gives the start, the seconds to tick, and the expected state and time. Pitch scales
  // the clock: 0.55 s at pitch 2 covers 1.1 s and ends the clip, 0.25 s covers 0.5 s, and at pitch
  // -1 it leads from 1 back to 0.75. A delay is taken off first: 0.7 - 0.5 = 0.2.
  const Case cases[] = {
      {"double pitch ends at half the length", [](AudioSource* s) { s->SetPitch(2.0f); s->Play(); }, 0.55f, false, 0.0f},
      {"double pitch is half way at a quarter", [](AudioSource* s) { s->SetPitch(2.0f); s->Play(); }, 0.25f, true, 0.5f},
      {"reverse starts from the end", [](AudioSource* s) { s->SetPitch(-1.0f); s->Play(); }, 0.25f, true, 0.75f},
      {"a delay holds the start", [](AudioSource* s) { s->PlayDelayed(0.5f); }, 0.7f, true, 0.2f},
      {"seek then play", [](AudioSource* s) { s->SetTime(0.8f); s->Play(); }, 0.1f, true, 0.9f},
      {"paused holds its time", [](AudioSource* s) { s->Play(); s->Pause(); }, 0.5f, false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto* s = MakeSource(ConstantClip(1.0f, 0.5f));
    c.start(s);
    TickSeconds(c.after);
    EXPECT_EQ(s->IsPlaying(), c.playing);
    EXPECT_NEAR(s->Time(), c.time, 0.04f);
    // Destroy takes effect at the end of a frame, so one tick clears the source away before the
    // next case makes its own.
    Destroy(&s->Object());
    TickFrames(1);
  }
}

TEST_F(AudioSourceTest, PauseAndResumeContinueWhereTheyLeft) {
  auto* s = MakeSource(ConstantClip(1.0f, 0.5f));
  s->Play();
  TickSeconds(0.3f);
  s->Pause();
  TickSeconds(0.5f);
  EXPECT_NEAR(s->Time(), 0.3f, 0.04f);
  s->Play();  // resumes
  TickSeconds(0.2f);
  // Only played time counts: 0.3 s before the pause and 0.2 s after it, without the 0.5 s in
  // between.
  EXPECT_NEAR(s->Time(), 0.5f, 0.04f);
  s->Stop();
  EXPECT_EQ(s->Time(), 0.0f);
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipAndEndOnTheirOwn) {
  auto* s = MakeSource(nullptr);
  s->PlayOneShot(ConstantClip(0.2f, 0.25f));
  EXPECT_TRUE(s->IsPlaying());
  TickSeconds(0.1f);
  std::vector<float> out(8);
  s->GetOutputData(out, 0);
  // The source has no clip of its own, so the last sample is the one shot alone, at its full value
  // of 0.25.
  EXPECT_FLOAT_EQ(out.back(), 0.25f);
  TickSeconds(0.15f);
  EXPECT_FALSE(s->IsPlaying());
  s->PlayOneShot(ConstantClip(0.2f, 0.25f));
  // Stop ends one shots too, not just the source's clip.
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, ListenerPauseHoldsAllButTheSourcesThatIgnoreIt) {
  auto* held = MakeSource(ConstantClip(1.0f, 0.5f));
  auto* free = MakeSource(ConstantClip(1.0f, 0.5f));
  free->ignoreListenerPause = true;
  held->Play();
  free->Play();
  AudioListener::SetPause(true);
  TickSeconds(0.5f);
  AudioListener::SetPause(false);
  // No tick follows the end of the pause, so the held source cannot have caught up; the narrow
  // tolerance shows that it did not move at all.
  EXPECT_NEAR(held->Time(), 0.0f, 0.001f);
  EXPECT_NEAR(free->Time(), 0.5f, 0.04f);
}

TEST_F(AudioSourceTest, VolumeGoesThroughMixerGroupsAndTheListener) {
  auto mixer = AudioMixer::Create("Main");
  AudioMixerGroup* music = mixer->AddGroup("Music");
  mixer->ExposeParameter("MusicVolume", music, MixerGroupParameter::Volume, 0.0f);
  EXPECT_EQ(mixer->FindMatchingGroups("Master/Music").size(), 1u);
  EXPECT_EQ(music->Path(), "Master/Music");
  EXPECT_FALSE(mixer->SetFloat("NoSuchParameter", -10.0f));

  auto* s = MakeSource(ConstantClip(1.0f, 0.8f));
  s->outputAudioMixerGroup = mixer->Share(music);
  s->SetVolume(0.5f);
  s->Play();
  TickFrames(3);
  std::vector<float> out(4);
  AudioListener::GetOutputData(out, 0);
  // Clip value 0.8 times source volume 0.5, with the group at 0 dB (factor 1), gives 0.4.
  EXPECT_NEAR(out.back(), 0.4f, 1e-4);

  ASSERT_TRUE(mixer->SetFloat("MusicVolume", -6.0206f));  // half the amplitude
  float db = 0;
  ASSERT_TRUE(mixer->GetFloat("MusicVolume", db));
  EXPECT_NEAR(db, -6.0206f, 1e-4);
  // The effective volume leaves the clip's own level out: source 0.5 times group 0.5 is 0.25. It
  // follows the new parameter without a tick.
  EXPECT_NEAR(s->EffectiveVolume(), 0.25f, 1e-3);

  AudioListener::SetVolume(0.5f);
  EXPECT_NEAR(s->EffectiveVolume(), 0.125f, 1e-3);
  ASSERT_TRUE(mixer->SetFloat("MusicVolume", -100.0f));  // clamped to silence
  AudioListener::GetOutputData(out, 0);
  // As a plain factor, -100 dB would be 0.00001 and leave a tiny signal, so an exact 0 shows that
  // the group is fully silent.
  EXPECT_EQ(out.back(), 0.0f);
  ASSERT_TRUE(mixer->ClearFloat("MusicVolume"));
  // The group is back at factor 1 while the listener stays at 0.5, so 0.25 is now source times
  // listener.
  EXPECT_NEAR(s->EffectiveVolume(), 0.25f, 1e-3);
}

TEST_F(AudioSourceTest, ClipAtPointRemovesItsObjectWhenDone) {
  AudioSource* s = AudioSource::PlayClipAtPoint(ConstantClip(0.3f, 0.5f), Vector3(1, 2, 3));
  // The source is destroyed along with its object during the ticks below. After that only the Ref
  // may be asked, since it reads as null, while s dangles.
  Ref<AudioSource> ref(s);
  EXPECT_EQ(s->GetTransform().Position(), Vector3(1, 2, 3));
  EXPECT_TRUE(s->IsPlaying());
  TickSeconds(0.5f);
  EXPECT_EQ(ref, nullptr);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsAClipSetWhileBuilding) {
  Scene* scene = Eng().SceneLoader().GetActiveScene();
  AudioSource* s = nullptr;
  {
    // Components made inside the scope wake when it closes, and by then the clip is set. Without
    // it the source would wake with nothing to play.
    Engine::BuildScope build(scene);
    s = SceneObject::Create("Music")->AddComponent<AudioSource>();
    s->clip = ConstantClip(1.0f, 0.5f);
  }
  EXPECT_TRUE(s->IsPlaying());
  s->SetEnabled(false);
  EXPECT_FALSE(s->IsPlaying());
  // Disabling stops the sound and also takes the source off the list of all sources.
  EXPECT_TRUE(AudioSource::All().empty());
}

// An audio device that keeps what it is given.
class RecordingDevice final : public AudioDevice {
 public:
  int SampleRate() const override { return 2000; }
  int Channels() const override { return 2; }
  void Queue(std::span<const float> samples) override { queued.insert(queued.end(), samples.begin(), samples.end()); }
  std::vector<float> queued;
};

// Two sources through their groups reach the device as one mix, frame after frame: a mono ramp at half
// the device's rate feeds both channels (each clip frame twice), a stereo clip in a group at -6 dB keeps
// its channels apart.
TEST_F(AudioSourceTest, TwoSourcesMixIntoTheDeviceFrameByFrame) {
  auto device = std::make_unique<RecordingDevice>();
  // The platform owns the device after the move, so the plain pointer is taken first to read the
  // queue later.
  RecordingDevice* out = device.get();
  Eng().GetPlatform().SetAudioDevice(std::move(device));

  auto ramp = AudioClip::Create("ramp", 1000, 1, 1000);
  std::vector<float> rampData(1000);
  // One clip frame is a step of 0.0005, five times the tolerance used below, so a mix that slips
  // by a single frame fails.
  for (int i = 0; i < 1000; ++i) rampData[i] = static_cast<float>(i) / 2000.0f;
  ramp->SetData(rampData, 0);
  auto stereo = AudioClip::Create("stereo", 1000, 2, 1000);
  std::vector<float> stereoData(2000);
  for (int i = 0; i < 1000; ++i) {
    stereoData[i * 2] = 0.1f;
    stereoData[i * 2 + 1] = -0.2f;
  }
  stereo->SetData(stereoData, 0);

  auto mixer = AudioMixer::Create("Main");
  AudioMixerGroup* effects = mixer->AddGroup("Effects");
  mixer->SetGroupVolume(effects, -6.0206f);
  MakeSource(ramp)->Play();
  AudioSource* second = MakeSource(stereo);
  second->outputAudioMixerGroup = mixer->Share(effects);
  second->Play();

  TickFrames(2, 0.05f);
  // Two frames of 0.05 s at 2000 Hz are 100 device frames each, with two floats per device frame.
  ASSERT_EQ(out->queued.size(), 2u * 200u);
  for (int i = 0; i < 200; ++i) {
    // The integer division gives each clip frame to two device frames: 6 and 7 both read clip
    // frame 3, or 0.0015. With the stereo clip halved, that makes 0.0515 left and -0.0985 right.
    const float r = static_cast<float>(i / 2) / 2000.0f;
    ASSERT_NEAR(out->queued[i * 2], r + 0.05f, 1e-4) << "frame " << i;
    ASSERT_NEAR(out->queued[i * 2 + 1], r - 0.1f, 1e-4) << "frame " << i;
  }

  // Past the clips' end nothing plays; the device gets silence, not the clips again.
  TickFrames(25, 0.05f);
  // 27 frames of 0.05 s make 1.35 s, well past both clips of 1 s. Clearing drops what was still
  // sounding, so the next frame stands alone.
  out->queued.clear();
  TickFrames(1, 0.05f);
  ASSERT_EQ(out->queued.size(), 200u);
  for (float v : out->queued) ASSERT_EQ(v, 0.0f);

  // Backwards, the ramp comes down from its end.
  AudioSource* reverse = MakeSource(ramp);
  reverse->SetPitch(-1.0f);
  reverse->Play();
  out->queued.clear();
  TickFrames(1, 0.05f);
  ASSERT_EQ(out->queued.size(), 200u);
  // Device frame i holds clip frame 1000 - i / 2 (within a frame of rounding), left and right alike; the
  // first one may lie just past the clip's end.
  for (int i = 1; i < 100; ++i) {
    // Device frame 10 should hold (1000 - 5) / 2000 = 0.4975, give or take one and a half steps of
    // the ramp.
    ASSERT_NEAR(out->queued[i * 2], (1000.0f - i * 0.5f) / 2000.0f, 1.5f / 2000.0f) << "frame " << i;
    ASSERT_EQ(out->queued[i * 2], out->queued[i * 2 + 1]);
  }
  EXPECT_GT(out->queued[2], out->queued[198]);
}

}  // namespace
