#pragma once
// The dashboard's register panel: a new parent account by e-mail address (step 1 -> step 2, check your
// inbox) or, where the app context's country code is "cn", by mobile number and SMS code (step 1 -> step 3
// -> the SMS registration page). The registration is recorded as pending with VTBeginRegistration; the
// user store finishes it when the parent comes back.

#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "services/dashboard/DashboardPanel.h"

namespace engine {
class Button;
class InputField;
class Text;
}  // namespace engine

namespace vta::Dashboard {

class RegisterRenderer : public DashboardPanel {
 public:
  engine::Ref<engine::InputField> EmailField;
  engine::Ref<engine::InputField> m_VerifyCode;
  engine::Ref<engine::Button> RegisterButton;
  engine::Ref<engine::SceneObject> RootPanel;
  engine::Ref<engine::SceneObject> StarInfo;
  engine::Ref<engine::SceneObject> Step1Panel;
  engine::Ref<engine::SceneObject> Step2Panel;
  engine::Ref<engine::SceneObject> Step3Panel;
  engine::Ref<engine::SceneObject> TitleTab;
  engine::Ref<engine::SceneObject> UperTab;
  engine::Ref<engine::Text> EmailLabel;
  engine::Ref<engine::Text> Step3NumberPanel;

  // Label texts.
  engine::Ref<engine::Text> m_Title;
  engine::Ref<engine::Text> m_Terms;
  engine::Ref<engine::Text> m_StoredEmail;
  engine::Ref<engine::Text> m_ConfirmTitle;
  engine::Ref<engine::Text> m_ConfirmInfo;
  engine::Ref<engine::Text> m_ConfirmQuestion;
  engine::Ref<engine::Text> m_ConfirmTryAgain;
  engine::Ref<engine::Text> m_TryCode;
  engine::Ref<engine::Text> m_EnterCode;
  engine::Ref<engine::Text> m_Code;
  // The feature list beside the form and in the info column.
  engine::Ref<engine::Text> m_DataControl, m_ScreenTime, m_Profiles, m_Communications;
  engine::Ref<engine::Text> m_InfoDataControl, m_InfoScreenTime, m_InfoProfiles, m_InfoCommunications;
  engine::Ref<engine::Text> m_AddressPrompt;
  engine::Ref<engine::Text> m_CreateAccount;
  engine::Ref<engine::Text> m_EarnStars;
  engine::Ref<engine::Text> m_InfoText;
  engine::Ref<engine::Text> m_Contact;
  engine::Ref<engine::Text> m_ClosingLine;

  // The app context's country code, read when the panel starts.
  const std::string& CountryCode() const { return m_Language; }
  const std::string& SmsCode() const { return m_SmsCode; }

  void Start() override;
  void Toggle(bool on);

  // Bound to the create-account button.
  void StartRegister();
  // Bound to the try-again button of step 2.
  void RequestConfirmation();
  // Bound to the confirm button of step 3.
  void VerifyCode();
  // Bound to the terms box.
  void OnTermsChange(bool value);
  void OpenTerms();
  void OpenPrivacyPolicyURL();

  // The terms sentence with its two links, for the account's language code.
  static std::string TermsSentence(const std::string& languageCode);
  // The SMS answer's "result" -> "code" with quotes as blanks and white space removed; nullopt when the
  // body is not JSON or has no code.
  static std::optional<std::string> ParseSmsCode(const std::string& body);

 private:
  bool IsChinaPath() const;
  engine::Routine EmailCheck(std::string address);
  engine::Routine ConfirmationRequest();
  engine::Routine SmsRequest(std::string number);
  static void ShowMessage(const std::string& key);
  static void ShowLock();
  static void HideLock();

  std::string m_SmsCode;
  std::string m_Language;
  // The number the SMS code was sent to.
  std::string m_SmsNumber;
};

}  // namespace vta::Dashboard
