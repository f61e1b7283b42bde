/*
 * Compile-time strings that tie the parental code to the localized texts. A misspelled constant
 * name fails to compile, whereas a changed string still compiles and merely asks for another text
 * at run time. The parent gate and the older number check take their texts from here.
 */
#pragma once
// The localization keys of the parental area (the gate and the dashboard screens); each constant's value is
// the key it names.

namespace vta {

// Serves as a named scope and needs no instance. The static constexpr members are implicitly
// inline, so they need no definition in a source file.
struct ParentalConstants {
  static constexpr const char* Title = "PARENTAL_CONTROL";
  // The key says REGISTATION, unlike the one below. The text is looked up by this exact string, so
  // the spelling must match the localization data.
  static constexpr const char* RegistrationComplete = "PARENTAL_CONTROL_REGISTATION_COMPLETE";
  static constexpr const char* Registration = "PARENTAL_CONTROL_REGISTRATION";
  static constexpr const char* Access = "PARENTAL_CONTROL_ACCESS";
  static constexpr const char* AccessTitle = "PARENTAL_CONTROL_ACCESS_TITLE";
  static constexpr const char* AccessPassword = "PARENTAL_CONTROL_ACCESS_PASSWORD";
  static constexpr const char* AccessLogin = "PARENTAL_CONTROL_ACCESS_LOGIN";
  static constexpr const char* AccessEmail = "PARENTAL_CONTROL_ACCESS_EMAIL";
  // This key starts with REGISTRATION_COMPLETED, not with the PARENTAL_CONTROL prefix of its
  // neighbours, so a search by that prefix does not find it.
  static constexpr const char* ForgotPassword = "REGISTRATION_COMPLETED_FORGOT_PASSWORD";
  static constexpr const char* RegisterInfo = "PARENTAL_CONTROL_REGISTER_INFO";
  static constexpr const char* RegisterAgree = "PARENTAL_CONTROL_REGISTER_AGREE";
  static constexpr const char* RegisterAgree2 = "PARENTAL_CONTROL_REGISTER_AGREE2";
  static constexpr const char* RegisterAgree3 = "PARENTAL_CONTROL_REGISTER_AGREE3";
  static constexpr const char* RegisterAgree4 = "PARENTAL_CONTROL_REGISTER_AGREE4";
  // The constant says Store, the key STOREDEMAIL; search for the string when looking for the text.
  static constexpr const char* StoreEmail = "PARENTAL_CONTROL_STOREDEMAIL";
  static constexpr const char* RegisterConfirmTitle = "PARENTAL_CONTROL_REGISTER_CONFIRM_TITLE";
  // From here to ConfirmTryAgain the constants leave out the REGISTER that their keys contain.
  static constexpr const char* ConfirmInfo = "PARENTAL_CONTROL_REGISTER_CONFIRM_INFO";
  static constexpr const char* ConfirmQuestion = "PARENTAL_CONTROL_REGISTER_CONFIRM_QUESTION";
  static constexpr const char* ConfirmTryAgain = "PARENTAL_CONTROL_REGISTER_CONFIRM_TRY_AGAIN";
  static constexpr const char* CHTryCode = "PARENTAL_CONTROL_CH_TRYCODE";
  static constexpr const char* CHEnterCode = "PARENTAL_CONTROL_CH_ENTERCODE";
  static constexpr const char* CHCode = "PARENTAL_CONTROL_CH_CODE";
  static constexpr const char* CHConfirmCode = "PARENTAL_CONTROL_CH_CONFIRMCODE";
  static constexpr const char* CHWrongNumber = "PARENTAL_CONTROL_CH_WRONGNUMBER";
  static constexpr const char* CHWrongCode = "PARENTAL_CONTROL_CH_WRONGCODE";
  static constexpr const char* DataControl = "PARENTAL_CONTROL_DATA_CONTROL";
  static constexpr const char* ScreenTime = "PARENTAL_CONTROL_SCREEN_TIME";
  static constexpr const char* Profiles = "PARENTAL_CONTROL_PROFILES";
  static constexpr const char* Communications = "PARENTAL_CONTROL_COMMUNICATIONS";
  static constexpr const char* RegistrationEmail = "PARENTAL_CONTROL_REGISTRATION_EMAIL";
  static constexpr const char* RegistrationPhone = "PARENTAL_CONTROL_REGISTRATION_PHONE";
  static constexpr const char* RegisterConfirmButton = "PARENTAL_CONTROL_REGISTER_CONFIRM_BUTTON";
  static constexpr const char* EarnStars = "PARENTAL_CONTROL_EARN_STARS";
  static constexpr const char* InfoText = "PARENTAL_CONTROL_INFO_TEXT";
  static constexpr const char* InfoText2 = "PARENTAL_CONTROL_INFO_TEXT2";
  static constexpr const char* InfoText3 = "PARENTAL_CONTROL_INFO_TEXT3";
  // The key has INFO before CONTACT, which the constant's name does not show.
  static constexpr const char* Contact = "PARENTAL_CONTROL_INFO_CONTACT";
  // This key and the next belong to the REGISTRATION group, outside the PARENTAL_CONTROL prefix.
  static constexpr const char* EmailFormallyInvalid = "REGISTRATION_USER_INFO_EMAIL_FORMALLY_INVALID";
  static constexpr const char* RegistrationDuplicateAddress = "REGISTRATION_DUPLICATE_ADDRESS_DIALOG_MESSAGE";
  static constexpr const char* ParentalDashboardBanned = "PARENTAL_CONTROL_BANNED";
  // The ten number keys fill the table in ParentGate::NumberString, where each stands at the index
  // of its digit. The older check rejects 0 before it gets there, so it never asks for this one.
  static constexpr const char* ParentalGateNumberZero = "PARENTAL_GATE_NUMBER_ZERO";
  static constexpr const char* ParentalGateNumberOne = "PARENTAL_GATE_NUMBER_ONE";
  static constexpr const char* ParentalGateNumberTwo = "PARENTAL_GATE_NUMBER_TWO";
  static constexpr const char* ParentalGateNumberThree = "PARENTAL_GATE_NUMBER_THREE";
  static constexpr const char* ParentalGateNumberFour = "PARENTAL_GATE_NUMBER_FOUR";
  static constexpr const char* ParentalGateNumberFive = "PARENTAL_GATE_NUMBER_FIVE";
  static constexpr const char* ParentalGateNumberSix = "PARENTAL_GATE_NUMBER_SIX";
  static constexpr const char* ParentalGateNumberSeven = "PARENTAL_GATE_NUMBER_SEVEN";
  static constexpr const char* ParentalGateNumberEight = "PARENTAL_GATE_NUMBER_EIGHT";
  static constexpr const char* ParentalGateNumberNine = "PARENTAL_GATE_NUMBER_NINE";
  // Used in two ways: ParentGate shows it as the subtitle and passes no values, while
  // ParentalControl passes the three number words along with it. A change to the text affects
  // both.
  static constexpr const char* ParentalGateText = "PARENTAL_GATE_TEXT";
  // Set once as the gate's title, in ParentGate::Start.
  static constexpr const char* ParentalGateHeader = "PARENTAL_GATE_HEADER";
};

}  // namespace vta
