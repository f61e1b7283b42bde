/*
 * Routes story player messages to the engine log and to callbacks, and fades an overlay in and out
 * for the messages those callbacks deliver. The static calls go through the logger registered by
 * Awake to its Log, which filters by level, calls the matching callback and then writes the line.
 * The overlay hooks itself into the callbacks from Update, and Show only sets a target and a timer
 * that later updates act on.
 */
#include "storyplayer/util/StoryPlayerLogger.h"

#include <algorithm>
#include <string>

#include "engine/core/EngineState.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace vta {
namespace {

engine::EngineLocal<StoryPlayerLogger*> s_current{nullptr};

}  // namespace

StoryPlayerLogger* StoryPlayerLogger::Current() { return s_current.Get(); }

void StoryPlayerLogger::Awake() {
  s_current = this;
}

void StoryPlayerLogger::OnDestroy() {
  // A newer logger may have registered since; destroying an older one must not unregister it.
  if (s_current == this) s_current = nullptr;
}

void StoryPlayerLogger::SetLogMinimumLevel(LogLevel level) {
  if (s_current) s_current->MinimumLevel = level;
}

void StoryPlayerLogger::Write(LogLevel level, std::string_view message) {
  if (s_current) s_current->Log(level, message);
}

void StoryPlayerLogger::Log(LogLevel level, std::string_view message) {
  if (level < MinimumLevel) return;
  const std::string text(message);
  const std::string line = std::string(Prefix) + text;
  switch (level) {
    case LogLevel::Debug:
    case LogLevel::Info:
      engine::Log::Info(line);
      break;
    case LogLevel::Warning:
      if (OnWarning) OnWarning(text);
      engine::Log::Warning(line);
      break;
    case LogLevel::Error:
      if (OnError) OnError(text);
      engine::Log::Error(line);
      break;
    case LogLevel::Exception:
      if (OnException) OnException(text);
      engine::Log::Write(engine::LogLevel::Exception, line);
      break;
  }
}

void StoryPlayerLogRenderer::Start() {
  if (RendererRoot) RendererRoot->SetActive(true);
  if (FadeRenderer) FadeRenderer->alpha = 0;
}

void StoryPlayerLogRenderer::Show(const std::string& message) {
  if (TextRenderer) TextRenderer->text = message;
  m_alphaTarget = 1;
  m_hideIn = ShowSeconds;
}

void StoryPlayerLogRenderer::Update() {
  // Logger may be assigned after Start, so this is retried each frame; the flag keeps the handlers
  // from being chained twice.
  if (!m_listening && Logger) {
    m_listening = true;
    // Added to whatever else listens; a handler outliving this overlay does nothing.
    auto listen = [this](std::function<void(const std::string&)>& callback) {
      callback = [previous = callback, alive = std::weak_ptr<bool>(m_alive), this](const std::string& message) {
        if (previous) previous(message);
        if (!alive.expired()) Show(message);
      };
    };
    listen(Logger->OnError);
    listen(Logger->OnWarning);
    listen(Logger->OnException);
  }
  const float dt = engine::Time::DeltaTime();
  // Crossing below zero sets the fade-out target once and leaves the timer negative, which means
  // idle.
  if (m_hideIn >= 0) {
    m_hideIn -= dt;
    if (m_hideIn < 0) m_alphaTarget = 0;
  }
  if (!FadeRenderer) return;
  const float step = dt / FadeSeconds;
  float& alpha = FadeRenderer->alpha;
  // A full fade takes FadeSeconds: a frame of 0.03 s moves alpha by 0.1. The min and max stop it
  // from overshooting the target.
  alpha = alpha < m_alphaTarget ? std::min(m_alphaTarget, alpha + step) : std::max(m_alphaTarget, alpha - step);
}

}  // namespace vta
