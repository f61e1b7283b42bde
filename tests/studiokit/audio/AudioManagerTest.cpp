// The studio audio manager at 30 frames a second: channels and cross-fades, stopping, one-shots and their
// lifetimes, the flood guard, and the mixer's decibels.

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "studiokit/audio/AudioManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace Tessant::StudioKit;
using Channel = MusicChannelTypeEnum;

// Makes a one-channel clip at 1000 samples a second, so the sample count is the length in
// milliseconds: 10 s gives 10000 samples. The cast cuts off anything below a millisecond.
std::shared_ptr<engine::AudioClip> Clip(const char* name, float seconds) {
  return engine::AudioClip::Create(name, static_cast<int>(seconds * 1000), 1, 1000);
}

// Each test starts with one ready manager. The mixer and the table stay in members, so a test can
// read back what the manager wrote and pick clips from the same rows it plays.
class AudioManagerTest : public vta::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    mixer = engine::AudioMixer::Create("Main");
    for (const char* group : {"Music", "Ambient", "SFX", "Dialogue"}) mixer->AddGroup(group);
    // All four keys are exposed on the master group, not on groups of their own. That is enough
    // here, because the tests only read the values back by key.
    for (const char* key : {"MasterVolume", "MusicVolume", "SFXVolume", "DialogueVolume"})
      mixer->ExposeParameter(key, mixer->Master(), engine::MixerGroupParameter::Volume, 0);
    table = std::make_shared<AudioTable>();
    // At these times a source at volume 1 loses 0.5 a second in a cross-fade and 1 a second when
    // its channel is stopped. The expected volumes below follow from that.
    table->musicCrossFadeTime = 2;
    table->musicStopTime = 1;
    // Ids count from 1 and the vector from 0, so id 2 is bgmData[1], "Jungle". The tests use both
    // ways to name a piece.
    table->bgmData = {{1, AudioData::AudioType::BGM, Clip("Theme", 10)}, {2, AudioData::AudioType::BGM, Clip("Jungle", 10)},
                      {3, AudioData::AudioType::BGM, Clip("Night", 10)}};
    table->sfxData = {{Safari::POPUP_HIDE, AudioData::AudioType::SFX, Clip("Pop", 1)},
                      {Safari::CORRECT, AudioData::AudioType::SFX, Clip("Correct", 2)}};
    manager = MakeManager("Audio");
    // MakeManager fills in the fields after adding the component, so readiness is checked only
    // after a frame has run with the mixer, table and roots in place.
    TickFrames(1);
    ASSERT_TRUE(AudioManager::IsReady());
  }
  AudioManager* MakeManager(const char* name) {
    engine::SceneObject* object = engine::SceneObject::Create(name);
    auto* music = engine::SceneObject::Create("Music", &object->GetTransform());
    auto* sfx = engine::SceneObject::Create("SFX", &object->GetTransform());
    auto* m = object->AddComponent<AudioManager>();
    m->mainMixer = mixer;
    m->audioTable = table;
    m->musicRoot = engine::Ref<engine::Transform>(&music->GetTransform());
    m->sfxRoot = engine::Ref<engine::Transform>(&sfx->GetTransform());
    return m;
  }
  // The newest source is last and the replaced ones stand before it until they are removed. An
  // index therefore means another source after a removal: hold a Ref to follow one of them.
  const std::vector<engine::Ref<engine::AudioSource>>& Sources(Channel c) { return manager->Channel(c)->sources; }
  float VolumeOf(Channel c, size_t i) { return Sources(c)[i]->Volume(); }

  std::shared_ptr<engine::AudioMixer> mixer;
  std::shared_ptr<AudioTable> table;
  AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, ACrossFadeReplacesTheMusic) {
  manager->PlayMusic(Channel::Music, 1, 1.0f);
  TickFrames(1);
  ASSERT_EQ(Sources(Channel::Music).size(), 1u);
  EXPECT_FLOAT_EQ(VolumeOf(Channel::Music, 0), 1.0f);
  EXPECT_EQ(Sources(Channel::Music)[0]->Object().Name(), "Theme");

  manager->PlayMusic(Channel::Music, 2, 0.8f);
  // The Ref follows the source itself and turns false once it is destroyed. Index 0 would by then
  // be the new piece.
  engine::Ref<engine::AudioSource> old = Sources(Channel::Music)[0];
  EXPECT_FLOAT_EQ(VolumeOf(Channel::Music, 1), 0.8f) << "the new piece is at its volume from the start";
  TickFrames(30);
  EXPECT_NEAR(old->Volume(), 0.5f, 1e-3f) << "0.5 per real second";
  EXPECT_FLOAT_EQ(VolumeOf(Channel::Music, 1), 0.8f);
  // That makes 59 frames: the old volume is 1 - 59/60, about 0.017, so the source must still be
  // there.
  TickFrames(29);
  EXPECT_EQ(Sources(Channel::Music).size(), 2u);
  // The volume reaches 0 at frame 60. The second frame leaves room for the removal.
  TickFrames(2);
  EXPECT_EQ(Sources(Channel::Music).size(), 1u) << "gone after about 2 s";
  EXPECT_FALSE(old);

  // The same clip again changes only the target: the music eases there.
  manager->PlayMusic(Channel::Music, 2, 0.2f);
  EXPECT_EQ(Sources(Channel::Music).size(), 1u);
  TickFrames(1);
  // One frame covers 1/60 of the way to the target, which is the frame time of 1/30 s over the
  // cross-fade time of 2 s: 0.8 - 0.6/60 = 0.79.
  EXPECT_NEAR(VolumeOf(Channel::Music, 0), 0.8f + (0.2f - 0.8f) / 60.0f, 1e-4f);
}

