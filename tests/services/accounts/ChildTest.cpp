// A child's update rules, the store-only guard on its mutators, and its derived readings (age, QR state).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/io/Base64.h"
#include "engine/io/Json.h"
#include "services/accounts/Child.h"
#include "services/accounts/LocalClock.h"
#include "services/accounts/SvUser.h"
#include "tests/services/accounts/AccountTestSupport.h"

namespace vta::test {
namespace {

// Turns the saved state of a child into one text, so a single comparison covers all stored fields.
// What the JSON leaves out, such as JustUnlocked in the surprise data, is not covered by it.
std::string Snapshot(const Child& child) { return engine::JsonUtility::ToJson(child); }

// Something that is not the user store but is a polymorphic object, like a renderer would be.
struct SomeRenderer {
  // The virtual destructor makes the type polymorphic, so the guard can ask a pointer for its
  // dynamic type and still find no user store behind it.
  virtual ~SomeRenderer() = default;
};

class ChildTest : public AccountFixture {};

// ---- the guard ------------------------------------------------------------------------------------

struct GuardCase {
  // Must spell the mutator's name exactly, because the expected exception text is built from it.
  const char* name;
  std::function<void(Child&, ChildCaller)> call;
};

// Each mutator runs on a child of its own, first for three outsiders and last for the store. The
// closing call with the same arguments shows that the refusals came from the caller and not from
// the values passed.
TEST_F(ChildTest, EveryMutatorRefusesACallerThatIsNotTheUserStoreAndChangesNothing) {
  auto surprise = std::make_shared<ChildSurpriseData>();
  const std::vector<GuardCase> cases = {
      {"AddStars", [](Child& c, ChildCaller k) { c.AddStars(k, 5); }},
      {"UseStars", [](Child& c, ChildCaller k) { c.UseStars(k, 5); }},
      {"ClearDelta", [](Child& c, ChildCaller k) { c.ClearDelta(k); }},
      {"SetAvatar", [](Child& c, ChildCaller k) { c.SetAvatar(k, 1); }},
      {"UnlockAvatar", [](Child& c, ChildCaller k) { c.UnlockAvatar(k, 4); }},
      {"UnlockSurprise", [](Child& c, ChildCaller k) { c.UnlockSurprise(k, 9); }},
      {"SetSurpriseData", [&](Child& c, ChildCaller k) { c.SetSurpriseData(k, 9, surprise); }},
      {"SetContentData", [](Child& c, ChildCaller k) { c.SetContentData(k, ContentType::PlayRoom, "x", true); }},
      {"RegisterDailySurprise", [](Child& c, ChildCaller k) { c.RegisterDailySurprise(k, 3); }},
      {"RegisterQR", [](Child& c, ChildCaller k) { c.RegisterQR(k, "code"); }},
      {"Debug_ClearSurprises", [](Child& c, ChildCaller k) { c.Debug_ClearSurprises(k); }},
  };
  SomeRenderer renderer;
  int plainValue = 0;
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    Child child;
    // Starts from 7 stars and a delta of 7 rather than an empty child. On an empty child,
    // ClearDelta or Debug_ClearSurprises could slip past the guard and leave the snapshot
    // unchanged.
    child.AddStars(&store, 7);
    const std::string before = Snapshot(child);
    const std::string expected = std::string("[Child - ") + tc.name + "] Do not use this, use flux action instead";

    // The three outsiders are different ways to fail: no object at all, a polymorphic object of
    // another type, and a plain int that has no dynamic type to look at.
    for (ChildCaller outsider : {ChildCaller(nullptr), ChildCaller(&renderer), ChildCaller(&plainValue)}) {
      try {
        tc.call(child, outsider);
        // Reached only when the call returned normally. An exception of another type is not caught
        // here and fails the test by itself.
        ADD_FAILURE() << "no exception";
      } catch (const ChildAccessError& e) {
        EXPECT_EQ(e.what(), expected);
      }
      // Stands outside the try block, so the state is compared after each outsider whether or not
      // the call threw. This catches a mutator that changes the child first and checks the caller
      // afterwards.
      EXPECT_EQ(Snapshot(child), before);
    }
    EXPECT_NO_THROW(tc.call(child, &store));
  }
}

TEST_F(ChildTest, TheStoreIsRecognisedThroughAnyBaseItIsSeenAs) {
  // The renderer base comes first and the store second, so a pointer to the renderer part says
  // nothing of the store in its static type. Only a cast across the complete object can find it.
  struct StoreLike : SomeRenderer, UserStoreTestDouble {};
  StoreLike s;
  const SomeRenderer* asRenderer = &s;
  Child child;
  child.AddStars(asRenderer, 2);  // found by its dynamic type
  EXPECT_EQ(child.Stars(), 2);
}

// ---- stars ----------------------------------------------------------------------------------------

struct StarStep {
  char op;  // '+' add, '-' use, 'c' clear delta
  // Not used by 'c', which takes no amount.
  int amount;
  int stars, delta;
  bool changed;
};

// Runs all steps on one child. Using 9 stars when 6 are owned and the delta is 0 gives a total of
// max(0, 6 - 9) = 0 but a delta of -9. Adding 3 then gives 3 and -6, so total and delta drift
// apart on purpose.
TEST_F(ChildTest, StarRulesKeepTheTotalAtZeroOrMoreButTheDeltaWhole) {
  const std::vector<StarStep> steps = {
      {'+', 10, 10, 10, true},
      {'-', 4, 6, 6, true},
      {'c', 0, 6, 0, false},
      {'-', 9, 0, -9, true},  // more than owned: total stops at 0, the delta counts the whole amount
      {'+', 3, 3, -6, true},
      {'c', 0, 3, 0, false},
  };
  Child child;
  for (const auto& s : steps) {
    // Names the failing step by operation and amount, for example "-9" for the use of 9 stars.
    SCOPED_TRACE(std::string(1, s.op) + std::to_string(s.amount));
    if (s.op == '+') child.AddStars(&store, s.amount);
    if (s.op == '-') child.UseStars(&store, s.amount);
    if (s.op == 'c') child.ClearDelta(&store);
    EXPECT_EQ(child.Stars(), s.stars);
    EXPECT_EQ(child.StarsDelta(), s.delta);
    EXPECT_EQ(child.HasChanges(), s.changed);
  }
}

// ---- avatars, surprises, content data ----------------------------------------------------------------

TEST_F(ChildTest, AnAvatarIsSelectedOnlyOnceOwned) {
  Child child;
  // The extra parentheses are needed because the preprocessor would split the macro's arguments at
  // the comma inside the braces. A new child owns avatars 0 and 1.
  EXPECT_EQ(child.GetUnlockedAvatars(), (std::vector<int>{0, 1}));
  // Avatar 4 is not owned yet, so the request is dropped without an exception, and the child is
  // not marked changed either.
  child.SetAvatar(&store, 4);
  EXPECT_EQ(child.AvatarID(), 0);
  EXPECT_FALSE(child.HasChanges());

  child.UnlockAvatar(&store, 4);
  // The repeated unlock must not add a second 4 to the list.
  child.UnlockAvatar(&store, 4);
  EXPECT_EQ(child.GetUnlockedAvatars(), (std::vector<int>{0, 1, 4}));
  EXPECT_TRUE(child.HasChanges());
  child.SetAvatar(&store, 4);
  EXPECT_EQ(child.AvatarID(), 4);
}

TEST_F(ChildTest, SurpriseDataOwnsTheSurpriseAndStampsTheGameData) {
  Child child;
  // A null record is ignored completely: surprise 12 is not unlocked and no game-data time is set.
  child.SetSurpriseData(&store, 12, nullptr);
  EXPECT_FALSE(child.SurpriseUnlocked(12));
  EXPECT_EQ(child.GameDataTimestamp(), 0);

  auto data = std::make_shared<ChildSurpriseData>();
  data->Level = 1;
  data->JustUnlocked = true;
  child.SetSurpriseData(&store, 12, data);
  // Storing the same id twice keeps one entry in the unlocked list, where a plain append would
  // give {12, 12}.
  child.SetSurpriseData(&store, 12, data);
  EXPECT_EQ(child.UnlockedSurprises(), (std::vector<int>{12}));
  EXPECT_EQ(child.GetSurpriseData(12), data);  // the same record, so its unsaved flag is seen by readers
  // The clock constant is in milliseconds while the stamp is in whole seconds, hence the division.
  EXPECT_EQ(child.GameDataTimestamp(), kWallClockStartMs / 1000);
  EXPECT_TRUE(child.HasChanges());
  // Asking for a surprise without data gives a null pointer and zero stars, not an exception, so
  // readers have to test the pointer.
  EXPECT_EQ(child.GetSurpriseData(13), nullptr);
  EXPECT_EQ(child.GetSurpriseStars(13), 0);

  child.UnlockSurprise(&store, 12);
  // The list keeps the order of unlocking, so 5 comes after 12 and the result is not sorted.
  child.UnlockSurprise(&store, 5);
  EXPECT_EQ(child.UnlockedSurprises(), (std::vector<int>{12, 5}));
  // The flag was set to true above, so finding no such key shows that it is left out of the JSON
  // altogether, not merely written as false.
  EXPECT_EQ(engine::JsonUtility::ToJson(child).find("JustUnlocked"), std::string::npos);
}

TEST_F(ChildTest, ContentDataIgnoresALetterCaseOnlyChangeAndFallsBackToTheLocalEntry) {
  Child child;
  // An absent value is no change, so no time is stamped.
  child.SetContentData(&store, ContentType::DrawingsFree, std::nullopt, true);
  EXPECT_EQ(child.GameDataTimestamp(), 0);

  child.SetContentData(&store, ContentType::DrawingsFree, "{\"Drawings\":[\"A.jpg\"]}", true);
  const int64_t first = child.GameDataTimestamp();
  EXPECT_EQ(first, kWallClockStartMs / 1000);

  ClearLogged();
  // Resets the change mark left by the first write. Without this, HasChanges below would be true
  // even if the second write were ignored.
  child.ClearDelta(&store);
  // Moves the clock so that a wrongly accepted second write would get a later stamp. At the same
  // second both stamps would be equal and prove nothing.
  TickSeconds(2);
  child.SetContentData(&store, ContentType::DrawingsFree, "{\"drawings\":[\"a.JPG\"]}", true);
  EXPECT_EQ(child.GameDataTimestamp(), first);
  EXPECT_FALSE(child.HasChanges());
  // The first spelling stays stored, because the differently cased text was never taken over.
  EXPECT_EQ(child.GetContentData(ContentType::DrawingsFree, true), "{\"Drawings\":[\"A.jpg\"]}");

  // The last argument picks the side: true writes the remote entry, false the local one. Reading
  // with true falls back to the local entry, but reading with false does not look at the remote
  // one.
  child.SetContentData(&store, ContentType::Planet, "local", false);
  EXPECT_GT(child.GameDataTimestamp(), first);
  EXPECT_EQ(child.GetContentData(ContentType::Planet, true), "local");   // no remote entry
  EXPECT_EQ(child.GetContentData(ContentType::Planet, false), "local");
  EXPECT_EQ(child.GetContentData(ContentType::DrawingsFree, false), "");  // remote only
  EXPECT_EQ(child.GetContentData(ContentType::Gnombles, true), "");
}

TEST_F(ChildTest, DebugClearEmptiesStarsSurprisesAndGameData) {
  Child child;
  child.AddStars(&store, 9);
  // Avatar 3 is unlocked here so that the last check can show the owned list going back to its
  // starting pair.
  child.UnlockAvatar(&store, 3);
  child.SetSurpriseData(&store, 4, std::make_shared<ChildSurpriseData>());
  child.Debug_ClearSurprises(&store);
  EXPECT_EQ(child.Stars(), 0);
  EXPECT_EQ(child.StarsDelta(), 0);
  EXPECT_TRUE(child.UnlockedSurprises().empty());
  EXPECT_EQ(child.GetSurpriseData(4), nullptr);
  EXPECT_EQ(child.GetUnlockedAvatars(), (std::vector<int>{0, 1}));
}

// ---- becoming current -------------------------------------------------------------------------------

TEST_F(ChildTest, BecomingCurrentRepairsAnAvatarOutOfRange) {
  // The accepted range is 0 to 5, tested at both ends and one step outside each. A replaced id
  // marks the child changed, while an id in range leaves the mark alone.
  struct Case { int avatar; int expected; bool changed; };
  for (const Case& c : {Case{-1, 0, true}, Case{6, 0, true}, Case{0, 0, false}, Case{5, 5, false}}) {
    SCOPED_TRACE(c.avatar);
    auto child = std::make_shared<Child>();
    // The id is written through JSON because SetAvatar would drop an avatar the child does not
    // own. Avatar 5 survives although a new child owns just 0 and 1, so the repair looks at the
    // range and not at ownership.
    engine::JsonUtility::FromJsonOverwrite("{\"_AvatarID\":" + std::to_string(c.avatar) + "}", *child);
    Child::SetCurrentChild(child);
    EXPECT_EQ(Child::Current(), child);
    EXPECT_EQ(child->AvatarID(), c.expected);
    EXPECT_EQ(child->HasChanges(), c.changed);
  }
}

TEST_F(ChildTest, AGuestMadeForTheMigrationHasNoAvatarUntilItBecomesCurrent) {
  auto child = Child::CreateGuestForMigration(12, {3, 9});
  // The value -1 is outside the range of avatars, which is why SetCurrentChild below turns it into
  // 0 and marks the child changed.
  EXPECT_EQ(child->AvatarID(), -1);
  EXPECT_EQ(child->ChildID(), -1);
  EXPECT_EQ(child->Stars(), 12);
  EXPECT_EQ(child->UnlockedSurprises(), (std::vector<int>{3, 9}));
  EXPECT_FALSE(child->HasChanges());
  Child::SetCurrentChild(child);
  EXPECT_EQ(child->AvatarID(), 0);
  EXPECT_TRUE(child->HasChanges());
}

// ---- server answers ---------------------------------------------------------------------------------

SvChild Answer() {
  // The lists and the game data stay empty, so each case below adds only the part it is about.
  SvChild sv;
  sv.ChildID = 41;
  sv.Name = "Noa";
  sv.Gender = "f";
  sv.Birthday = 1262304000;
  sv.Stars = 25;
  sv.AvatarID = 2;
  return sv;
}

// Each case prepares a child, shapes a copy of the basic answer, applies it with Update and checks
// the outcome. Identity fields are checked for all cases, since they are taken from the answer
// whatever else it holds.
TEST_F(ChildTest, ServerAnswerRules) {
  // Filled before the table, because one case encodes this record into the answer through a
  // reference captured here.
  ChildPersistedData remote;
  remote.UnlockedAvatars = {0, 1, 2};
  remote.ChildRemoteContentData[ContentType::Surpriseland] = "{\"island\":3}";

  struct Case {
    const char* name;
    std::function<void(SvChild&)> shape;
    std::function<void(Child&)> prepare;
    std::function<void(const Child&)> check;
  };
  // In the case of unreadable game data the map has one key but no value. Such a record is
  // rejected as a whole, so the child's own entry "p" survives.
  const std::vector<Case> cases = {
      {"empty lists keep the child's surprises and avatars",
       [](SvChild&) {},
       [&](Child& c) { c.UnlockSurprise(&store, 8); c.UnlockAvatar(&store, 5); },
       [](const Child& c) {
         EXPECT_EQ(c.UnlockedSurprises(), (std::vector<int>{8}));
         EXPECT_TRUE(c.AvatarUnlocked(5));
       }},
      {"listed surprises and avatars replace the child's",
       [](SvChild& s) { s.UnlockedSurprises = {1, 2}; s.UnlockedAvatars = {0, 3}; },
       [&](Child& c) { c.UnlockSurprise(&store, 8); },
       [](const Child& c) {
         EXPECT_EQ(c.UnlockedSurprises(), (std::vector<int>{1, 2}));
         // The list is replaced, not merged, so it is exactly {0, 3} even though avatar 1 belongs
         // to a new child.
         EXPECT_EQ(c.PersistedData().UnlockedAvatars, (std::vector<int>{0, 3}));
       }},
      {"an avatar id of 7 selects Pilot", [](SvChild& s) { s.AvatarID = 7; }, [](Child&) {},
       [](const Child& c) { EXPECT_EQ(c.AvatarID(), 1); }},
      {"a pending delta keeps the child marked changed", [](SvChild&) {},
       [&](Child& c) { c.AddStars(&store, 4); },
       [](const Child& c) {
         EXPECT_TRUE(c.HasChanges());
         EXPECT_EQ(c.StarsDelta(), 4);
         // The 4 pending stars are not added on top: the total is 25 and not 29, and the 4 stay in
         // the delta for a later sync.
         EXPECT_EQ(c.Stars(), 25);  // the server's total is taken over
       }},
      {"no delta clears the change mark and the game-data time", [](SvChild&) {},
       [&](Child& c) { c.SetContentData(&store, ContentType::Planet, "p", false); c.ClearDelta(&store); c.UnlockAvatar(&store, 3); },
       [](const Child& c) {
         // The avatar unlocked after ClearDelta had set the mark, so it is Update that clears it
         // here. The delta of 0 decides this.
         EXPECT_FALSE(c.HasChanges());
         EXPECT_EQ(c.GameDataTimestamp(), 0);
         EXPECT_EQ(c.GetContentData(ContentType::Planet, false), "p");  // no game data in the answer
       }},
      {"game data in the answer replaces the child's",
       [&](SvChild& s) { s.GameData = remote.ToGameData(); },
       [&](Child& c) { c.SetContentData(&store, ContentType::Planet, "p", false); },
       [](const Child& c) {
         // The whole record is swapped, so the local Planet entry disappears even though the
         // answer's record never mentions it.
         EXPECT_EQ(c.GetContentData(ContentType::Planet, false), "");
         EXPECT_EQ(c.GetContentData(ContentType::Surpriseland, true), "{\"island\":3}");
         EXPECT_TRUE(c.AvatarUnlocked(2));
       }},
      {"unreadable game data keeps the child's",
       [](SvChild& s) { s.GameData = engine::Base64::Encode(std::string("{\"ChildSurprisesData\":{\"keys\":[1],\"values\":[]}}")); },
       [&](Child& c) { c.SetContentData(&store, ContentType::Planet, "p", false); },
       [](const Child& c) { EXPECT_EQ(c.GetContentData(ContentType::Planet, false), "p"); }},
      {"surprises without data get visible entries",
       [](SvChild& s) { s.UnlockedSurprises = {3, 4, 5}; },
       [&](Child& c) {
         auto d = std::make_shared<ChildSurpriseData>();
         // IsVisible is left at false, which lets the check tell this existing entry from one that
         // Update creates.
         d->Level = 2;
         c.SetSurpriseData(&store, 4, d);
       },
       [](const Child& c) {
         EXPECT_EQ(c.GetSurpriseData(4)->Level, 2);
         EXPECT_FALSE(c.GetSurpriseData(4)->IsVisible);
         // ASSERT leaves the lambda on a null pointer, so the lines below never dereference one.
         ASSERT_NE(c.GetSurpriseData(3), nullptr);
         EXPECT_TRUE(c.GetSurpriseData(3)->IsVisible);
         EXPECT_EQ(c.GetSurpriseData(3)->Level, 0);
         ASSERT_NE(c.GetSurpriseData(5), nullptr);
       }},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    Child child;
    // The child must be prepared before Update, since the cases are about how an answer meets
    // existing state.
    tc.prepare(child);
    SvChild sv = Answer();
    tc.shape(sv);
    child.Update(sv);
    EXPECT_EQ(child.ChildID(), 41);
    EXPECT_EQ(child.Name(), "Noa");
    EXPECT_EQ(child.Birthday(), 1262304000);
    tc.check(child);
  }
}

TEST_F(ChildTest, GameDataTextIsBase64OfTheRecordJson) {
  Child child;
  child.SetContentData(&store, ContentType::PlayRoom, "room", true);
  auto json = engine::Base64::DecodeToString(child.GetGameData());
  ASSERT_TRUE(json.has_value());
  auto node = engine::JsonNode::Parse(*json);
  // A map is stored as two parallel lists, so the value for keys[i] is at values[i]. PlayRoom is
  // written as its number, 0.
  EXPECT_EQ(node["ChildRemoteContentData"]["keys"].At(0).AsInt(), 0);
  EXPECT_EQ(node["ChildRemoteContentData"]["values"].At(0).AsString(), "room");
  EXPECT_EQ(node["UnlockedAvatars"].Dump(), "[0,1]");
  EXPECT_FALSE(ChildPersistedData::FromGameData("not base64!").has_value());
}

// ---- age and QR history -----------------------------------------------------------------------------

TEST_F(ChildTest, AgeCountsWholeYearsByLocalDate) {
  // Birth date, then the local date of the reading, then the expected age. For a birthday on 15
  // June 2018 read on 14 June 2026, the years give 8, and one is taken off because the day has not
  // come yet.
  struct Case { int by, bm, bd; int ty, tm, td; int age; };
  const std::vector<Case> cases = {
      {2016, 2, 29, 2023, 2, 28, 6},  // leap-day birthday not reached on 28 February
      {2016, 2, 29, 2023, 3, 1, 7},
      {2016, 2, 29, 2024, 2, 29, 8},
      {2018, 6, 15, 2026, 6, 15, 8},  // on the birthday
      {2018, 6, 15, 2026, 6, 14, 7},
      {2018, 12, 31, 2019, 1, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.by << "-" << c.bm << "-" << c.bd << " on " << c.ty << "-" << c.tm << "-" << c.td);
    SvChild sv;
    sv.Birthday = UnixOf(c.by, c.bm, c.bd);
    Child child(sv, 1);
    // The clock is set after the child is built, so the age has to be worked out when it is asked
    // for and not when the child is created.
    SetUtc(c.ty, c.tm, c.td, 12);
    EXPECT_EQ(child.Age(), c.age);
  }
  SvChild unknown;
  // A birthday of -1 means unknown and gives the age -1.
  unknown.Birthday = -1;
  EXPECT_EQ(Child(unknown, 1).Age(), -1);
}

TEST_F(ChildTest, AgeUsesTheLocalDateOfToday) {
  SvChild sv;
  sv.Birthday = UnixOf(2020, 3, 10);
  Child child(sv, 1);
  SetUtc(2026, 3, 9, 22);  // 9 March in UTC, already 10 March three hours east
  EXPECT_EQ(child.Age(), 5);
  // In this notation a minus sign means east of UTC, so the zone is three hours ahead. 22:00
  // becomes 01:00 on the birthday, and the age goes from 5 to 6 without the clock moving.
  SetTimeZone("XYZ-3");
  EXPECT_EQ(child.Age(), 6);
}

TEST_F(ChildTest, AScannedCodeIsUsedForTwentyFourHours) {
  Child child;
  SetUtc(2026, 5, 1, 8);
  child.RegisterQR(&store, "https://q/x?a=1&b=2");
  EXPECT_EQ(child.GetQRState("https://q/x?a=1&b=2"), QRCodeState::Used);
  EXPECT_EQ(child.GetQRState("other"), QRCodeState::Valid);
  SetUtc(2026, 5, 2, 7);  // 23 hours later
  EXPECT_EQ(child.GetQRState("https://q/x?a=1&b=2"), QRCodeState::Used);
  SetUtc(2026, 5, 2, 9);  // 25 hours later
  EXPECT_EQ(child.GetQRState("https://q/x?a=1&b=2"), QRCodeState::Valid);
  child.RegisterQR(&store, "https://q/x?a=1&b=2");  // a new use overwrites the old
  EXPECT_EQ(child.GetQRState("https://q/x?a=1&b=2"), QRCodeState::Used);
  // The expired entry was overwritten under the same key, and asking about "other" did not add an
  // entry.
  EXPECT_EQ(child.UsedQRCodes().size(), 1u);
}

TEST_F(ChildTest, TheDailySurpriseTimeIsALocalTimeInBinaryForm) {
  SetTimeZone("XYZ-3");
  SetUtc(2026, 7, 4, 10, 30);
  Child child;
  child.RegisterDailySurprise(&store, 77);
  EXPECT_EQ(child.LastDailySurpriseID(), 77);
  const int64_t binary = child.LastQRDaily();
  EXPECT_LT(binary, 0);  // the "local" kind bit is the top bit
  const int64_t utcTicks = LocalClock::UnixEpochTicks + int64_t{UnixOf(2026, 7, 4)} * LocalClock::TicksPerSecond +
                           (10 * 3600 + 30 * 60) * LocalClock::TicksPerSecond;
  // The mask removes the two top bits, which hold the kind. The 62 bits left are the ticks in UTC,
  // although the value stands for a local time.
  EXPECT_EQ(binary & 0x3FFFFFFFFFFFFFFFLL, utcTicks);
  // Reading the binary form back applies the zone again: 10:30 UTC becomes 13:30 local, three
  // hours of ticks later.
  EXPECT_EQ(LocalClock::FromBinary(binary), utcTicks + 3 * LocalClock::TicksPerHour);
  EXPECT_EQ(LocalClock::FromBinary(binary), LocalClock::NowTicks());
}

TEST_F(ChildTest, FileExtensionNamesTheGuestApart) {
  // A guest's child id is -1, but the extension uses a word instead of the number.
  EXPECT_EQ(Child::CreateGuest()->GetFileExtension(), "_Guest");
  SvChild sv;
  sv.ChildID = 305;
  EXPECT_EQ(Child(sv, 1).GetFileExtension(), "_305");
}

}  // namespace
}  // namespace vta::test
