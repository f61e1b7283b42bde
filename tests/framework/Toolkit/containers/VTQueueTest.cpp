// The keyed queue: one entry per key, the newest item per key wins, an updated key moves to the tail
// (unless replacing in place), and removal anywhere keeps the rest in order.

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/Toolkit/containers/VTQueue.h"
#include "tests/support/NamedCases.h"

namespace vta {
namespace {

using Item = std::shared_ptr<std::string>;
using Queue = VTQueue<std::string, Item>;

Item I(const std::string& s) { return std::make_shared<std::string>(s); }

// Empties the queue, returning the items in the order they came out.
std::vector<std::string> Drain(Queue& q) {
  std::vector<std::string> out;
  while (Item item = q.Dequeue()) out.push_back(*item);
  return out;
}

struct Step {
  std::string key;
  std::string item;
  bool replace = false;
};

struct EnqueueCase {
  const char* name;
  std::vector<Step> steps;
  int countBefore;
  std::vector<std::string> drained;
};
VTA_CASE_PRINTS_AS(EnqueueCase, name)

class VTQueueEnqueue : public ::testing::TestWithParam<EnqueueCase> {};

TEST_P(VTQueueEnqueue, DequeuesInTheExpectedOrder) {
  const EnqueueCase& c = GetParam();
  Queue q;
  for (const Step& s : c.steps) q.Enqueue(s.key, I(s.item), s.replace);
  EXPECT_EQ(q.Count(), c.countBefore);
  EXPECT_EQ(Drain(q), c.drained);
  EXPECT_EQ(q.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VTQueueEnqueue,
    ::testing::Values(
        EnqueueCase{"UpdatedKeyMovesToTheTail",
                    {{"k1", "a"}, {"k2", "b"}, {"k3", "c"}, {"k1", "a2"}},
                    3,
                    {"b", "c", "a2"}},
        EnqueueCase{"ReplaceKeepsThePlace", {{"k1", "a"}, {"k2", "b"}, {"k1", "a2", true}}, 2, {"a2", "b"}},
        EnqueueCase{"UpdatingTheTailKeepsItLast", {{"k1", "a"}, {"k2", "b"}, {"k2", "b2"}}, 2, {"a", "b2"}},
        EnqueueCase{"UpdatingTheOnlyKey", {{"k1", "a"}, {"k1", "a2"}, {"k1", "a3"}}, 1, {"a3"}},
        EnqueueCase{"HeadMovesBehindAMiddleKey",
                    {{"k1", "a"}, {"k2", "b"}, {"k3", "c"}, {"k2", "b2"}, {"k1", "a2"}},
                    3,
                    {"c", "b2", "a2"}}),
    vta::test::CaseName());

TEST(VTQueue, EmptyQueueYieldsNullAndWorksAgainAfterEmptying) {
  Queue q;
  EXPECT_EQ(q.Dequeue(), nullptr);
  q.Enqueue("k1", I("a"), false);
  EXPECT_EQ(*q.Dequeue(), "a");
  EXPECT_EQ(q.Dequeue(), nullptr);
  EXPECT_FALSE(q.Contains("k1"));

  // A key that was taken out is new again; the queue starts over from an empty list.
  q.Enqueue("k2", I("b"), false);
  q.Enqueue("k1", I("a2"), false);
  q.Enqueue("k2", I("b2"), false);
  EXPECT_EQ(Drain(q), (std::vector<std::string>{"a2", "b2"}));
}

struct RemoveCase {
  const char* name;
  std::string removed;
  std::vector<std::string> drained;
};
VTA_CASE_PRINTS_AS(RemoveCase, name)

class VTQueueRemove : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(VTQueueRemove, LeavesTheRestInOrder) {
  Queue q;
  for (const char* k : {"k1", "k2", "k3"}) q.Enqueue(k, I(k), false);
  q.Remove(GetParam().removed);
  EXPECT_FALSE(q.Contains(GetParam().removed));
  EXPECT_EQ(q[GetParam().removed], nullptr);
  // The ends stay linked: a new key goes after the survivors, an updated one moves behind it.
  q.Enqueue("k4", I("k4"), false);
  std::vector<std::string> expected = GetParam().drained;
  expected.push_back("k4");
  EXPECT_EQ(q.Count(), static_cast<int>(expected.size()));
  EXPECT_EQ(Drain(q), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, VTQueueRemove,
                         ::testing::Values(RemoveCase{"Head", "k1", {"k2", "k3"}},
                                           RemoveCase{"Middle", "k2", {"k1", "k3"}},
                                           RemoveCase{"Tail", "k3", {"k1", "k2"}},
                                           RemoveCase{"Absent", "k9", {"k1", "k2", "k3"}}),
                         vta::test::CaseName());

TEST(VTQueue, IndexerAndContainsFollowTheNewestItem) {
  Queue q;
  q.Enqueue("url", I("old"), false);
  q.Enqueue("url", I("new"), false);
  EXPECT_TRUE(q.Contains("url"));
  EXPECT_EQ(*q["url"], "new");
  EXPECT_EQ(q["other"], nullptr);
}

// Random operations against a plain model of the rules, so that every relinking path of the list (head,
// middle, tail, single node, after emptying) is exercised in many combinations.
TEST(VTQueue, MatchesASimpleModelUnderRandomOperations) {
  std::mt19937 random(12345);
  Queue q;
  std::list<std::pair<std::string, std::string>> model;
  auto find = [&](const std::string& key) {
    return std::find_if(model.begin(), model.end(), [&](const auto& e) { return e.first == key; });
  };
  for (int step = 0; step < 20000; ++step) {
    const std::string key = "k" + std::to_string(random() % 6);
    const std::string item = "i" + std::to_string(step);
    switch (random() % 4) {
      case 0:
      case 1: {
        const bool replace = random() % 3 == 0;
        q.Enqueue(key, I(item), replace);
        auto it = find(key);
        if (it == model.end()) {
          model.emplace_back(key, item);
        } else {
          it->second = item;
          if (!replace) model.splice(model.end(), model, it);
        }
        break;
      }
      case 2: {
        Item got = q.Dequeue();
        if (model.empty()) {
          ASSERT_EQ(got, nullptr) << "step " << step;
        } else {
          ASSERT_NE(got, nullptr) << "step " << step;
          ASSERT_EQ(*got, model.front().second) << "step " << step;
          model.pop_front();
        }
        break;
      }
      case 3:
        q.Remove(key);
        if (auto it = find(key); it != model.end()) model.erase(it);
        break;
    }
    ASSERT_EQ(q.Count(), static_cast<int>(model.size())) << "step " << step;
  }
  std::vector<std::string> expected;
  for (const auto& e : model) expected.push_back(e.second);
  EXPECT_EQ(Drain(q), expected);
}

TEST(VTQueue, ALongQueueIsReleasedWithoutDeepRecursion) {
  auto q = std::make_unique<VTQueue<int, int>>();
  for (int i = 0; i < 300000; ++i) q->Enqueue(i, i, false);
  q.reset();  // a chain of owning links released recursively would overflow the stack here
  SUCCEED();
}

}  // namespace
}  // namespace vta
