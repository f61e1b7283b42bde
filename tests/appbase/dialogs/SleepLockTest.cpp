// The sleep lock mutes the app, snores, and gives the sound back once a parent has passed the gate.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "services/parental/SleepLock.h"
#include "engine/core/SceneObject.h"
#include "engine/audio/AudioSource.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "framework/Flux/FluxBaseStore.h"
#include "services/ServicesTemplates.h"
#include "services/parental/ParentGate.h"
#include "shell/ShellTemplates.h"
#include "tests/support/ActionRecorder.h"
#include "tests/support/EngineFixture.h"

namespace {

using vta::ParentGate;
using vta::SleepLock;

// Takes the sleep lock through a show, a cancelled gate, a passed gate and a rebuild, watching the
// listener volume, the lock's own state and the dispatched actions. The listener volume is static
// and outlives a test, so setup and teardown both write it. The templates are registered before
// the first Instance() call, because the lock is built from one.
class SleepLockTest : public vta::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    vta::RegisterShellTemplates(Eng().Templates());
    vta::RegisterServicesTemplates(Eng().Templates());
    // A value other than the full 1.0 lets the tests tell a restored volume from a plain reset to
    // full.
    engine::AudioListener::SetVolume(0.8f);
    recorder.Attach();
  }
  void TearDown() override {
    recorder.Detach();
    engine::AudioListener::SetVolume(1.0f);
    EngineFixture::TearDown();
  }
  vta::test::ActionRecorder recorder;
};

TEST_F(SleepLockTest, MutesEverythingButTheSnoreAndRestoresTheSoundWhenLifted) {
  SleepLock* lock = SleepLock::Instance();
  ASSERT_NE(lock, nullptr);
  ASSERT_TRUE(lock->m_Root);
  EXPECT_FALSE(lock->m_Root->ActiveSelf());

  // Some other sound of the app.
  auto* music = engine::SceneObject::Create("Music")->AddComponent<engine::AudioSource>();
  // Sharing the snore's clip gives both sources the same sound, so a difference in effective
  // volume comes from how each one follows the listener.
  music->clip = lock->m_SnoreAudioSource->clip;
  music->loop = true;
  music->Play();

  lock->Show();
  TickFrames(1);
  EXPECT_TRUE(lock->IsLocked());
  EXPECT_TRUE(lock->m_Root->ActiveSelf());
  EXPECT_EQ(engine::AudioListener::Volume(), 0.0f);
  EXPECT_TRUE(lock->m_SnoreAudioSource->IsPlaying());
  // Above zero while the listener stands at 0, so the snore does not take the listener's volume.
  EXPECT_GT(lock->m_SnoreAudioSource->EffectiveVolume(), 0.0f);
  EXPECT_EQ(music->EffectiveVolume(), 0.0f);

  // A cancelled gate leaves the lock up and the sound muted.
  lock->OpenGate();
  ASSERT_TRUE(ParentGate::Active());
  ParentGate::Instance()->Cancel();
  TickFrames(1);
  EXPECT_FALSE(ParentGate::Active());
  EXPECT_TRUE(SleepLock::HasInstance());
  EXPECT_EQ(engine::AudioListener::Volume(), 0.0f);

  lock->OpenGate();
  ParentGate::Instance()->Succeed();
  TickFrames(1);
  EXPECT_FALSE(SleepLock::HasInstance());
  EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.8f);
  EXPECT_GT(music->EffectiveVolume(), 0.0f);
  // One pair for the whole run: the cancelled gate in between sends no closed action.
  EXPECT_EQ(recorder.Names(vta::test::Named<vta::VTSleepLockOpened>{"opened"}, vta::test::Named<vta::VTSleepLockClosed>{"closed"}), (std::vector<std::string>{"opened", "closed"}));

  // The next Show builds a fresh lock from the template.
  SleepLock* again = SleepLock::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->IsLocked());
}

TEST_F(SleepLockTest, ShowingTwiceStillRestoresTheVolumeFoundBeforeTheFirstShow) {
  SleepLock* lock = SleepLock::Instance();
  lock->Show();
  // The volume is already 0 here, so saving it a second time would bring back silence instead of
  // 0.8.
  lock->Show();
  lock->OpenGate();
  ParentGate::Instance()->Succeed();
  TickFrames(1);
  EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.8f);
}

}  // namespace
