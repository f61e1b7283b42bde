/*
 * Checks how text is sealed for storage, opened again, and refused when it cannot be opened.
 * Protect and Unprotect share one key file, which is created on first use, kept in the user's
 * configuration folder and repaired or moved when found in a bad state. Unprotect has three
 * outcomes: the text, the input itself when it was never sealed, or no value when a sealed text is
 * damaged or belongs to another key. The tests change the key file or the sealed text between two
 * calls and look at the result of the second.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/Base64.h"
#include "engine/io/Files.h"
#include "services/ProtectedStorage.h"
#include "tests/support/EngineFixture.h"

namespace vta {
namespace {

// Adds nothing to the engine fixture, whose configuration folder, data folder and captured log the
// tests use.
class ProtectedStorageTest : public test::EngineFixture {};

TEST_F(ProtectedStorageTest, SealedTextOpensAgainAndHidesThePlainText) {
  const std::string secret = "VT_V1 ZmZmZmZmZmZmZmZmZmZmZmZmZmZmZmZmZmZmZmZmZmZmZmZmZmZm==";
  std::string sealed = ProtectedStorage::Protect(secret);
  EXPECT_TRUE(ProtectedStorage::IsProtected(sealed));
  EXPECT_EQ(sealed.find(secret), std::string::npos);
  EXPECT_EQ(sealed.find("VT_V1"), std::string::npos);
  EXPECT_EQ(ProtectedStorage::Unprotect(sealed), secret);
  // A fresh nonce each time: the same text never seals to the same value.
  EXPECT_NE(ProtectedStorage::Protect(secret), sealed);
  // Sealed empty text opens to an empty string, which differs from the missing value that a
  // failure gives.
  EXPECT_EQ(ProtectedStorage::Unprotect(ProtectedStorage::Protect("")), "");
}

TEST_F(ProtectedStorageTest, KeyFileIsReadableByTheUserOnly) {
  ProtectedStorage::Protect("x");
  struct stat st {};
  ASSERT_EQ(::stat(ProtectedStorage::KeyFilePath().c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also carries, leaving the permissions.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 32);
  // Widened permissions are narrowed again on the next use.
  ::chmod(ProtectedStorage::KeyFilePath().c_str(), 0644);
  ProtectedStorage::Protect("y");
  ASSERT_EQ(::stat(ProtectedStorage::KeyFilePath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ProtectedStorageTest, TheKeyLivesApartFromTheDataFolderInAFolderOfTheUsersOwn) {
  // Sealed before the key is moved below, so opening it afterwards proves that the same key was
  // found again and not replaced by a new one.
  const std::string sealed = ProtectedStorage::Protect("secret-value");
  EXPECT_EQ(engine::Files::Directory(ProtectedStorage::KeyFilePath()), ConfigDir());
  struct stat st {};
  ASSERT_EQ(::stat(ConfigDir().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // The data folder holds nothing that opens the value.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(DataDir()))
    EXPECT_EQ(entry.path().filename().string().find("key"), std::string::npos) << entry.path();

  // A key an earlier version kept in the data folder moves out, and its values still open.
  const std::string oldKey = engine::Files::Combine(DataDir(), "ProtectedStorage.key");
  ASSERT_TRUE(engine::Files::Move(ProtectedStorage::KeyFilePath(), oldKey));
  EXPECT_EQ(ProtectedStorage::Unprotect(sealed), "secret-value");
  EXPECT_FALSE(engine::Files::Exists(oldKey));
  ASSERT_EQ(::stat(ProtectedStorage::KeyFilePath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ProtectedStorageTest, PlainValuesOfOlderRecordsPassThrough) {
  for (const char* plain : {"nil", "", "Token abc", "5f4dcc3b5aa765d61d8327deb882cf99"}) {
    EXPECT_FALSE(ProtectedStorage::IsProtected(plain));
    // Without the prefix the input comes back unchanged, not as a missing value, so records
    // written before sealing stay usable.
    EXPECT_EQ(ProtectedStorage::Unprotect(plain), plain);
  }
}

TEST_F(ProtectedStorageTest, DamagedOrForeignSealedValuesGiveNoTextAndNoCrash) {
  std::string sealed = ProtectedStorage::Protect("secret-value");
  std::string flipped = sealed;
  const size_t middle = ProtectedStorage::Prefix.size() + 20;  // inside the cipher text, clear of padding bits
  // Swapping in A or B always changes the character and keeps the text valid Base64, so decoding
  // succeeds and the refusal has to come from the check of the content.
  flipped[middle] = flipped[middle] == 'A' ? 'B' : 'A';
  struct Case {
    const char* name;
    std::string stored;
  } cases[] = {
      {"tampered", flipped},
      {"truncated", sealed.substr(0, 12)},
      {"not base64", std::string(ProtectedStorage::Prefix) + "***"},
      {"prefix only", std::string(ProtectedStorage::Prefix)},
  };
  for (const auto& c : cases) {
    // Emptied for each case, so that an error logged by an earlier case cannot satisfy the count
    // below.
    ClearLogged();
    EXPECT_EQ(ProtectedStorage::Unprotect(c.stored), std::nullopt) << c.name;
    // Reveal turns the missing value into the fallback passed by the caller.
    EXPECT_EQ(ProtectedStorage::Reveal(c.stored, "nil"), "nil") << c.name;
    EXPECT_GE(CountLogged(engine::LogLevel::Error, "Protected storage"), 1) << c.name;
    EXPECT_EQ(CountLogged(engine::LogLevel::Error, "secret-value"), 0) << c.name;
  }
  // Under a new key (the key file was lost) an old value cannot be opened.
  engine::Files::Delete(ProtectedStorage::KeyFilePath());
  // Sealing something creates the new key file, so the old value then meets a sound key that is
  // not its own.
  ProtectedStorage::Protect("new key");
  EXPECT_EQ(ProtectedStorage::Unprotect(sealed), std::nullopt);
}

TEST_F(ProtectedStorageTest, DamagedKeyFileIsKeptAsideAndReplaced) {
  // Five bytes instead of the 32 a key has.
  engine::Files::WriteText(ProtectedStorage::KeyFilePath(), "short");
  std::string sealed = ProtectedStorage::Protect("v");
  EXPECT_EQ(ProtectedStorage::Unprotect(sealed), "v");
  EXPECT_TRUE(engine::Files::Exists(ProtectedStorage::KeyFilePath() + ".damaged"));
}

}  // namespace
}  // namespace vta
