#pragma once
// Constants and enumerations of the in-house analytics SDK.

namespace Ordrix {

struct Constants {
  static constexpr const char* SDKVersion = "0.0.2";
  static constexpr const char* QRCode = "QR Scan";
};

enum class AppOS : int { Editor = 0, Android = 1, iOS = 2 };
enum class AppEnvironment : int { Beta = 0, PreLive = 1, Live = 2 };
enum class EventQRType : int { ScanCompleted = 0, ScanFailed = 1, QRAlreadyUsed = 2 };
enum class DispatchState : int { Sending = 0, Success = 1, Failed = 2 };

// "ScanCompleted", "ScanFailed", "QRAlreadyUsed"; "" for any other value.
const char* ToString(EventQRType type);

}  // namespace Ordrix
