#pragma once
// SurpriseLand's constants.

namespace vta {

struct SLConstants {
  static constexpr const char* WelcomeHome = "SUP_WELCOME_HOME";
  static constexpr const char* OnBoarding1 = "SUP_ONBOARDING_1";
  static constexpr const char* OnBoarding4 = "SUP_ONBOARDING_4";
  static constexpr const char* OnBoarding10 = "SUP_ONBOARDING_10";
  static constexpr const char* OnBoarding11 = "SUP_ONBOARDING_11";
  // Below this frame rate the island world sheds detail.
  static constexpr int MinFPS = 15;
};

}  // namespace vta
