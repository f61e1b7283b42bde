/*
 * Runs the registration form as a chain of coroutines, with the country code read in Start()
 * choosing between e-mail and SMS. StartRegister() checks the typed text locally, then starts the
 * routine for that path. Each routine puts up the lock screen, yields on a service request, takes
 * the lock down and only then looks at the answer. On success the panels are switched and
 * VTBeginRegistration is dispatched with the address or number and its key. The SMS path also
 * keeps the received code and number, which VerifyCode() needs later.
 */
#include "services/dashboard/RegisterRenderer.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <nlohmann/json.hpp>

#include "appbase/AppConfig.h"
#include "appbase/DeviceUtils.h"
#include "appbase/dialogs/MessageBox.h"
#include "appbase/dialogs/ScreenlockHelper.h"
#include "appbase/localization/TextElementExt.h"
#include "appbase/localization/VTLanguageManager.h"
#include "engine/util/TextCase.h"
#include "engine/device/system/Application.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "framework/App/VTDispatcher.h"
#include "framework/Toolkit/extensions/BehaviourExt.h"
#include "services/RsaEncoder.h"
#include "services/ServiceManager.h"
#include "services/SvRequests.h"
#include "services/accounts/MailValidator.h"
#include "services/accounts/RegisterInfo.h"
#include "services/accounts/User.h"
#include "services/accounts/VTBeginRegistration.h"
#include "services/dashboard/DashboardPages.h"
#include "services/dashboard/VTWebView.h"
#include "services/parental/ParentalConstants.h"

namespace vta::Dashboard {

namespace {

constexpr const char* kNetworkError = "ERROR_MESSAGE_NETWORK_NOT_AVAILABLE";

// Without a language manager the key itself is returned, so the label shows the key instead of
// staying blank.
std::string Text(const std::string& key) {
  if (VTLanguageManager* languages = VTLanguageManager::Instance()) return languages->GetTextValue(key);
  return key;
}

// Empty when there is no current account or the account has no locale; the terms and privacy
// addresses are then asked for with an empty language code.
std::string AccountLanguage() {
  auto user = User::Current();
  return user && user->GetLocale() ? user->GetLocale()->LanguageCode() : std::string();
}

std::string AccountCountry() {
  auto user = User::Current();
  return user && user->GetLocale() ? user->GetLocale()->CountryCode() : std::string();
}

std::string AccountLocaleText() {
  auto user = User::Current();
  return user ? user->LocaleText() : std::string();
}


// Accepts an unassigned reference, so the step changes below need no check of their own for each
// panel.
void SetActive(const engine::Ref<engine::SceneObject>& object, bool on) {
  if (object) object->SetActive(on);
}

}  // namespace

// The addresses sit inside link tags of the label's rich text, so the result has to be set as
// literal text and not looked up as a localization key.
std::string RegisterRenderer::TermsSentence(const std::string& languageCode) {
  return Text(ParentalConstants::RegisterAgree) + " <u><link='" + AppConfig::GetTermsOfUseURL(languageCode) + "'>" +
         Text(ParentalConstants::RegisterAgree2) + "</link></u> " + Text(ParentalConstants::RegisterAgree3) +
         " <color=#30AFF2><u><link='" + AppConfig::GetPrivacyPolicyURL(languageCode) + "'> " +
         Text(ParentalConstants::RegisterAgree4) + "</link></u></color>";
}

std::optional<std::string> RegisterRenderer::ParseSmsCode(const std::string& body) {
  // The last argument turns exceptions off: a malformed body yields a discarded value, which the
  // next line turns into nullopt.
  nlohmann::json root = nlohmann::json::parse(body, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return std::nullopt;
  auto result = root.find("result");
  if (result == root.end() || !result->is_object()) return std::nullopt;
  auto code = result->find("code");
  if (code == result->end() || code->is_null()) return std::nullopt;
  // dump() writes a JSON string with its quotes and a number without them, so both forms end up as
  // bare text. The string "12 34" becomes 1234, and so does the number 1234. An empty string gives
  // empty text rather than nullopt, which SmsRequest() handles on its own.
  std::string text = code->dump();
  std::replace(text.begin(), text.end(), '"', ' ');
  text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); }), text.end());
  return text;
}

