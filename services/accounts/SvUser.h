#pragma once
// The app server's account answer ("user info" and login) and its child entries.

#include <optional>
#include <string>
#include <vector>

#include "engine/io/Json.h"

namespace vta {

class SvChild {
 public:
  int ChildID = 0;
  std::string Name;
  std::string Gender;
  int Birthday = 0;  // Unix seconds
  int Stars = 0;
  int AvatarID = 0;
  std::vector<int> UnlockedSurprises;
  std::vector<int> UnlockedAvatars;
  // Base64 of the UTF-8 JSON of the child's game data, or empty.
  std::string GameData;

  VTA_FIELDS(ChildID, Name, Gender, Birthday, Stars, AvatarID, UnlockedSurprises, UnlockedAvatars, GameData)
};

class SvUser {
 public:
  // The server's change counter of the account.
  int Timestamp = 0;
  int UserID = 0;
  // The login address or phone number.
  std::string LoginInfo;
  // The account's country id.
  std::string Country;
  // Minutes a child may play; 0 or less for no limit.
  int MaxPlayTime = 0;
  std::vector<SvChild> Children;

  VTA_FIELDS(Timestamp, UserID, LoginInfo, Country, MaxPlayTime, Children)

  // Reads an answer body; nullopt when it is not a JSON object.
  static std::optional<SvUser> FromJson(const std::string& body);
};

}  // namespace vta
