#pragma once
// What a tapped instrument asks of the screen it stands on: the song selection opens the instrument's
// educational content; the unlock screen shows its play text and completes the unlock.

#include <string>

namespace Tessant::Gnombles {

class EducationalContentScreen {
 public:
  virtual ~EducationalContentScreen() = default;
  virtual void SelectEducationalContent() = 0;
};

class UnlockScreen {
 public:
  virtual ~UnlockScreen() = default;
  // The play text under the instrument.
  virtual void SetText(const std::string& text) = 0;
  virtual void UnlockCompleted() = 0;
};

}  // namespace Tessant::Gnombles