void RegisterRenderer::Start() {
  // Holds the country code, not a language. It must be set before the address prompt is chosen
  // below, because IsChinaPath() reads it.
  m_Language = AppContext().CountryCode;
  SetActive(Step1Panel, true);
  SetActive(Step2Panel, false);

  TextElementExt::SetLocalizedText(m_Title.Get(), ParentalConstants::RegisterInfo);
  LocalizeTabs();
  // Set as a literal because TermsSentence() has already put the translated parts together; the
  // info text below is handled the same way.
  TextElementExt::SetLocalizedTextLiteral(m_Terms.Get(), TermsSentence(AccountLanguage()));
  TextElementExt::SetLocalizedText(m_StoredEmail.Get(), ParentalConstants::StoreEmail);
  TextElementExt::SetLocalizedText(m_ConfirmTitle.Get(), ParentalConstants::RegisterConfirmTitle);
  TextElementExt::SetLocalizedText(m_ConfirmInfo.Get(), ParentalConstants::ConfirmInfo);
  TextElementExt::SetLocalizedText(m_ConfirmQuestion.Get(), ParentalConstants::ConfirmQuestion);
  TextElementExt::SetLocalizedText(m_ConfirmTryAgain.Get(), ParentalConstants::ConfirmTryAgain);
  TextElementExt::SetLocalizedText(m_TryCode.Get(), ParentalConstants::CHTryCode);
  TextElementExt::SetLocalizedText(m_EnterCode.Get(), ParentalConstants::CHEnterCode);
  TextElementExt::SetLocalizedText(m_Code.Get(), ParentalConstants::CHCode);
  // This is the base text of the label; SmsRequest() later appends the phone number to it.
  TextElementExt::SetLocalizedText(Step3NumberPanel.Get(), ParentalConstants::CHConfirmCode);
  for (auto* text : {m_DataControl.Get(), m_InfoDataControl.Get()})
    TextElementExt::SetLocalizedText(text, ParentalConstants::DataControl);
  for (auto* text : {m_ScreenTime.Get(), m_InfoScreenTime.Get()})
    TextElementExt::SetLocalizedText(text, ParentalConstants::ScreenTime);
  for (auto* text : {m_Profiles.Get(), m_InfoProfiles.Get()})
    TextElementExt::SetLocalizedText(text, ParentalConstants::Profiles);
  for (auto* text : {m_Communications.Get(), m_InfoCommunications.Get()})
    TextElementExt::SetLocalizedText(text, ParentalConstants::Communications);
  // Asks for a phone number or an e-mail address, by the same test StartRegister() uses to
  // validate the field, so prompt and check agree.
  TextElementExt::SetLocalizedText(m_AddressPrompt.Get(), IsChinaPath() ? ParentalConstants::RegistrationPhone
                                                                        : ParentalConstants::RegistrationEmail);
  TextElementExt::SetLocalizedText(m_CreateAccount.Get(), ParentalConstants::RegisterConfirmButton);
  TextElementExt::SetLocalizedText(m_EarnStars.Get(), ParentalConstants::EarnStars, true);
  TextElementExt::SetLocalizedTextLiteral(m_InfoText.Get(),
                                          Text(ParentalConstants::InfoText) + "\n\n" + Text(ParentalConstants::InfoText2));
  TextElementExt::SetLocalizedText(m_Contact.Get(), ParentalConstants::Contact);
  TextElementExt::SetLocalizedText(m_ClosingLine.Get(), ParentalConstants::InfoText3);
}

