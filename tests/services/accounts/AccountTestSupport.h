#pragma once
// Shared pieces of the account tests: the stand-in of the user store (the only kind of caller a child
// accepts), a wall clock set to a chosen local date, and a fixed time zone.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/core/Time.h"
#include "services/accounts/Child.h"
#include "tests/support/EngineFixture.h"

namespace vta {

class UserStoreTestDouble : public ChildEditor {};

}  // namespace vta

namespace vta::test {

class AccountFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    const char* tz = std::getenv("TZ");
    m_oldTz = tz ? std::optional<std::string>(tz) : std::nullopt;
    SetTimeZone("UTC0");
  }
  void TearDown() override {
    if (m_oldTz) setenv("TZ", m_oldTz->c_str(), 1); else unsetenv("TZ");
    tzset();
    EngineFixture::TearDown();
  }

  static void SetTimeZone(const char* posixTz) {
    setenv("TZ", posixTz, 1);
    tzset();
  }
  // Sets the wall clock to a UTC date and time.
  static void SetUtc(int year, int month, int day, int hour = 0, int minute = 0) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    engine::Clock::SetFixed(static_cast<int64_t>(timegm(&tm)) * 1000);
  }
  static int UnixOf(int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    return static_cast<int>(timegm(&tm));
  }

  UserStoreTestDouble store;

 private:
  std::optional<std::string> m_oldTz;
};

}  // namespace vta::test
