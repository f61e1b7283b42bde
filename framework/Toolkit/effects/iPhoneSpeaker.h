#pragma once
// The speaker switch of the other mobile platform, called once at start-up; nothing to do on this one.

namespace vta {

struct iPhoneSpeaker {
  static void ForceToSpeaker() {}
};

}  // namespace vta
