#pragma once
// Small helpers of the safari: code patterns and the asset-bundle folders.

#include <string>

namespace Tessant::PellowMiniSafari {

class Utils {
 public:
  enum class Location { Local = 0, Remote = 1 };
  enum class OperationType { Read = 0, Write = 1 };
  enum class Platform { Unknown = 0, Android = 1, iOS = 2, OSXEditor = 3, WindowsEditor = 4 };

  // "^[a-zA-Z]{2}$"; false for an empty text.
  static bool MatchTwoLetterPattern(const std::string& code);
  // "^[0-9]+$"; false for an empty text.
  static bool MatchOnlyDigitsPattern(const std::string& id);

  static Platform GetPlatform(OperationType operation);
  // streaming assets (Local) or persistent data (Remote) / "PellowMiniSafari" / "AssetBundles" [/ platform],
  // created.
  static std::string GetAssetBundlePath(Location location, OperationType operation);
};

}  // namespace Tessant::PellowMiniSafari
