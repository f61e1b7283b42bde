#pragma once
// The stand-in of the platform's link delivery: the app is opened, or brought to the front, by a link,
// which the platform hands to the app's link receiver on the main thread.
//
// A link that arrives before a receiver exists is deferred: it waits, in order of arrival, and goes to the
// receiver as soon as one is set. The link the app was launched with comes from the setting
// "device.launchUrl" (the desktop runner, tests); it is deferred the same way, once per run.
// Links opened on another thread are handed to the main thread first.

#include <functional>
#include <string>
#include <vector>

namespace engine {

class DeepLink {
 public:
  using Handler = std::function<void(const std::string& url)>;
  static constexpr const char* LaunchUrlSetting = "device.launchUrl";

  // Sets the receiver (empty: none) and delivers the deferred links to it.
  static void SetReceiver(Handler receiver);
  static bool HasReceiver();
  // The platform hands over a link.
  static void Open(const std::string& url);
  // Links waiting for a receiver (the launch link included once it was read).
  static std::vector<std::string> Deferred();
  // Back to the start state (done when an engine shuts down).
  static void Reset();
};

}  // namespace engine
