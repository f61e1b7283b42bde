#pragma once
// Rows of the old app's local database, read once by the migration. Column names match the property
// names without regard to case; a property without a selected column stays 0 or empty.

#include <cstdint>
#include <string>

namespace vta {

class UserTable {
 public:
  int UserID = 0;
  std::string firstname;
  std::string lastname;
  int date_of_birth = 0;
  std::string email;
  std::string Password;
  std::string gender;
  std::string pincode;
  int countryID = 0;
  std::string CountryCode;
  std::string Token;
  std::string locale;
  std::string AvatarName;
  std::string AvatarImage;
  std::string AvatarWink;
  std::string AvatarSleep;
  int LastChild = 0;
  int MaxChildTime = 0;
};

class ChildTable {
 public:
  int ChildID = 0;
  std::string name;
  int date_of_birth = 0;
  std::string gender;
  int use_generic_settings = 0;
  std::string one_eye_image;
  std::string eye_closed_image;
  std::string image;
};

// A row of the old settings table.
class Setting {
 public:
  std::string Key;
  std::string Value;
  int64_t UpdatedDate = 0;
};

}  // namespace vta
