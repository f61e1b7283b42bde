#pragma once
// Pieces the story player's tests build scenes from: a screen-sized canvas with a 1920 x 1080 page in its
// middle, loaded pictures made of plain textures, and stories read from JSON text.

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Json.h"
#include "engine/media/images/Sprite.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "storyplayer/model/Story.h"
#include "storyplayer/navigation/STORYPLAYER_LOAD_STORY.h"
#include "storyplayer/navigation/StoryNavigationStore.h"
#include "storyplayer/navigation/StoryPlayerActions.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"
#include "storyplayer/pages/StoryPageRenderer.h"
#include "storyplayer/pages/StoryRenderer.h"
#include "storyplayer/pages/StoryStage.h"
#include "storyplayer/pages/StorySharedElements.h"
#include "storyplayer/player/StoryPlayContext.h"
#include "storyplayer/util/StoryPlayerLogger.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/UiDriver.h"

namespace vta::test {

// An overlay canvas (screen pixels) holding "Page", a 1920 x 1080 rectangle centred on the screen.
struct StoryTestCanvas {
  engine::SceneObject* Canvas = nullptr;
  engine::SceneObject* Page = nullptr;
  engine::RectTransform* PageRect = nullptr;
};

inline StoryTestCanvas MakeStoryTestCanvas() {
  StoryTestCanvas out;
  out.Canvas = engine::SceneObject::Create("Canvas");
  out.Canvas->AddComponent<engine::RectTransform>();
  out.Canvas->AddComponent<engine::Canvas>();
  out.Canvas->AddComponent<engine::GraphicRaycaster>();
  out.Page = engine::SceneObject::Create("Page", &out.Canvas->GetTransform());
  out.PageRect = out.Page->AddComponent<engine::RectTransform>();
  out.PageRect->SetSizeDelta({1920, 1080});
  engine::Canvas::ForceUpdateCanvases();
  return out;
}

// A picture whose `frames` frames are each `width` x `height` pixels (one texture per frame).
inline StoryImageResource LoadedPicture(int width, int height, int frames = 1, std::string url = "bundle") {
  StoryImageResource picture;
  picture.URL = std::move(url);
  for (int i = 0; i < frames; ++i)
    picture.Sprites.push_back(engine::Sprite::Create(std::make_shared<engine::Texture2D>(width, height)));
  return picture;
}

// A loaded sound of one second of silence.
inline StoryAudioResource LoadedSound(std::string url = "sounds", float volume = 1.0f) {
  StoryAudioResource sound;
  sound.URL = std::move(url);
  sound.Volume = volume;
  sound.Clip = engine::AudioClip::Create(sound.URL, 44100, 1, 44100, false);
  return sound;
}

inline Story ReadStory(const std::string& json) { return engine::JsonUtility::FromJson<Story>(json); }

// An engine with the test canvas, and a play context of the test's own (reset afterwards).
class StoryTestFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    scene = MakeStoryTestCanvas();
    StoryPlayContext::SetCurrent(context);
    engine::SceneObject::Create("Logger")->AddComponent<StoryPlayerLogger>()->MinimumLevel = LogLevel::Debug;
  }
  void TearDown() override {
    StoryPlayContext::SetCurrent(nullptr);
    EngineFixture::TearDown();
  }

  // A page of `story` drawn over the test page (no shared buttons unless given).
  StoryPageRenderer& RenderPageOf(const Story& story, int index, const StorySharedElements& shared = {}) {
    auto* object = engine::SceneObject::Create("Page " + std::to_string(index), &scene.Page->GetTransform());
    object->AddComponent<engine::RectTransform>()->Stretch();
    auto* renderer = object->AddComponent<StoryPageRenderer>();
    renderer->RenderPage(story.Pages[static_cast<size_t>(index)], shared);
    return *renderer;
  }

  StoryTestCanvas scene;
  std::shared_ptr<StoryPlayContext> context = std::make_shared<StoryPlayContext>();
};

// The story scene's display over a navigation store, with the loaders' part played by the test: it
// reports the story-wide and page loads finished.
class StoryStageFixture : public StoryTestFixture {
 protected:
  void SetUp() override {
    StoryTestFixture::SetUp();
    EnsureEventSystem();
    stage = BuildStoryStage(nullptr);
    StoryNavigationStore::Instance();
    TickFrames(1);
  }
  // The story-wide resources and the first page load at once; the first page is shown.
  void Start(std::shared_ptr<Story> story, StoryProgress progress = StoryProgress::Empty()) {
    auto& dispatcher = StoryPlayerDispatcher::Instance();
    dispatcher.Dispatch(std::make_shared<STORYPLAYER_LOAD_STORY>(story, 0, progress));
    TickFrames(2);
    dispatcher.Dispatch(std::make_shared<STORYPLAYER_FINISH_LOAD_REQ_RES>());
    TickFrames(1);
    dispatcher.Dispatch(std::make_shared<STORYPLAYER_FINISH_LOAD_FIRST_PAGE>());
    TickSeconds(1.5f);
  }
  // A page was requested: the loading screen covers, the load finishes, the page is shown.
  void FinishPageLoad() {
    ASSERT_EQ(Store().CurrentState, StoryNavigationStore::State::Loading);
    TickSeconds(0.4f);
    StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<STORYPLAYER_FINISH_LOAD_PAGE>());
    TickSeconds(1.2f);
  }
  StoryNavigationStore& Store() { return *StoryNavigationStore::Instance(); }
  StoryPageRenderer* Shown() { return stage.Renderer->CurrentPageRenderer(); }

  StoryStage stage;
};

}  // namespace vta::test
