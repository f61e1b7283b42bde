// Accounts: locale texts, server-answer rules, child selection, location refresh, and the saved ".vta"
// record with its sealed secrets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "framework/Toolkit/PersistentDataHelper.h"
#include "services/ProtectedStorage.h"
#include "appbase/localization/Locale.h"
#include "services/accounts/RegisterInfo.h"
#include "services/accounts/SvUser.h"
#include "services/accounts/User.h"
#include "services/accounts/UserTable.h"
#include "tests/services/accounts/AccountTestSupport.h"

namespace vta::test {
namespace {

// Gives the device a known language and country, because new accounts take their locale from these
// settings. Tests about location change the two settings again midway to act as a device that has
// moved.
class UserTest : public AccountFixture {
 protected:
  void SetUp() override {
    // Called explicitly because this override hides the base version from the framework.
    AccountFixture::SetUp();
    engine::Settings::Set("device.language", "pt");
    engine::Settings::Set("device.country", "BR");
  }
};

// ---- Locale ---------------------------------------------------------------------------------------

TEST(LocaleTest, TextsParseAndPrint) {
  // Text to parse, the two codes expected from it, and the text printed back. Parsing lowers the
  // country and printing raises it, so "pt-br" is held as "br" and printed as "pt-BR".
  struct Case { const char* text; const char* language; const char* country; const char* printed; };
  const std::vector<Case> cases = {
      {"en-US", "en", "us", "en-US"},
      {"pt-br", "pt", "br", "pt-BR"},
      {"He-IL", "He", "il", "He-IL"},  // the language is kept as given
      {"fr", "fr", "", "fr-"},         // no country part
      {"zh-CN-x", "zh", "cn", "zh-CN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Locale l(std::string(c.text));
    EXPECT_EQ(l.LanguageCode(), c.language);
    EXPECT_EQ(l.CountryCode(), c.country);
    // With no country the dash is still printed, so "fr" does not come back as the text it was
    // read from.
    EXPECT_EQ(l.ToString(), c.printed);
  }
  // The two-argument constructor keeps its codes as given while the text form lowers the country,
  // so the pair has to be written in lower case to match.
  EXPECT_EQ(Locale("en", "us"), Locale(std::string("en-US")));
  EXPECT_FALSE(Locale("en", "US").Equals(Locale("en", "us")));  // exact comparison
  // Equal locales must have equal hashes, or lookups in a hashed container would miss.
  EXPECT_EQ(Locale("en", "us").GetHashCode(), Locale(std::string("en-us")).GetHashCode());
}

TEST(LocaleTest, CultureIsTheNamedOneElseTheLanguagesFirstElseInvariant) {
  // Three steps are covered: "pt" with "pt" is a known culture, "pt" with the unknown "xx" falls
  // back to the first one of the language, pt-BR, and an unknown language gives the invariant
  // culture with an empty name. "EN" shows that the lookup ignores letter case.
  struct Case { const char* language; const char* country; const char* culture; };
  const std::vector<Case> cases = {
      {"pt", "pt", "pt-PT"}, {"pt", "xx", "pt-BR"}, {"EN", "zz", "en-US"}, {"tr", "de", "tr-TR"}, {"qq", "qq", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.culture);
    Locale l(c.language, c.country);
    EXPECT_EQ(l.GetCulture().Name, c.culture);
  }
  Locale l("de", "at");
  // This first reading also fills the cache, which makes the check after the change of country
  // meaningful.
  EXPECT_EQ(l.GetCulture().Name, "de-AT");
  l.SetCountryCode("zz");
  EXPECT_EQ(l.GetCulture().Name, "de-DE");  // a changed code is not answered from the old cache
}

// ---- server answers -------------------------------------------------------------------------------

SvChild ChildAnswer(int id, int stars) {
  // Fields not set here keep their defaults, so the surprise and avatar lists are empty and the
  // game data is absent.
  SvChild c;
  c.ChildID = id;
  c.Name = "child" + std::to_string(id);
  c.Stars = stars;
  return c;
}

// The children are listed with the larger id first, so a test can tell the first child by id from
// the first one in the list.
SvUser Answer(int timestamp) {
  SvUser u;
  u.Timestamp = timestamp;
  u.UserID = 900;
  u.LoginInfo = "parent+kids@example.com";
  u.Country = "31";
  u.MaxPlayTime = 45;
  u.Children = {ChildAnswer(12, 5), ChildAnswer(9, 2)};
  return u;
}

// The extra key in the body is skipped without failing the parse, so a server may add fields. The
// value -1 for the play time is read as it is.
TEST_F(UserTest, AnAnswerBodyIsReadByItsKeys) {
  const std::string body =
      R"({"Timestamp":12,"UserID":900,"LoginInfo":"p@x.example","Country":"31","MaxPlayTime":-1,"Extra":true,)"
      R"("Children":[{"ChildID":4,"Name":"Mia","Gender":"f","Birthday":1262304000,"Stars":8,"AvatarID":3,)"
      R"("UnlockedSurprises":[1,2],"UnlockedAvatars":[0,1,3],"GameData":""}]})";
  auto sv = SvUser::FromJson(body);
  ASSERT_TRUE(sv.has_value());
  EXPECT_EQ(sv->Timestamp, 12);
  EXPECT_EQ(sv->LoginInfo, "p@x.example");
  EXPECT_EQ(sv->Country, "31");
  EXPECT_EQ(sv->MaxPlayTime, -1);
  // The size is asserted before the element access below, which would be undefined on an empty
  // list.
  ASSERT_EQ(sv->Children.size(), 1u);
  const SvChild& c = sv->Children[0];
  EXPECT_EQ(c.ChildID, 4);
  EXPECT_EQ(c.Name, "Mia");
  EXPECT_EQ(c.Gender, "f");
  EXPECT_EQ(c.Birthday, 1262304000);
  EXPECT_EQ(c.Stars, 8);
  EXPECT_EQ(c.AvatarID, 3);
  EXPECT_EQ(c.UnlockedSurprises, (std::vector<int>{1, 2}));
  EXPECT_EQ(c.UnlockedAvatars, (std::vector<int>{0, 1, 3}));

  // An empty text, an array instead of an object, JSON cut off in the middle and an HTML error
  // page all give no answer at all, never a half-filled one.
  for (const char* bad : {"", "[1,2]", "{\"Timestamp\":", "<html>502</html>"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(SvUser::FromJson(bad).has_value());
  }
}

TEST_F(UserTest, AnAccountFromAServerAnswer) {
  // No answer means no account; callers get a null pointer back.
  EXPECT_EQ(User::CreateUser(nullptr), nullptr);
  SvUser sv = Answer(7);
  auto user = User::CreateUser(&sv);
  EXPECT_FALSE(user->IsGuest());
  EXPECT_EQ(user->UserID(), 900);
  EXPECT_EQ(user->CountryID(), "31");
  EXPECT_EQ(user->Email(), "parent+kids@example.com");
  EXPECT_EQ(user->MaxPlayTime(), 45);
  // The answer's counter is 7, yet the account starts at 0. If it started at 7, a first sync with
  // the same answer would not count as newer and would be skipped.
  EXPECT_EQ(user->Timestamp(), 0);  // the first sync applies the answer's counter
  EXPECT_EQ(user->LocaleText(), "pt-BR");
  ASSERT_EQ(user->Children().size(), 2u);
  // The children take over the account's id, which is not part of their own entry in the answer.
  EXPECT_EQ(user->GetChild(12)->UserID(), 900);
  // The smaller id wins, although child 12 is first in the list.
  EXPECT_EQ(user->GetFirstChild()->ChildID(), 9);
  EXPECT_EQ(user->ToString(), "[User] pt-BR 900");
  EXPECT_EQ(user->GetFileExtension(), "_900");
  EXPECT_EQ(user->CurrentCountryCode(), "31");
}

// An answer is applied only if its counter is greater than the account's. Equal and older ones
// return false and change nothing, whatever they contain.
TEST_F(UserTest, OnlyANewerAnswerChangesTheAccount) {
  SvUser first = Answer(0);
  auto user = User::CreateUser(&first);
  // Brings the counter from 0 to 5, the level that the cases are measured against.
  ASSERT_TRUE(user->UpdateUser(Answer(5)));
  // Held across the updates to show that a known child is changed in place, so pointers kept
  // elsewhere stay valid and current.
  auto keptChild = user->GetChild(12);

  struct Case { int timestamp; bool applied; };
  // The accepted case has to be last: the two refused ones expect the values of the first answer,
  // which the counter 6 overwrites.
  for (const Case& c : {Case{5, false}, Case{4, false}, Case{6, true}}) {
    SCOPED_TRACE(c.timestamp);
    SvUser sv = Answer(c.timestamp);
    sv.Country = "country" + std::to_string(c.timestamp);
    sv.MaxPlayTime = c.timestamp;
    // The stars differ in each answer, so 106 can only come from the one with counter 6. Child 77
    // is new and child 9 is left out, which covers adding and omission in one answer.
    sv.Children = {ChildAnswer(12, 100 + c.timestamp), ChildAnswer(77, 1)};
    sv.UserID = 901;  // new children take the answer's account id
    const bool applied = user->UpdateUser(sv);
    EXPECT_EQ(applied, c.applied);
    EXPECT_EQ(user->Timestamp(), c.applied ? c.timestamp : 5);
    EXPECT_EQ(user->CountryID(), c.applied ? sv.Country : "31");
    EXPECT_EQ(user->MaxPlayTime(), c.applied ? c.timestamp : 45);
    EXPECT_EQ(keptChild->Stars(), c.applied ? 106 : 5);
    EXPECT_EQ(user->GetChild(77) != nullptr, c.applied);
  }
  EXPECT_EQ(user->GetChild(12), keptChild);  // updated in place, not replaced
  EXPECT_NE(user->GetChild(9), nullptr);     // missing from the answer: kept
  EXPECT_EQ(user->GetChild(77)->UserID(), 901);
}

// Ids are compared as numbers: among 100, 20, 3 and 1000 the first child is 3, where text order
// would give 100.
TEST_F(UserTest, FirstChildIsTheSmallestIdAndSelectingRemembersIt) {
  SvUser sv = Answer(1);
  sv.Children = {ChildAnswer(100, 0), ChildAnswer(20, 0), ChildAnswer(3, 0), ChildAnswer(1000, 0)};
  auto user = User::CreateUser(&sv);
  EXPECT_EQ(user->GetFirstChild()->ChildID(), 3);
  user->SelectChild(user->GetChild(100));
  EXPECT_EQ(user->LastChildID(), 100);
  EXPECT_EQ(Child::Current(), user->GetChild(100));

  SvUser empty = Answer(1);
  empty.Children.clear();
  auto childless = User::CreateUser(&empty);
  EXPECT_EQ(childless->GetFirstChild(), nullptr);
  childless->SelectChild(nullptr);  // no child to select: nothing changes
  // The current child is shared by all accounts, so the account without children leaves the other
  // one's selection in place.
  EXPECT_EQ(Child::Current(), user->GetChild(100));
  EXPECT_EQ(childless->LastChildID(), 0);
}

// ---- guests and location --------------------------------------------------------------------------

TEST_F(UserTest, TheGuestTakesTheDeviceLocation) {
  // A guest has the user id -1 and exactly one child, also with the id -1, which is how the child
  // is looked up below.
  auto guest = User::CreateGuest();
  EXPECT_TRUE(guest->IsGuest());
  EXPECT_EQ(guest->UserID(), -1);
  EXPECT_EQ(guest->LocaleText(), "pt-BR");
  // The country id is the device's country in lower case, while the locale text prints it in upper
  // case.
  EXPECT_EQ(guest->CountryID(), "br");
  ASSERT_EQ(guest->Children().size(), 1u);
  EXPECT_EQ(guest->GetChild(-1)->UserID(), -1);
  EXPECT_EQ(guest->GetFileExtension(), "_Guest");

  // "iw" is the older code for Hebrew, which the locale turns into "he".
  engine::Settings::Set("device.language", "iw");
  engine::Settings::Set("device.country", "IL");
  EXPECT_EQ(guest->CurrentCountryCode(), "il");  // the device's, live
  // Needed for the stored locale and country id, which do not follow the device by themselves. The
  // current country code above had already changed without it.
  guest->RefreshGuestLocation();
  EXPECT_EQ(guest->LocaleText(), "he-IL");
  EXPECT_EQ(guest->CountryID(), "il");

  // For a guest the country id follows the locale's country, whether that is changed alone or with
  // the whole locale.
  guest->SetCountryCode("de");
  EXPECT_EQ(guest->CountryID(), "de");
  guest->SetLocale(Locale("fr", "fr"));
  EXPECT_EQ(guest->CountryID(), "fr");

  auto migrated = User::CreateGuestMigration(40, {1, 2});
  EXPECT_EQ(migrated->GetChild(-1)->Stars(), 40);
  EXPECT_EQ(migrated->GetChild(-1)->AvatarID(), -1);
}

TEST_F(UserTest, RefreshLocationOfAParentReplacesOnlyTheLanguage) {
  SvUser sv = Answer(1);
  auto parent = User::CreateUser(&sv);
  // Sets a country that differs from the device's, so the result can show which half of the locale
  // is replaced.
  parent->SetCountryCode("nl");
  engine::Settings::Set("device.language", "de");
  engine::Settings::Set("device.country", "AT");
  parent->RefreshLocation();
  // The language comes from the device and the country stays: "de-NL", not "de-AT".
  EXPECT_EQ(parent->LocaleText(), "de-NL");
  EXPECT_EQ(parent->CountryID(), "31");  // a parent's country id is the server's

  // An old record without a locale gets one from the device, and the device country when it has none.
  auto old = engine::JsonUtility::FromJson<User>(R"({"_UserID":5,"_IsGuest":false,"_CountryID":""})");
  // A record without the locale key loads with a null locale, so code that runs before
  // RefreshLocation has to allow for that.
  EXPECT_EQ(old.GetLocale(), nullptr);
  old.RefreshLocation();
  EXPECT_EQ(old.LocaleText(), "de-AT");
  EXPECT_EQ(old.CountryID(), "at");
}

TEST_F(UserTest, AnAccountFromTheOldDatabase) {
  EXPECT_EQ(User::CreateUserFromDB(nullptr, {}), nullptr);
  UserTable row;
  row.UserID = 55;
  // A number in the old row, but a text in the account.
  row.countryID = 972;
  row.email = "old@example.com";
  row.Password = "5f933566e6a228758725650790720349";
  row.MaxChildTime = 30;
  ChildTable kid;
  kid.ChildID = 8;
  kid.name = "Ari";
  kid.gender = "m";
  kid.date_of_birth = 1300000000;
  ChildTable other = kid;
  other.ChildID = 9;
  // The callback supplies the old star count for a child id: 14 for child 8 and 0 for child 9.
  auto user = User::CreateUserFromDB(&row, {kid, other}, [](int id) { return id == 8 ? 14 : 0; });
  EXPECT_FALSE(user->IsGuest());
  EXPECT_EQ(user->CountryID(), "972");
  EXPECT_EQ(user->Password(), row.Password);
  EXPECT_EQ(user->MaxPlayTime(), 30);
  auto ari = user->GetChild(8);
  EXPECT_EQ(ari->Name(), "Ari");
  EXPECT_EQ(ari->UserID(), 55);
  EXPECT_EQ(ari->Stars(), 0);
  // The old stars are booked as a change and not as a total, so the sum kept by the server grows
  // by 14 instead of being overwritten.
  EXPECT_EQ(ari->StarsDelta(), 14);  // the old stars go to the server with the next sync
  EXPECT_TRUE(ari->HasChanges());
  // With no old stars the delta is 0 and there is nothing to send.
  EXPECT_FALSE(user->GetChild(9)->HasChanges());
}

// ---- the saved record -----------------------------------------------------------------------------

struct AccountsRecord : PersistentDataHelper<AccountsRecord> {
  // The field name is also the key in the stored JSON, so renaming it would make existing records
  // load without their users.
  UserDictionary _UserList;
  RegisterInfo _RegisterInfo;
  // Lists what is saved and loaded. A member left out here would silently be absent from the file.
  VTA_FIELDS(_UserList, _RegisterInfo)
};

std::string StoredJson(const std::string& path) { return AccountsRecord::ReadFile(path); }

// Fills one account with as many kinds of data as possible, saves it, loads it again and compares
// reading by reading. The second half looks at the stored JSON itself, because a format that
// changed on both sides would still pass the round trip.
TEST_F(UserTest, AUserWithChildrenQrUsesAndDictionariesRoundTripsThroughItsRecord) {
  SvUser sv = Answer(3);
  auto parent = User::CreateUser(&sv);
  parent->SetPassword("0c9669ec677a29edba9daea8a68227df");
  auto kid = parent->GetChild(12);
  // The child starts with 5 stars. Adding 9 and using 2 gives a total of 12 and a delta of 7, the
  // numbers expected after loading.
  kid->AddStars(&store, 9);
  kid->UseStars(&store, 2);
  // Has to come before SetAvatar, which ignores an avatar that is not owned.
  kid->UnlockAvatar(&store, 5);
  kid->SetAvatar(&store, 5);
  auto surprise = std::make_shared<ChildSurpriseData>();
  surprise->Stars = 3;
  surprise->Level = 2;
  surprise->IsVisible = true;
  surprise->UnlockedAnimation = true;
  surprise->JustUnlocked = true;
  kid->SetSurpriseData(&store, 31, surprise);
  kid->SetContentData(&store, ContentType::DrawingsPhoto, "{\"Drawings\":[\"/p/12/a.jpg\"]}", true);
  kid->SetContentData(&store, ContentType::PlayRoom, "room", false);
  // The codes contain "&", "=", "+" and a space, so they show that such texts survive as map keys.
  kid->RegisterQR(&store, "QR&x=1");
  kid->RegisterQR(&store, "+86 1380");
  kid->RegisterDailySurprise(&store, 31);
  // Records child 12 as the last one, which is the value looked for after loading.
  parent->SelectChild(kid);

  {
    auto record = AccountsRecord::Load("UserData");
    record._UserList[parent->UserID()] = parent;
    // The guest is stored under its user id, -1, next to the parent.
    record._UserList[-1] = User::CreateGuest();
    record._RegisterInfo = RegisterInfo("new@example.com", "<RSAKeyValue><D>secret</D></RSAKeyValue>");
    record.Save();
  }
  const std::string path = DataDir() + "/UserData.vta";
  ASSERT_TRUE(engine::Files::Exists(path));

  auto loaded = AccountsRecord::Load("UserData");
  ASSERT_EQ(loaded._UserList.size(), 2u);
  auto back = loaded._UserList[900];
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Password(), "0c9669ec677a29edba9daea8a68227df");
  EXPECT_EQ(back->Email(), parent->Email());
  // Still 0, because creating an account from an answer does not take over the answer's counter of
  // 3.
  EXPECT_EQ(back->Timestamp(), 0);
  EXPECT_EQ(back->LastChildID(), 12);
  EXPECT_EQ(back->LocaleText(), "pt-BR");
  ASSERT_EQ(back->Children().size(), 2u);
  auto kidBack = back->GetChild(12);
  EXPECT_EQ(kidBack->Stars(), 12);
  EXPECT_EQ(kidBack->StarsDelta(), 7);
  EXPECT_TRUE(kidBack->HasChanges());
  EXPECT_EQ(kidBack->AvatarID(), 5);
  EXPECT_EQ(kidBack->GetUnlockedAvatars(), (std::vector<int>{0, 1, 5}));
  EXPECT_EQ(kidBack->UnlockedSurprises(), (std::vector<int>{31}));
  auto surpriseBack = kidBack->GetSurpriseData(31);
  ASSERT_NE(surpriseBack, nullptr);
  EXPECT_EQ(surpriseBack->Stars, 3);
  EXPECT_EQ(surpriseBack->Level, 2);
  EXPECT_TRUE(surpriseBack->IsVisible);
  EXPECT_TRUE(surpriseBack->UnlockedAnimation);
  EXPECT_FALSE(surpriseBack->JustUnlocked);  // never saved
  EXPECT_EQ(kidBack->GetContentData(ContentType::DrawingsPhoto, true), "{\"Drawings\":[\"/p/12/a.jpg\"]}");
  EXPECT_EQ(kidBack->GetContentData(ContentType::PlayRoom, false), "room");
  EXPECT_EQ(kidBack->GameDataTimestamp(), kid->GameDataTimestamp());
  EXPECT_EQ(kidBack->UsedQRCodes().size(), 2u);
  EXPECT_EQ(kidBack->GetQRState("QR&x=1"), QRCodeState::Used);
  EXPECT_EQ(kidBack->UsedQRCodes().at("+86 1380"), kid->UsedQRCodes().at("+86 1380"));
  EXPECT_EQ(kidBack->LastQRDaily(), kid->LastQRDaily());
  EXPECT_EQ(kidBack->LastDailySurpriseID(), 31);
  EXPECT_TRUE(loaded._UserList[-1]->IsGuest());
  EXPECT_EQ(loaded._RegisterInfo.Email, "new@example.com");
  EXPECT_EQ(loaded._RegisterInfo.Rsa, "<RSAKeyValue><D>secret</D></RSAKeyValue>");

  // The stored shape: the locale as its two codes, every map as "keys" and "values".
  const auto json = engine::JsonNode::Parse(StoredJson(path));
  const auto users = json["_UserList"];
  EXPECT_EQ(users["keys"].Size(), 2u);
  // Keys and values are parallel lists, so the account is found by searching the keys for 900 and
  // taking the value at the same index. This does not depend on the order in which the map is
  // written.
  const auto storedKid = [&] {
    for (size_t i = 0; i < users["keys"].Size(); ++i)
      if (users["keys"].At(i).AsInt() == 900) return users["values"].At(i);
    return engine::JsonNode();
  }();
  EXPECT_NE(StoredJson(path).find(R"("_Locale":{"_LanguageCode":"pt","_CountryCode":"br"})"), std::string::npos);
  EXPECT_TRUE(storedKid["_Children"]["keys"].IsArray());
  EXPECT_TRUE(storedKid["_Children"]["values"].At(0)["_UsedQRCodes"]["keys"].IsArray());
}

// Saves both secrets and searches the stored JSON for them as plain text, then checks that each is
// marked as protected. A search alone would also pass if the values had simply been lost.
TEST_F(UserTest, SecretsAreSealedInTheRecordAndPlainOldValuesStillRead) {
  SvUser sv = Answer(3);
  auto parent = User::CreateUser(&sv);
  const std::string hash = "0c9669ec677a29edba9daea8a68227df";
  parent->SetPassword(hash);
  const std::string rsa = "<RSAKeyValue><Modulus>AQAB</Modulus><D>private-part</D></RSAKeyValue>";
  {
    auto record = AccountsRecord::Load("UserData");
    record._UserList[900] = parent;
    record._RegisterInfo = RegisterInfo("new@example.com", rsa);
    record.Save();
  }
  const std::string path = DataDir() + "/UserData.vta";
  const std::string json = StoredJson(path);
  EXPECT_EQ(json.find(hash), std::string::npos);
  EXPECT_EQ(json.find("private-part"), std::string::npos);
  const auto node = engine::JsonNode::Parse(json);
  EXPECT_TRUE(ProtectedStorage::IsProtected(node["_UserList"]["values"].At(0)["_Password"].AsString()));
  EXPECT_TRUE(ProtectedStorage::IsProtected(node["_RegisterInfo"]["Rsa"].AsString()));
  // The e-mail address is not sealed and is stored in readable form.
  EXPECT_EQ(node["_RegisterInfo"]["Email"].AsString(), "new@example.com");

  // A record written before sealing holds plain texts; they are read as they are, and sealed on the next save.
  const std::string old =
      R"({"_UserList":{"keys":[4],"values":[{"_UserID":4,"_Password":"plainhash","_Children":{"keys":[],"values":[]}}]},)"
      R"("_RegisterInfo":{"Email":"a@b.c","Rsa":"<RSAKeyValue/>"}})";
  auto fromOld = engine::JsonUtility::FromJson<AccountsRecord>(old);
  // A text without the protection mark is returned unchanged, so accounts from such records keep
  // their credentials.
  EXPECT_EQ(fromOld._UserList[4]->Password(), "plainhash");
  EXPECT_EQ(fromOld._RegisterInfo.Rsa, "<RSAKeyValue/>");
  const std::string resealed = engine::JsonUtility::ToJson(fromOld);
  // Writing the record back is enough to seal the old values; no separate conversion step is
  // called.
  EXPECT_EQ(resealed.find("plainhash"), std::string::npos);
  EXPECT_EQ(resealed.find("<RSAKeyValue/>"), std::string::npos);

  // An empty secret stays empty rather than sealing nothing.
  auto guestRecord = engine::JsonUtility::ToJson(*User::CreateGuest());
  EXPECT_EQ(engine::JsonNode::Parse(guestRecord)["_Password"].AsString(), "");
}

// Seals a record with one key and reads it with another. The rest of the record must still load,
// with only the two secrets gone.
TEST_F(UserTest, ASealedSecretThatCannotBeOpenedIsAbsent) {
  SvUser sv = Answer(3);
  auto parent = User::CreateUser(&sv);
  parent->SetPassword("hash-one");
  AccountsRecord record;
  record._UserList[900] = parent;
  record._RegisterInfo = RegisterInfo("x@y.z", "<key/>");
  const std::string sealed = engine::JsonUtility::ToJson(record);

  // Another key: the seals no longer open.
  ASSERT_TRUE(engine::Files::Delete(ProtectedStorage::KeyFilePath()));
  ClearLogged();
  auto reread = engine::JsonUtility::FromJson<AccountsRecord>(sealed);
  EXPECT_EQ(reread._UserList[900]->Password(), "");
  // The flag tells a credential that was lost from one that was never set, since both read as an
  // empty text.
  EXPECT_TRUE(reread._UserList[900]->PasswordLost());
  EXPECT_EQ(reread._RegisterInfo.Rsa, "");
  EXPECT_TRUE(reread._RegisterInfo.KeyPairLost());
  // Nothing can open them any more: they are saved as absent.
  const auto after = engine::JsonNode::Parse(engine::JsonUtility::ToJson(reread));
  // The unreadable text is dropped and not carried along, so a later load finds an empty value and
  // no seal to open.
  EXPECT_EQ(after["_UserList"]["values"].At(0)["_Password"].AsString(), "");
  EXPECT_EQ(after["_RegisterInfo"]["Rsa"].AsString(), "");

  // A new credential replaces the unreadable one.
  reread._UserList[900]->SetPassword("hash-two");
  const auto replaced = engine::JsonNode::Parse(engine::JsonUtility::ToJson(reread));
  const std::string stored = replaced["_UserList"]["values"].At(0)["_Password"].AsString();
  // The new credential opens with the key now in use, so losing the old one does not block later
  // saves.
  EXPECT_EQ(ProtectedStorage::Unprotect(stored), std::optional<std::string>("hash-two"));
}

}  // namespace
}  // namespace vta::test
