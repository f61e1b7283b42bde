#pragma once
// The main-menu overlay as the screens below the shell see it: the shell's menu registers itself here, so
// that a hub can show and hide it and point at its islands and play-room buttons without depending on the shell.

namespace engine {
class Button;
}

namespace vta {

class MainMenuOverlay {
 public:
  virtual ~MainMenuOverlay() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool Shown() const = 0;
  virtual engine::Button* IslandsButton() const = 0;
  virtual engine::Button* PlayRoomButton() const = 0;

  // The registered menu, or null.
  static MainMenuOverlay* Current() { return s_current; }
  static void Register(MainMenuOverlay* menu) { s_current = menu; }
  static void Unregister(MainMenuOverlay* menu) {
    if (s_current == menu) s_current = nullptr;
  }

 private:
  static inline MainMenuOverlay* s_current = nullptr;
};

}  // namespace vta
