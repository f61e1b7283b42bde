/*
 * Checks whole texts against the class's mail and phone patterns, each compiled once and shared by
 * later calls.
 */
#include "services/accounts/MailValidator.h"

// GCC 12 reports -Wmaybe-uninitialized falsely inside <regex>'s compiler (std::function in its states).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <regex>

namespace vta {
namespace {

const std::regex& EmailRegex() {
  // A function-local static is built on the first call, so an unused pattern costs nothing, and
  // C++ makes that first construction thread-safe.
  static const std::regex r(MailValidator::MathMatchEmailPattern);
  return r;
}
const std::regex& PhoneRegex() {
  static const std::regex r(MailValidator::MatchPhonePatter);
  return r;
}
const std::regex& PhoneChineseRegex() {
  static const std::regex r(MailValidator::MatchPhonePatterChinese);
  return r;
}

}  // namespace

// The null test comes first because building a std::string from null is undefined; null is simply
// no match.
bool MailValidator::IsEmail(const char* text) { return text != nullptr && IsEmail(std::string(text)); }
// regex_match needs the entire text to fit, so an address inside a longer sentence fails.
bool MailValidator::IsEmail(const std::string& text) { return std::regex_match(text, EmailRegex()); }

bool MailValidator::IsPhone(const char* text) { return text != nullptr && IsPhone(std::string(text)); }
// Empty text is refused before the pattern is consulted, whatever the pattern would accept.
bool MailValidator::IsPhone(const std::string& text) { return !text.empty() && std::regex_match(text, PhoneRegex()); }

bool MailValidator::IsPhoneChinese(const char* text) { return text != nullptr && IsPhoneChinese(std::string(text)); }
bool MailValidator::IsPhoneChinese(const std::string& text) {
  return !text.empty() && std::regex_match(text, PhoneChineseRegex());
}

}  // namespace vta
