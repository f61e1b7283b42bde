/*
 * Numbers the server operations; the value is the key under which a request class finds its URL
 * template through BaseServiceRequest::LinkFor.
 */
#pragma once
// The app server's REST operations. Their URL templates live in ServiceManager::LinkList().

namespace vta {

// An enumerator without an entry in the link map makes LinkFor return an empty string, not an
// error, so a new operation needs its URL template added too.
enum class APIEndpoint : int {
  DeviceRegister = 0,
  SessionStart = 1,
  CountryList = 2,
  Register = 3,
  SMSValidation = 4,
  EmailValidation = 5,
  Terms = 6,
  Login = 7,
  Logout = 8,
  About = 9,
  PasswordRecovery = 10,
  UnlockedSurprises = 11,
  QRUnlockSurprise = 12,
  StarUnlockSurprise = 13,
  GetSurprise = 14,
  UserInfo = 15,
  AvatarList = 16,
  Catalog = 17,
  UserAvatar = 18,
  GET_CHILD_SETTINGS = 19,
  SET_CHILD_SETTINGS = 20,
  USER_NOTIFICATION_SETTINGS = 21,
  CREATE_AVATAR = 22,
  UPDATE_AVATAR = 23,
  DELETE_AVATAR = 24,
  UPDATE_SETTINGS = 25,
  UPDATE_NOTIFICATIONS = 26,
  REGISTER_PUSH = 27,
  GET_SURPRISERYCATALOG = 28,
  GET_PLANETCATALOG = 29,
  GET_IP_ADDRESS = 30,
  CHECK_DP_FOOTPRINT = 31,
  GET_CONTENT_MANAGER = 32,
  GET_SURPRISE_CATALOG = 33,
  GetPassword = 34,
  GET_EMAIL_CONFIRMATION = 35,
  GetIntroVideo = 36,
  RegisterGuestMigration = 37,
  CheckAvailability = 38,
};

}  // namespace vta
