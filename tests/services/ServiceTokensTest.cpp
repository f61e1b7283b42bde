/*
 * Exercises how the service layer keeps, signs and exchanges credentials, from the token record on
 * disk down to the hash and key primitives. In the record tests a token set on
 * ServicePersistentData is sealed, encoded and written, then loaded again from the same file, with
 * the key file of ProtectedStorage deciding whether old values can be opened. The send tests
 * install a scripted WebTransport before starting SendRequest as a coroutine, then tick frames and
 * read the response code. The remaining tests call the hashing, JSON, status-line and RSA helpers
 * directly, without the engine fixture.
 */
#include <gtest/gtest.h>

#include "engine/io/Base64.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "framework/Toolkit/PersistentDataHelper.h"
#include "services/ProtectedStorage.h"
#include "services/RsaEncoder.h"
#include "services/ServiceHash.h"
#include "services/ServiceManager.h"
#include "tests/support/server/AppServerDouble.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/server/RsaSeal.h"
#include "tests/support/server/TestTransports.h"

namespace vta {
namespace {

class ServiceTokensTest : public test::EngineFixture {
 protected:
  std::string RecordPath() { return engine::Application::PersistentDataPath() + "/ServiceData.vta"; }
};

TEST_F(ServiceTokensTest, FreshTableHoldsNilAndTheInitialIpToken) {
  // Set before Load, because the initial IP token is taken from this setting; the other kinds
  // start as nil.
  engine::Settings::Set(ServicePersistentData::InitialIpTokenSetting, "Token abcdefghij0123456789ABCDEFGHIJ0123456789");
  auto data = ServicePersistentData::Load(ServiceManager::FileName);
  for (TokenType k : {TokenType::NONE, TokenType::DEVICE, TokenType::SESSION, TokenType::USER, TokenType::PUSH})
    EXPECT_EQ(data.GetToken(k), "nil");
  EXPECT_EQ(data.GetToken(TokenType::IP), "Token abcdefghij0123456789ABCDEFGHIJ0123456789");
  EXPECT_FALSE(engine::Files::Exists(RecordPath()));
}

TEST_F(ServiceTokensTest, RecordRoundTripsAndHoldsNoTokenInTheClear) {
  const std::string device = "VT_V1 " + ServiceManager::ComputeHmac("iid=abc", "secret");
  {
    // The block ends this object's life, so the values read further down come from a fresh load
    // and not from this table.
    auto data = ServicePersistentData::Load(ServiceManager::FileName);
    data.SetToken(TokenType::DEVICE, device);
    data.SetToken(TokenType::USER, "user-token-123");
  }
  ASSERT_TRUE(engine::Files::Exists(RecordPath()));
  // ReadFile undoes the encoding of the record and returns its JSON, so the searches below test
  // the sealing of the single values; the raw text is searched separately further down.
  const std::string json = ServicePersistentData::ReadFile(RecordPath());
  EXPECT_NE(json.find("\"_Tokens\""), std::string::npos);
  EXPECT_NE(json.find("\"keys\""), std::string::npos);
  EXPECT_EQ(json.find("user-token-123"), std::string::npos);
  EXPECT_EQ(json.find("VT_V1"), std::string::npos);
  EXPECT_EQ(json.find("\"nil\""), std::string::npos);  // sealed text may hold those letters by chance
  auto raw = engine::Files::ReadText(RecordPath());
  EXPECT_EQ(raw->find("user-token-123"), std::string::npos);

  auto again = ServicePersistentData::Load(ServiceManager::FileName);
  EXPECT_EQ(again.GetToken(TokenType::DEVICE), device);
  EXPECT_EQ(again.GetToken(TokenType::USER), "user-token-123");
  EXPECT_EQ(again.GetToken(TokenType::SESSION), "nil");
}

TEST_F(ServiceTokensTest, PlainTokensOfAnOlderRecordAreReadAndSealedOnTheNextSave) {
  // Keys and values pair up by position: key 1 takes "VT_V1 old" and is read as DEVICE, key 3
  // takes "u-1" as USER and key 4 takes "Token ip" as IP. Renumbering TokenType would therefore
  // hand stored tokens to the wrong kind.
  const std::string plain =
      "{\"_Tokens\":{\"keys\":[0,1,2,3,4,5],\"values\":[\"nil\",\"VT_V1 old\",\"nil\",\"u-1\",\"Token ip\",\"nil\"]}}";
  auto bytes = persistent::EncodeRecord(plain);
  engine::Files::WriteBytes(RecordPath(), bytes);
  auto data = ServicePersistentData::Load(ServiceManager::FileName);
  EXPECT_EQ(data.GetToken(TokenType::DEVICE), "VT_V1 old");
  EXPECT_EQ(data.GetToken(TokenType::USER), "u-1");
  EXPECT_EQ(data.GetToken(TokenType::IP), "Token ip");
  // Setting PUSH rewrites the whole table, which is why the untouched USER token is sealed too.
  // The object is still alive when the file is read next, so the save cannot be left to a
  // destructor.
  data.SetToken(TokenType::PUSH, "p");
  const std::string json = ServicePersistentData::ReadFile(RecordPath());
  EXPECT_EQ(json.find("u-1"), std::string::npos);
  EXPECT_EQ(ServicePersistentData::Load(ServiceManager::FileName).GetToken(TokenType::USER), "u-1");
}

TEST_F(ServiceTokensTest, SealedTokenThatCannotBeOpenedIsAbsent) {
  {
    auto data = ServicePersistentData::Load(ServiceManager::FileName);
    data.SetToken(TokenType::USER, "user-token");
  }
  // The key is lost: a new one is made, the old values stay sealed under the old one.
  engine::Files::Delete(ProtectedStorage::KeyFilePath());
  ProtectedStorage::Protect("new key");
  auto data = ServicePersistentData::Load(ServiceManager::FileName);
  EXPECT_EQ(data.GetToken(TokenType::USER), "nil");
  // An IP token that cannot be opened falls back to the initial one instead of nil.
  EXPECT_EQ(data.GetToken(TokenType::IP), ServicePersistentData::InitialIpToken());
  EXPECT_GE(CountLogged(engine::LogLevel::Error, "Protected storage"), 1);
  // Saved as absent: the next read opens every value under the new key, without errors.
  data.SetToken(TokenType::DEVICE, "d");
  // Drops the errors the first load logged, since the count at the end must cover the second load
  // alone.
  ClearLogged();
  auto reread = ServicePersistentData::Load(ServiceManager::FileName);
  EXPECT_EQ(reread.GetToken(TokenType::USER), "nil");
  EXPECT_EQ(reread.GetToken(TokenType::DEVICE), "d");
  EXPECT_EQ(CountLogged(engine::LogLevel::Error), 0);
}

TEST(ServiceHash, HmacAndMd5InTheServersForm) {
  // HMAC-SHA1("key", "The quick brown fox jumps over the lazy dog") = de7c9b85b8b78aa6bc8a7a36f70a90701c9db4d9.
  const std::string hmac = ServiceHash::ComputeHmac("The quick brown fox jumps over the lazy dog", "key");
  EXPECT_EQ(hmac, engine::Base64::Encode(std::string("de7c9b85b8b78aa6bc8a7a36f70a90701c9db4d9")));
  // The Base64 is taken over the 40 hex digits, not the 20 raw digest bytes: 40 is 13 groups of
  // three and one digit over, so 14 groups of four give 56 characters and the last ends in "==".
  EXPECT_EQ(hmac.size(), 56u);
  EXPECT_EQ(hmac.substr(54), "==");
  EXPECT_EQ("VT_V1 " + ServiceHash::ComputeHmac("iid=1;sid=2", "s"), test::AppServerDouble::Sign("iid=1;sid=2", "s"));
  EXPECT_EQ(ServiceHash::ToMD5Hash("password"), "5f933566e6a228758725650790720349");
  EXPECT_EQ(ServiceHash::ToMD5Hash(""), "d41d8cd98f00b204e9800998ecf8427e");
  // Each character outside ASCII counts as one "?", also one beyond U+FFFF.
  EXPECT_EQ(ServiceHash::ToAscii("caf\xc3\xa9 \xf0\x9f\x98\x80!\xff"), "caf? ?!?");
  // A password with an emoji hashes as the server computes it: MD5("secret?").
  EXPECT_EQ(ServiceManager::ToMD5Hash("secret\xf0\x9f\x98\x80"), "7878898268821f719eb5bd9fb4e46b98");
  EXPECT_EQ(ServiceHash::ToMD5Hash("caf\xc3\xa9"), ServiceHash::ToMD5Hash("caf?"));
}

TEST(ServiceKeys, AnswersAreReadFromTheResultWrapper) {
  auto key = InstallationKey::CreateFromJSON("  {\"result\":{\"installation_id\":\"i-1\",\"secret_key\":\"s-1\"}}\n");
  ASSERT_TRUE(key);
  EXPECT_EQ(key->installation_id, "i-1");
  EXPECT_EQ(key->secret_key, "s-1");
  auto session = SessionKey::CreateFromJSON("{\"result\":{\"session_id\":\"x\",\"request_app_rate\":\"false\"}}");
  ASSERT_TRUE(session);
  EXPECT_EQ(session->session_id, "x");
  for (const char* bad : {"", "}", "not json", "{\"result\":[1,2]}", "<html>"})
    EXPECT_FALSE(InstallationKey::CreateFromJSON(bad)) << bad;
}

TEST(ServiceResponseCode, StatusLineGivesTheCode) {
  struct Case {
    ServiceHeaders headers;
    // The second word of the status line as a number, or -1 when the header is missing or that
    // word is absent or not numeric. The header name is found in upper or lower case, and
    // "HTTP/1.1 452 " with an empty reason still gives 452.
    int code;
  } cases[] = {
      {{{"STATUS", "HTTP/1.1 204 No Content"}}, 204},
      {{{"status", "HTTP/1.1 452 "}}, 452},
      {{{"Content-Type", "text/plain"}}, -1},
      {{{"STATUS", "HTTP/1.1"}}, -1},
      {{{"STATUS", "HTTP/1.1 OK"}}, -1},
      {{}, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(ServiceManager::GetResponseCode(c.headers), c.code);
}

// The exchange outcomes HTTP cannot produce, through the transport seam.
class ServiceSendTest : public test::EngineFixture {};

TEST_F(ServiceSendTest, ErrorTextsAndMissingStatusLinesMapToTheirCodes) {
  struct Case {
    const char* name;
    engine::WebResponseData response;
    // With an error text but no headers, a leading number in the text is the code ("404 Not Found"
    // gives 404), and a text starting with a word gives -3. Once headers are present the status
    // line decides: 503 from "HTTP/1.1 503 Busy", -1 when there is none.
    int code;
  } cases[] = {
      {"no status line", {"", "", 0, {{"Content-Type", "text/plain"}}, {'x'}}, -1},
      {"error text starting with a status", {"404 Not Found", "", 0, {}, {}}, 404},
      {"error text starting with a word", {"Couldn't connect to server", "", 0, {}, {}}, -3},
      {"error with headers and a status line", {"Transfer closed", "HTTP/1.1 503 Busy", 503, {{"A", "b"}}, {}}, 503},
      {"error with headers but no status line", {"Transfer closed", "", 0, {{"A", "b"}}, {}}, -1},
  };
  struct Host : engine::Component {};
  auto* host = engine::SceneObject::Create("Host")->AddComponent<Host>();
  // SendRequest is a member routine; run it on a bare client component.
  auto* client = engine::SceneObject::Create("Client")->AddComponent<ServiceManager>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto scripted = std::make_shared<test::ScriptedTransport>();
    scripted->Push(c.response);
    engine::WebTransport::SetCurrent(scripted);
    class Plain : public BaseServiceRequest {
     public:
      Plain() : BaseServiceRequest(APIEndpoint::About, vta::TokenType::NONE, vta::HttpMethod::GET, "http://x.invalid/") {}
    };
    ServiceRequestPtr r = std::make_shared<Plain>();
    engine::TaskHandle h = host->StartCoroutine(client->SendRequest(r));
    TickFrames(3);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(r->ResponseCode(), c.code);
  }
}

TEST(RsaEncoder, KeyPairInXmlFormDecryptsWhatItsPublicHalfSealed) {
  const std::string xml = RsaEncoder::GetRsa();
  // The brackets are part of the search, so that "<DP>" cannot pass for "<D>" or "<P>".
  for (const char* tag : {"Modulus", "Exponent", "P", "Q", "DP", "DQ", "InverseQ", "D"})
    EXPECT_NE(xml.find(std::string("<") + tag + ">"), std::string::npos) << tag;
  EXPECT_EQ(RsaEncoder::GetRsa(), xml);  // one shared pair
  const std::string pub = RsaEncoder::ConvertToPublicKey(xml);
  const size_t comma = pub.find(',');
  ASSERT_NE(comma, std::string::npos);
  EXPECT_EQ(pub.substr(comma + 1), "AQAB");
  auto modulus = engine::Base64::Decode(pub.substr(0, comma));
  ASSERT_TRUE(modulus);
  EXPECT_EQ(modulus->size(), 64u);  // 512 bits

  // Seal as the server does, from "Modulus,Exponent" alone.
  const std::string secret = "5f933566e6a228758725650790720349";
  std::vector<uint8_t> sealed = test::SealWithPublicKey(pub, secret);
  ASSERT_FALSE(sealed.empty());

  auto opened = RsaEncoder::Decrypt(sealed, xml);
  ASSERT_TRUE(opened);
  EXPECT_EQ(std::string(opened->begin(), opened->end()), secret);
  // Damaged input: no result, no crash.
  sealed[10] ^= 0x5a;
  auto damaged = RsaEncoder::Decrypt(sealed, xml);
  // Both outcomes pass, no result or bytes that differ from the secret; the test does not rely on
  // decryption noticing the damage.
  if (damaged) {
    EXPECT_NE(std::string(damaged->begin(), damaged->end()), secret);
  }
  EXPECT_FALSE(RsaEncoder::Decrypt(sealed, "<RSAKeyValue></RSAKeyValue>"));
}

TEST(RsaEncoder, PublicFormTakesTheFirstElementsAndLeavesMissingOnesEmpty) {
  EXPECT_EQ(RsaEncoder::ConvertToPublicKey("<RSAKeyValue><Modulus>AAEC</Modulus></RSAKeyValue>"), "AAEC,");
  // Element order in the XML does not matter and the second Modulus is ignored, so x is taken and
  // not y.
  EXPECT_EQ(RsaEncoder::ConvertToPublicKey("<a><Exponent>AQAB</Exponent><Modulus>x</Modulus><Modulus>y</Modulus></a>"),
            "x,AQAB");
  // The comma stays even when neither element is found, so a check for an empty string would not
  // notice unusable input.
  EXPECT_EQ(RsaEncoder::ConvertToPublicKey("not xml"), ",");
}

}  // namespace
}  // namespace vta
