#pragma once
// Checks of the address or phone number a parent types into the dashboard's forms.

#include <string>

namespace vta {

class MailValidator {
 public:
  static constexpr const char* MathMatchEmailPattern =
      R"(^([a-zA-Z0-9_\-\.]+)@((\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.)|(([a-zA-Z0-9\-]+\.)+))([a-zA-Z]{1,4}|[0-9]{1,3})(\]?)$)";
  static constexpr const char* MatchPhonePatter = R"(^[0-9\+]{9,15}$)";
  static constexpr const char* MatchPhonePatterChinese = R"(^([+]?\d[86])[0-9\+]{11}$)";

  // False for a missing text, else whether the e-mail pattern matches.
  static bool IsEmail(const char* text);
  static bool IsEmail(const std::string& text);
  // False for a missing or empty text, else whether the pattern matches.
  static bool IsPhone(const char* text);
  static bool IsPhone(const std::string& text);
  static bool IsPhoneChinese(const char* text);
  static bool IsPhoneChinese(const std::string& text);
};

}  // namespace vta