TEST_F(AudioManagerTest, AClipWithoutVolumeFadesInToTheTarget) {
  manager->PlayMusic(Channel::Ambient, table->bgmData[0].clip);
  EXPECT_FLOAT_EQ(VolumeOf(Channel::Ambient, 0), 0.0f);
  TickFrames(1);
  EXPECT_NEAR(VolumeOf(Channel::Ambient, 0), 1.0f / 60.0f, 1e-5f);
  TickSeconds(10);
  // Easing by 1/60 of the remaining distance leaves (59/60)^300, about 0.0065, after 300 frames.
  // The target is approached and not hit, hence the wide tolerance.
  EXPECT_NEAR(VolumeOf(Channel::Ambient, 0), 1.0f, 1e-2f);
  // The channel reports its target, which is exactly 1 even while the source is still a little
  // below it.
  EXPECT_FLOAT_EQ(manager->GetMusicChannelVolume(Channel::Ambient), 1.0f);
}

TEST_F(AudioManagerTest, OneFinishedSourceGoesPerFrame) {
  manager->PlayMusic(Channel::Music, 1, 1.0f);
  manager->PlayMusic(Channel::Music, 2, 1.0f);
  manager->PlayMusic(Channel::Music, 3, 1.0f);
  // Theme and Jungle are replaced, both at volume 1.
  std::vector<size_t> sizes;
  // Both replaced pieces start fading together and run down after about 60 frames, so 63 frames
  // take in both removals.
  for (int i = 0; i < 63; ++i) {
    TickFrames(1);
    sizes.push_back(Sources(Channel::Music).size());
  }
  const auto firstRemoval = std::find(sizes.begin(), sizes.end(), 2u) - sizes.begin();
  // If no size of 2 was recorded, the index is 63 and the test ends here. Below 62, the next
  // line's index plus one stays inside the 63 entries.
  ASSERT_LT(firstRemoval, 62);
  EXPECT_EQ(sizes[static_cast<size_t>(firstRemoval) + 1], 1u) << "the younger goes one frame later";
  EXPECT_EQ(Sources(Channel::Music)[0]->Object().Name(), "Night");
}

TEST_F(AudioManagerTest, PausedGameTimeStopsTheEasingButNotTheFading) {
  manager->PlayMusic(Channel::Music, 1, 1.0f);
  manager->PlayMusic(Channel::Music, table->bgmData[1].clip);  // starts at 0
  engine::Time::SetTimeScale(0);
  // This is one second of real time and none of game time. The replaced piece fades by 0.5 in real
  // time, while the new one, which eases in game time, stays at 0.
  TickFrames(30);
  EXPECT_FLOAT_EQ(VolumeOf(Channel::Music, 1), 0.0f);
  EXPECT_NEAR(VolumeOf(Channel::Music, 0), 0.5f, 1e-3f);
  // The time scale is set through a static function, so the test puts it back itself.
  engine::Time::SetTimeScale(1);
}

