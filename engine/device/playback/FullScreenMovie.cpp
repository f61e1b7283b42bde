/*
 * Builds a canvas with a black backdrop, a picture and a close button, and plays one movie on it
 * at a time. Update copies the player's current frame to the picture. The end of the movie, an
 * error and Close all lead to Finish, which takes the canvas down and then tells the caller.
 */
#include "engine/device/playback/FullScreenMovie.h"

#include "engine/core/EngineState.h"
#include "engine/device/playback/MoviePlayer.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/BackKey.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"

namespace engine {
namespace {

// Above every canvas of the app.
constexpr int kSortingOrder = 32000;

struct Shown {
  FullScreenMovie* player = nullptr;
};

// A function-local static, unlike the Shown state, so a look that was set applies to later movies
// whichever engine is running.
std::function<void(FullScreenMovie&)>& Look() {
  static std::function<void(FullScreenMovie&)> look;
  return look;
}

Shown& S() { return EngineState<Shown>(); }

}  // namespace

FullScreenMovie* FullScreenMovie::Play(const std::string& url, std::function<void()> onFinished) {
  // This runs the previous movie's finish callback before anything of the new one is built.
  if (FullScreenMovie* previous = Current()) previous->Close();
  Canvas* canvas = DefaultControls::CreateCanvas("FullScreenMovie", kSortingOrder);
  Transform* root = &canvas->GetTransform();
  auto* movie = canvas->Object().AddComponent<FullScreenMovie>();
  movie->m_onFinished = std::move(onFinished);

  Image* black = DefaultControls::CreateImage("Black", root, {0, 0});
  black->color = Color(0, 0, 0, 1);
  black->GetComponent<RectTransform>()->Stretch();

  SceneObject* pictureObject = DefaultControls::CreateUIObject("Picture", root);
  movie->m_picture = pictureObject->AddComponent<RawImage>();
  movie->m_picture->color = Color(0, 0, 0, 1);  // black until the first frame
  movie->m_fitter = pictureObject->AddComponent<AspectRatioFitter>();
  movie->m_fitter->SetAspectMode(AspectRatioFitter::AspectMode::FitInParent);
  movie->m_pictureButton = pictureObject->AddComponent<Button>();
  movie->m_pictureButton->onClick.AddListener([movie] { movie->TogglePause(); });

  movie->m_close = DefaultControls::CreateButton("Close", root, {160, 80}, {0, 0}, "Close");
  auto* closeRect = movie->m_close->GetComponent<RectTransform>();
  // With anchors and pivot all at (1, 1), the button's corner stays pinned to the same corner of
  // the canvas at any size, 24 units inward.
  closeRect->SetAnchors({1, 1}, {1, 1});
  closeRect->SetPivot({1, 1});
  closeRect->SetAnchoredPosition({-24, -24});
  movie->m_close->onClick.AddListener([movie] { movie->Close(); });
  movie->m_close->Object().AddComponent<BackKey>();
  if (Look()) Look()(*movie);

  movie->m_player = canvas->Object().AddComponent<MoviePlayer>();
  // Connected before Load, so that an error raised while loading is not missed.
  movie->m_player->OnEnd.Connect([movie] { movie->Finish(); });
  movie->m_player->OnError.Connect([movie](const std::string&) { movie->Finish(); });
  S().player = movie;
  movie->m_player->Load(url);
  movie->m_player->Play();
  return movie;
}

FullScreenMovie* FullScreenMovie::Current() { return S().player; }

void FullScreenMovie::SetControlsLook(std::function<void(FullScreenMovie&)> look) { Look() = std::move(look); }

void FullScreenMovie::Close() {
  if (m_player) m_player->Stop();
  Finish();
}

void FullScreenMovie::TogglePause() {
  // After the finish a late click must not start playback again.
  if (!m_player || m_finished) return;
  if (m_player->IsPlaying())
    m_player->Pause();
  else
    m_player->Play();
}

void FullScreenMovie::Update() {
  if (!m_player || !m_picture) return;
  std::shared_ptr<Texture2D> frame = m_player->Texture();
  // An empty frame leaves the last picture standing, and the height test avoids a division by zero
  // below.
  if (!frame || frame->Width() <= 0 || frame->Height() <= 0) return;
  m_picture->texture = frame;
  // White lets the texture's own colours through; the initial black tint would hide them.
  m_picture->color = Color::White();
  m_fitter->SetAspectRatio(static_cast<float>(frame->Width()) / static_cast<float>(frame->Height()));
}

void FullScreenMovie::Finish() {
  // Close may come after the movie has already ended, so the flag makes the teardown and the
  // callback happen once.
  if (m_finished) return;
  m_finished = true;
  if (S().player == this) S().player = nullptr;
  Destroy(&Object());
  if (m_onFinished) {
    // Moved to a local and called last, when Current() no longer returns this movie, so the
    // callback can start another one.
    std::function<void()> done = std::move(m_onFinished);
    done();
  }
}

void FullScreenMovie::OnDestroy() {
  // Covers destruction that did not go through Finish, where the callback is not run. The
  // comparison protects a newer movie that has already become the current one.
  if (S().player == this) S().player = nullptr;
}

}  // namespace engine
