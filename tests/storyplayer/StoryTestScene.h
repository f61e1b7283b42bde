#pragma once
// Pieces the story player's tests build scenes from: a screen-sized canvas with a 1920 x 1080 page in its
// middle, loaded pictures made of plain textures, and stories read from JSON text.

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Json.h"
#include "engine/media/Sprite.h"
#include "engine/media/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "storyplayer/model/Story.h"
#include "storyplayer/pages/StoryPageRenderer.h"
#include "storyplayer/pages/StorySharedElements.h"
#include "storyplayer/player/StoryPlayContext.h"
#include "storyplayer/util/StoryPlayerLogger.h"
#include "tests/support/EngineFixture.h"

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

}  // namespace vta::test