TEST_F(AudioManagerTest, StoppingFadesEverythingOut) {
  manager->PlayMusic(Channel::Music, 1, 1.0f);
  manager->PlayMusic(Channel::SFX1, table->bgmData[1].clip, 1.0f);
  TickFrames(1);
  manager->StopMusic();
  // A stopping channel no longer counts as playing from the moment of the call, although its
  // sources are still fading.
  EXPECT_FALSE(manager->IsPlayingMusic());
  EXPECT_FALSE(manager->IsPlayingMusic(Channel::Music));
  bool ended = false;
  // The coroutine needs a component to run on, and a source on an object of its own serves for
  // that.
  auto* waiter = engine::SceneObject::Create("Waiter")->AddComponent<engine::AudioSource>();
  // The manager and the flag are passed as parameters because the lambda is a temporary: captures
  // would be gone when the coroutine resumes, while parameters live in its frame.
  waiter->StartCoroutine([](AudioManager* m, bool& done) -> engine::Routine {
    co_yield m->WaitUntilMusicStops();
    done = true;
  }(manager, ended));
  TickFrames(1);
  EXPECT_TRUE(ended) << "no channel plays";
  // With the frame above this is 15 frames, or 0.5 s of the 1 s stop time, so volume 1 is down to
  // 0.5.
  TickFrames(14);
  EXPECT_NEAR(VolumeOf(Channel::Music, 0), 0.5f, 1e-3f) << "over the stop time of 1 s";
  // Playing the stopping channel's newest clip again brings it back.
  manager->PlayMusic(Channel::Music, 1, 1.0f);
  EXPECT_TRUE(manager->IsPlayingMusic(Channel::Music));
  // The stop would have ended 30 frames after the call and this is frame 35, so a source that is
  // still here was really brought back.
  TickFrames(20);
  EXPECT_EQ(Sources(Channel::Music).size(), 1u);
  EXPECT_GT(VolumeOf(Channel::Music, 0), 0.5f);
  // SFX1 was not played again, so its stop ran through: 55 frames have passed and it needed 30.
  TickFrames(20);
  EXPECT_TRUE(manager->Channel(Channel::SFX1)->IsStopped());
}

TEST_F(AudioManagerTest, OneShotLifetimes) {
  engine::Ref<engine::SceneObject> delayed = manager->PlayAndDestroySFX(Safari::CORRECT, engine::Vector3{}, 1, 1, 1.0f,
                                                                         false, 0, 1, 30);
  ASSERT_TRUE(delayed);
  EXPECT_EQ(delayed->Name(), "SFX_Correct");
  EXPECT_EQ(delayed->GetTransform().Parent(), manager->sfxRoot.Get());
  // The lifetime comes to 3.4 s, so the object is checked just before, at 3.3 s, and just after,
  // at 3.5 s.
  TickSeconds(3.3f);
  EXPECT_TRUE(delayed);
  TickSeconds(0.2f);
  EXPECT_FALSE(delayed) << "2 s x 1.2 + 1 s";

  // The safari's click and popup-hide sounds are one row.
  engine::Ref<engine::SceneObject> click = manager->PlayAndDestroySFX(Safari::BUTTON_CLICK);
  ASSERT_TRUE(click);
  EXPECT_EQ(click->Name(), "SFX_Pop");
  EXPECT_EQ(manager->PlayAndDestroySFX(999), nullptr);

  engine::Ref<engine::SceneObject> looping = manager->PlayAndDestroySFX(Safari::POPUP_HIDE, true);
  engine::Ref<engine::SceneObject> kept = manager->CreateSFX(table->sfxData[0].clip, engine::Vector3{1, 2, 3});
  EXPECT_FLOAT_EQ(kept->GetComponent<engine::AudioSource>()->spatialBlend, 1.0f);
  EXPECT_EQ(manager->CreateSFXOnce(table->sfxData[0].clip, 1), nullptr) << "no main camera";
  // Five seconds are far beyond the 1 s clip, so neither a looping sound nor one made by CreateSFX
  // is removed by the clip's length.
  TickSeconds(5);
  EXPECT_TRUE(looping);
  EXPECT_TRUE(kept);
  manager->StopSFXs();
  TickSeconds(0.3f);
  EXPECT_FALSE(looping);
  EXPECT_TRUE(kept) << "silent, but it stays";
  EXPECT_FALSE(kept->GetComponent<engine::AudioSource>()->IsPlaying());

  manager->StopSFX(kept.Get(), 0.5f);
  // The first StopSFX has begun a fade of 0.5 s that ends in the object's removal. Clearing the
  // log leaves only what the second call reports.
  ClearLogged();
  manager->StopSFX(kept.Get(), 0.5f);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "already fading"), 1);
  TickSeconds(0.6f);
  EXPECT_FALSE(kept);
}

