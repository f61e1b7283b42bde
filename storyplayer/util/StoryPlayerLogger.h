#pragma once
// The story player's logger, a component of the story scene: engine log lines with the prefix
// "StoryPlayer: ", messages below the minimum level dropped, and callbacks for warnings, errors and
// exceptions (the on-screen overlay listens to them). The logger made last is the current one; the
// static operations do nothing while there is none.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/SceneObject.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace vta {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Exception = 4 };

class StoryPlayerLogger : public engine::Component {
 public:
  static constexpr std::string_view Prefix = "StoryPlayer: ";

  LogLevel MinimumLevel = LogLevel::Info;
  // Called with the message without the prefix.
  std::function<void(const std::string&)> OnWarning = [](const std::string&) {};
  std::function<void(const std::string&)> OnError = [](const std::string&) {};
  std::function<void(const std::string&)> OnException = [](const std::string&) {};

  static StoryPlayerLogger* Current();

  static void LogDebug(std::string_view log) { Write(LogLevel::Debug, log); }
  static void LogInfo(std::string_view log) { Write(LogLevel::Info, log); }
  static void LogWarning(std::string_view log) { Write(LogLevel::Warning, log); }
  static void LogError(std::string_view log) { Write(LogLevel::Error, log); }
  static void LogException(std::string_view log) { Write(LogLevel::Exception, log); }
  static void SetLogMinimumLevel(LogLevel level);

  void Log(LogLevel level, std::string_view message);

  void Awake() override;
  void OnDestroy() override;

 private:
  static void Write(LogLevel level, std::string_view message);
};

// The overlay that shows the player's warnings and errors for a few seconds.
class StoryPlayerLogRenderer : public engine::Component {
 public:
  static constexpr float FadeSeconds = 0.3f;
  static constexpr float ShowSeconds = 4.0f;

  engine::SceneObject* RendererRoot = nullptr;
  StoryPlayerLogger* Logger = nullptr;
  engine::CanvasGroup* FadeRenderer = nullptr;
  engine::Text* TextRenderer = nullptr;

  // Shows the message, fades in and schedules the fade-out; a new message restarts the wait.
  void Show(const std::string& message);

  void Start() override;
  void Update() override;

 private:
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
  bool m_listening = false;
  float m_alphaTarget = 0;
  // Seconds until the fade-out starts; negative while none is pending.
  float m_hideIn = -1;
};

}  // namespace vta
