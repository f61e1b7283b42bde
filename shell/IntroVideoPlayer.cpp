/*
 * Takes one video from a waiting coroutine to a single close callback. Start switches the player
 * off and launches PlayRoutine, which idles until Play supplies a file name, then switches the
 * player on, waits for its ready notification and reveals the picture and later the skip button.
 * End, error and skip go through Close, while a player not ready in time is ended by Watchdog;
 * both finish in RunOnClose, where m_Closed keeps the callback from running twice.
 */
#include "shell/IntroVideoPlayer.h"

#include <memory>

#include "engine/device/playback/MoviePlayer.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/controls/Button.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "framework/VTExternal/VTExternalInterface.h"

namespace vta {

namespace {
void SetObjectActive(engine::Component* component, bool active) {
  if (component) component->Object().SetActive(active);
}
}  // namespace

void IntroVideoPlayer::Start() {
  if (engine::MoviePlayer* player = m_Player.Get()) {
    player->Object().SetActive(false);
    player->SetEnabled(false);
  }
  Subscribe();
  m_PlayRoutine = StartCoroutine(PlayRoutine());
  if (engine::Button* skip = m_SkipButton.Get()) {
    skip->Object().SetActive(false);
    skip->onClick.AddListener([this] {
      m_Skipped = true;
      Close();
    });
  }
  SetObjectActive(m_ImageTarget.Get(), false);
}

void IntroVideoPlayer::OnEnable() {
  // Enabling the object again resumes a video that was already ready; before that, PlayRoutine is
  // what starts it.
  if (m_CanShow)
    if (engine::MoviePlayer* player = m_Player.Get()) player->Play();
}

void IntroVideoPlayer::Subscribe() {
  engine::MoviePlayer* player = m_Player.Get();
  // The flag stops a second connection from overwriting the ids that DropNotifications needs.
  if (!player || m_subscribed) return;
  m_subscribed = true;
  m_endId = player->OnEnd.Connect([this] { Close(); });
  m_errorId = player->OnError.Connect([this](const std::string&) {
    m_Error = true;
    Close();
  });
  m_readyId = player->OnReady.Connect([this] { m_CanShow = true; });
}

void IntroVideoPlayer::DropNotifications() {
  engine::MoviePlayer* player = m_Player.Get();
  if (!player || !m_subscribed) return;
  m_subscribed = false;
  player->OnEnd.Disconnect(m_endId);
  player->OnError.Disconnect(m_errorId);
  player->OnReady.Disconnect(m_readyId);
}

void IntroVideoPlayer::StopAndUnload() {
  if (engine::MoviePlayer* player = m_Player.Get()) {
    player->Stop();
    player->Unload();
  }
}

void IntroVideoPlayer::RunOnClose() {
  // Each Play closes once: a late skip press or a second player notification runs nothing more.
  if (m_Closed) return;
  m_Closed = true;
  // The last picture and "Skip" go with the video: nothing of it stays over the screen that follows.
  SetObjectActive(m_ImageTarget.Get(), false);
  SetObjectActive(m_SkipButton.Get(), false);
  if (m_OnClose) {
    // The copy keeps the callback alive while it runs, even if it calls Play and so replaces
    // m_OnClose.
    auto onClose = m_OnClose;
    onClose();
  }
}

// An empty videoURL leaves PlayRoutine waiting; with no ready notification, the watchdog then runs
// onClose after 5 seconds.
void IntroVideoPlayer::Play(const std::string& videoURL, std::function<void()> onClose, bool canSkip) {
  m_OnClose = std::move(onClose);
  m_CanSkip = canSkip;
  m_Closed = false;
  if (engine::MoviePlayer* player = m_Player.Get()) player->FileName = videoURL;
  Invoke([this] { Watchdog(); }, kWatchdogSeconds);
}

engine::Routine IntroVideoPlayer::PlayRoutine() {
  SetObjectActive(m_ImageTarget.Get(), false);
  co_yield engine::WaitUntil{[this] {
    engine::MoviePlayer* player = m_Player.Get();
    return player && !player->FileName.empty();
  }};
  if (engine::MoviePlayer* player = m_Player.Get()) {
    player->AutoStart = true;
    player->Object().SetActive(true);
    player->SetEnabled(true);
  }
  VTDispatcher::Instance().Dispatch(std::make_shared<VTIntroVideoStarted>());
  co_yield engine::WaitUntil{[this] { return m_CanShow; }};
  // Both delays count on from the ready notification: ready at 2 s shows the picture at 3.5 s and
  // the skip button at 4.5 s.
  co_yield engine::WaitForSeconds{kImageDelaySeconds};
  // The image shows the player's picture (without it, a white rectangle).
  if (engine::RawImage* image = m_ImageTarget.Get())
    if (engine::MoviePlayer* player = m_Player.Get()) image->texture = player->Texture();
  SetObjectActive(m_ImageTarget.Get(), true);
  co_yield engine::WaitForSeconds{kSkipDelaySeconds};
  if (m_CanSkip) SetObjectActive(m_SkipButton.Get(), true);
}

// Does nothing once the player has been ready or the video has closed. Otherwise it ends the video
// with an analytics event and, unlike Close, dispatches no VTIntroVideoFinished.
void IntroVideoPlayer::Watchdog() {
  if (m_CanShow || m_Closed) return;
  m_PlayRoutine.Stop();
  if (const auto& track = VTExternal::VTExternalInterface::Instance().TrackAnalyticsEvent)
    track("Intro Video", "Auto Skip (timeout)", "", std::nullopt);
  StopAndUnload();
  DropNotifications();
  RunOnClose();
}

void IntroVideoPlayer::Update() {
  engine::MoviePlayer* player = m_Player.Get();
  if (player && player->IsError() && !m_Closed) {
    Object().SetActive(false);
    Close();
  }
}

void IntroVideoPlayer::Close() {
  if (m_Closed) return;
  // An error outranks a skip when both flags are set.
  auto finished = m_Error     ? std::make_shared<VTIntroVideoFinished>(false, true, false)
                  : m_Skipped ? std::make_shared<VTIntroVideoFinished>(false, false, true)
                              : std::make_shared<VTIntroVideoFinished>(true, false, false);
  VTDispatcher::Instance().Dispatch(finished);
  // A task still in one of its waits would otherwise turn the picture on again after RunOnClose
  // has hidden it.
  if (m_PlayRoutine.Valid()) m_PlayRoutine.Stop();
  StopAndUnload();
  DropNotifications();
  RunOnClose();
}

}  // namespace vta