void RegisterRenderer::Toggle(bool on) {
  SetShown(RootPanel, on);
  SetActive(StarInfo, on);
  SetActive(Step3Panel, false);
  // Reported only when the panel is shown; hiding it sends nothing.
  if (on) TrackScreen("Register");
}

// Compares in lower case, so "CN" and "cn" both choose the SMS path. The unsigned char parameter
// matters because std::tolower is undefined for negative values.
bool RegisterRenderer::IsChinaPath() const {
  std::string code = m_Language;
  std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
  return code == "cn";
}

void RegisterRenderer::ShowMessage(const std::string& key) {
  if (MessageBox* box = MessageBox::Instance()) box->ShowMessage(key, {}, {}, 1.3f);
}

void RegisterRenderer::ShowLock() {
  if (ScreenlockHelper* lock = ScreenlockHelper::Instance()) lock->Show();
}

void RegisterRenderer::HideLock() {
  if (ScreenlockHelper* lock = ScreenlockHelper::Instance()) lock->Hide();
}

// A missing field counts as empty text. Text that fails the local check brings up a message and no
// request is sent; the validator and the message both depend on the path.
void RegisterRenderer::StartRegister() {
  const std::string text = EmailField ? EmailField->GetText() : std::string();
  if (!IsChinaPath()) {
    if (MailValidator::IsEmail(text))
      StartCoroutine(EmailCheck(text));
    else
      ShowMessage(ParentalConstants::EmailFormallyInvalid);
  } else {
    if (MailValidator::IsPhoneChinese(text))
      StartCoroutine(SmsRequest(text));
    else
      ShowMessage(ParentalConstants::CHWrongNumber);
  }
}

// The address is taken by value because the coroutine continues after StartRegister() has returned
// and its local string is gone.
engine::Routine RegisterRenderer::EmailCheck(std::string address) {
  ShowLock();
  ServiceManager* client = ServiceManager::Instance();
  if (!client) {
    // Every exit after ShowLock() has to pass a HideLock(), or the lock would stay up; this early
    // return needs its own.
    HideLock();
    co_return;
  }
  auto request = std::make_shared<SvEmailValidation>(address);
  auto task = BehaviourExt::StartTaskWithResult<ServiceRequestPtr>(this, client->GetService(request));
  co_yield task->Handle;
  HideLock();
  // An empty result ends the routine without a message, and so does response code 477 below. The
  // form stays on step 1.
  if (!task->returnVal) co_return;
  const int code = request->ResponseCode();
  if (code == 477) co_return;
  // A 200 whose body contains "false" in any letter case means the address is free. "False"
  // therefore leads to step 2, while "true" or any other body is reported as a duplicate address.
  if (code == 200 && engine::TextCase::ContainsIgnoreCase(request->Body(), "false")) {
    if (EmailLabel) EmailLabel->text = address;
    SetActive(Step1Panel, false);
    SetActive(Step2Panel, true);
    // Starts a separate routine that puts up the lock again; this one has already taken its own
    // down.
    RequestConfirmation();
  } else if (code == 200) {
    ShowMessage(ParentalConstants::RegistrationDuplicateAddress);
  } else {
    ShowMessage(kNetworkError);
  }
}

void RegisterRenderer::RequestConfirmation() { StartCoroutine(ConfirmationRequest()); }