TEST_F(AudioManagerTest, TheFloodGuard) {
  auto clip = table->sfxData[0].clip;  // 1 s
  EXPECT_NE(manager->PlayAndDestroySFXAntiFlood(clip, "Stars", 0.3f), nullptr);
  TickSeconds(0.1f);
  EXPECT_EQ(manager->PlayAndDestroySFXAntiFlood(clip, "Stars", 0.3f), nullptr);
  EXPECT_NE(manager->PlayAndDestroySFX(clip), nullptr) << "plain sounds are not guarded";
  // Now 0.5 s have passed since the first sound, beyond the 0.3 given. Its 1 s clip has not run
  // out, so the guard does not wait for the earlier sound to end.
  TickSeconds(0.4f);
  engine::SceneObject* again = manager->PlayAndDestroySFXAntiFlood(clip, "Stars", 0.3f);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Name(), "Stars");
  EXPECT_EQ(manager->PlayAndDestroySFXAntiFlood(Safari::POPUP_HIDE, "", 0.3f)->Name(), "Pop");
}

TEST_F(AudioManagerTest, MixerDecibels) {
  // Between 0 and 1 the decibels are 40 x (volume - 1): 0.25 gives -30 and 0.01 gives -39.6. Zero
  // and below drop straight to -80, and volumes above 1 are held at 0 dB.
  struct Case {
    float volume;
    float db;
  } cases[] = {{0, -80}, {-1, -80}, {0.25f, -30}, {0.5f, -20}, {0.01f, -39.6f}, {1, 0}, {1.5f, 0}};
  for (const auto& c : cases) {
    manager->SetMusicVolume(c.volume);
    // 99 is a value no case expects, so a read that left it untouched would fail the comparison.
    float db = 99;
    ASSERT_TRUE(mixer->GetFloat("MusicVolume", db));
    EXPECT_NEAR(db, c.db, 1e-4f) << c.volume;
  }
  // The second argument decides: 0.5 gives -20 dB, where 1 would have given 0.
  manager->OnDialogueVolumeChanged(1, 0.5f);
  float db = 0;
  mixer->GetFloat("DialogueVolume", db);
  EXPECT_NEAR(db, -20, 1e-4f);
}

TEST_F(AudioManagerTest, ASecondManagerRemovesItselfAndLookupsWarn) {
  engine::Ref<engine::SceneObject> second = &MakeManager("Audio 2")->Object();
  // No frame runs in between, so the second manager's object has to be gone by the time
  // MakeManager returns.
  EXPECT_FALSE(second);
  EXPECT_EQ(AudioManager::Instance(), manager);
  ClearLogged();
  // The lookup by id alone finds the clip and still logs one warning for that id, so the warning
  // does not mean that the call failed.
  EXPECT_EQ(manager->GetAudioClip(2)->name, "Jungle");
  EXPECT_EQ(CountLogged(engine::LogLevel::Warning, "Audio data not found for clip with Id 2"), 1);
  // A type outside the handled cases gives null and two warnings, one for the type and one for the
  // data set it has none of.
  EXPECT_EQ(table->GetAudioClip(7, static_cast<AudioData::AudioType>(9)), nullptr);
  EXPECT_EQ(CountLogged(engine::LogLevel::Warning, "Unexpected type '9' case"), 1);
  EXPECT_EQ(CountLogged(engine::LogLevel::Warning, "Audio data set not found for type 9"), 1);
  auto* bare = engine::SceneObject::Create("Bare")->AddComponent<engine::AudioSource>();
  manager->PlayAudioFromComponentSource(&bare->Object().GetTransform(), table->sfxData[0].clip);
  EXPECT_TRUE(bare->IsPlaying());
  // The root object carries no source, so nothing is played and the error names the object, "SFX".
  manager->PlayAudioFromComponentSource(manager->sfxRoot.Get(), table->sfxData[0].clip);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "Cannot play AudioClip because component SFX doesn't have an "
                                                 "AudioSource attached to it"),
            1);
  engine::DestroyImmediate(&manager->Object());
  EXPECT_FALSE(AudioManager::IsReady());
}

TEST_F(AudioManagerTest, AMixerWithoutItsGroupsLeavesTheManagerUnready) {
  // The fixture's manager has to go first, or the new one would remove itself as a second manager.
  engine::DestroyImmediate(&manager->Object());
  mixer = engine::AudioMixer::Create("Thin");
  mixer->AddGroup("Music");
  int ready = 0;
  // Connected before the manager is made, so a ready signal raised at any point of its start would
  // be counted.
  AudioManager::OnReady().Connect([&] { ++ready; });
  MakeManager("Audio");
  TickFrames(1);
  EXPECT_FALSE(AudioManager::IsReady());
  EXPECT_EQ(ready, 0);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "lacks one of the groups"), 1);
}

}  // namespace