// Serves both the first request and the try-again button. It reads the e-mail field when it runs,
// so it uses the text the field holds at that moment.
engine::Routine RegisterRenderer::ConfirmationRequest() {
  ShowLock();
  // One key text serves both sides: the registration info keeps it whole, while the request
  // carries the public key derived from it. Calling GetRsa() a second time for either side could
  // break the pair.
  const std::string xml = RsaEncoder::GetRsa();
  auto info = std::make_shared<RegisterInfo>(EmailField ? EmailField->GetText() : std::string(), xml);
  ServiceManager* client = ServiceManager::Instance();
  if (!client) {
    HideLock();
    co_return;
  }
  auto request = std::make_shared<SvEmailConfirmationRequest>(info->Email, AccountCountry(), AccountLocaleText(),
                                                              DeviceUtils::GetUDID(),
                                                              RsaEncoder::ConvertToPublicKey(xml));
  auto task = BehaviourExt::StartTaskWithResult<ServiceRequestPtr>(this, client->GetService(request));
  co_yield task->Handle;
  HideLock();
  // The registration becomes pending only after a 200, so a failed request dispatches nothing. A
  // result with another code shows the network message, and an empty result ends silently.
  if (task->returnVal && request->ResponseCode() == 200)
    VTDispatcher::Instance().Dispatch(std::make_shared<VTBeginRegistration>(info));
  else if (task->returnVal)
    ShowMessage(kNetworkError);
}

// Takes the number by value for the same reason as EmailCheck(). The key is created before the
// request, and the same text goes into the RegisterInfo at the end.
engine::Routine RegisterRenderer::SmsRequest(std::string number) {
  ShowLock();
  const std::string xml = RsaEncoder::GetRsa();
  ServiceManager* client = ServiceManager::Instance();
  if (!client) {
    HideLock();
    co_return;
  }
  auto request = std::make_shared<SvSMSValidation>(AccountLocaleText(), number, DeviceUtils::GetUDID(),
                                                   RsaEncoder::ConvertToPublicKey(xml));
  auto task = BehaviourExt::StartTaskWithResult<ServiceRequestPtr>(this, client->GetService(request));
  co_yield task->Handle;
  HideLock();
  if (!task->returnVal) co_return;
  // Unlike in EmailCheck(), no response code is passed over in silence here: everything but 200
  // shows the network message.
  if (request->ResponseCode() != 200) {
    ShowMessage(kNetworkError);
    co_return;
  }
  // A body without a code is a server fault, not a code that a typed text could match.
  std::optional<std::string> smsCode = ParseSmsCode(request->Body());
  if (!smsCode) {
    ShowMessage(kNetworkError);
    co_return;
  }
  m_SmsCode = *smsCode;
  // A code made only of blanks has become empty by now. The routine stops with step 1 still
  // showing, and no registration is dispatched.
  if (m_SmsCode.empty()) co_return;
  // Kept apart from the input field, so the registration page gets the number the code was sent to
  // even if the field's text changes.
  m_SmsNumber = number;
  SetActive(Step1Panel, false);
  SetActive(UperTab, false);
  SetActive(TitleTab, false);
  SetActive(Step3Panel, true);
  // Appends to the label text, so Start() must have localized the label first.
  if (Step3NumberPanel) Step3NumberPanel->text += " " + number;
  VTDispatcher::Instance().Dispatch(std::make_shared<VTBeginRegistration>(std::make_shared<RegisterInfo>(number, xml)));
}

void RegisterRenderer::VerifyCode() {
  const std::string typed = m_VerifyCode ? m_VerifyCode->GetText() : std::string();
  // Before an SMS answer arrives m_SmsCode is empty and would equal an empty field; the first
  // condition rules that match out. The comparison is exact, and the typed text is not trimmed.
  if (!m_SmsCode.empty() && typed == m_SmsCode) {
    if (m_WebView) m_WebView->OpenWebView(SmsRegistrationPage(m_SmsNumber));
  } else {
    ShowMessage(ParentalConstants::CHWrongCode);
  }
}

// Ties the create-account button to the terms box: it can be pressed only while the box's last
// reported value is true.
void RegisterRenderer::OnTermsChange(bool value) {
  if (RegisterButton) RegisterButton->SetInteractable(value);
}

void RegisterRenderer::OpenTerms() { engine::Application::OpenURL(AppConfig::GetTermsOfUseURL(AccountLanguage())); }

void RegisterRenderer::OpenPrivacyPolicyURL() {
  engine::Application::OpenURL(AppConfig::GetPrivacyPolicyURL(AccountLanguage()));
}

}  // namespace vta::Dashboard
