// Sequence and list helpers: defaults, laziness, the once-only DistinctBy, the cyclic shuffle.

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/Toolkit/extensions/IEnumerableExtensions.h"
#include "framework/Toolkit/extensions/ListExtensions.h"
#include "framework/Toolkit/extensions/StringExtensions.h"

namespace {

using vta::IEnumerableExtensions;
using vta::ListExtensions;

// With no match, Find returns the element type's default: 0 for int, null for a shared_ptr. A
// result of 0 from an int sequence can therefore mean either "not found" or "found a zero".
TEST(SequenceFind, ReturnsTheFirstMatchOrTheDefault) {
  const std::vector<int> none;
  const std::vector<int> numbers{4, 7, 9, 7};
  EXPECT_EQ(IEnumerableExtensions::Find(none, [](int) { return true; }), 0);
  EXPECT_EQ(IEnumerableExtensions::Find(numbers, [](int v) { return v > 100; }), 0);
  // Both 7 and 9 are above 5, and the earlier one wins.
  EXPECT_EQ(IEnumerableExtensions::Find(numbers, [](int v) { return v > 5; }), 7);
  // The second argument may also be a plain value instead of a predicate: 9 is present and comes
  // back, 8 is absent and gives 0.
  EXPECT_EQ(IEnumerableExtensions::Find(numbers, 9), 9);
  EXPECT_EQ(IEnumerableExtensions::Find(numbers, 8), 0);

  auto a = std::make_shared<std::string>("a");
  const std::vector<std::shared_ptr<std::string>> pointers{a};
  EXPECT_EQ(IEnumerableExtensions::Find(pointers, [](const auto& p) { return *p == "b"; }), nullptr);
  const std::list<std::string> words{"x", "yy"};
  EXPECT_EQ(IEnumerableExtensions::Find(words, [](const std::string& w) { return w.size() == 2; }), "yy");
}

TEST(SequenceQuantifiers, EmptyAndStopEarly) {
  const std::vector<int> empty;
  EXPECT_FALSE(IEnumerableExtensions::Any(empty, [](int) { return true; }));
  // All holds on an empty sequence even with a predicate that rejects everything, because there is
  // no element to fail it.
  EXPECT_TRUE(IEnumerableExtensions::All(empty, [](int) { return false; }));
  EXPECT_TRUE(IEnumerableExtensions::None(empty, [](int) { return true; }));

  const std::vector<int> v{1, 2, 3, 4};
  // The counter shows where each walk stops. Any ends at its first hit, 2, after two calls. All
  // ends at the first failure, where 2 < 2 is false, also after two. None ends at the first hit,
  // 3, after three.
  int calls = 0;
  EXPECT_TRUE(IEnumerableExtensions::Any(v, [&](int x) { ++calls; return x == 2; }));
  EXPECT_EQ(calls, 2);
  calls = 0;
  EXPECT_FALSE(IEnumerableExtensions::All(v, [&](int x) { ++calls; return x < 2; }));
  EXPECT_EQ(calls, 2);
  calls = 0;
  EXPECT_FALSE(IEnumerableExtensions::None(v, [&](int x) { ++calls; return x == 3; }));
  EXPECT_EQ(calls, 3);
}

TEST(SequenceLazy, FilterAndMapRunWhileEnumerated) {
  std::vector<int> v{1, 2, 3, 4, 5, 6};
  int predicateCalls = 0;
  // The lambda counts by reference, and the sequence reads v when it is walked, so both have to
  // outlive evens and squares.
  auto evens = IEnumerableExtensions::Filter(v, [&](int x) { ++predicateCalls; return x % 2 == 0; });
  auto squares = IEnumerableExtensions::Map(evens, [](int x) { return std::to_string(x * x); });
  EXPECT_EQ(predicateCalls, 0);  // nothing ran yet

  v.push_back(8);  // seen, since the walk happens now
  EXPECT_EQ(IEnumerableExtensions::ToList(squares), (std::vector<std::string>{"4", "16", "36", "64"}));
  // Seven calls for seven elements: the original six plus the 8 added before the walk, which also
  // supplies the "64".
  EXPECT_EQ(predicateCalls, 7);
  // A lazy sequence can be walked again; it runs again.
  EXPECT_EQ(IEnumerableExtensions::ToArray(evens), (std::vector<int>{2, 4, 6, 8}));
  EXPECT_EQ(predicateCalls, 14);
}

TEST(SequenceLazy, DistinctByYieldsFirstOfEachKeyOnlyOnce) {
  const std::vector<int> v{1, 2, 1, 3};
  auto distinct = IEnumerableExtensions::DistinctBy(v, [](int x) { return x; });
  EXPECT_EQ(IEnumerableExtensions::ToList(distinct), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(IEnumerableExtensions::ToList(distinct).empty());  // the seen keys stay with the sequence

  const std::vector<std::string> words{"apple", "avocado", "banana", "blueberry", "cherry"};
  // The key is the first letter, so "avocado" falls to "apple" and "blueberry" to "banana".
  auto byLetter = IEnumerableExtensions::DistinctBy(words, [](const std::string& w) { return w[0]; });
  EXPECT_EQ(IEnumerableExtensions::ToList(byLetter), (std::vector<std::string>{"apple", "banana", "cherry"}));
}

TEST(SequenceEager, MapFilterReduceForEachWithoutNull) {
  const std::vector<int> v{1, 2, 3, 4};
  // The predicate comes before the mapping and sees the unmapped element: only 3 and 4 pass,
  // giving 30 and 40. Mapping first would let all four through.
  EXPECT_EQ(IEnumerableExtensions::MapFilter(v, [](int x) { return x > 2; }, [](int x) { return x * 10; }),
            (std::vector<int>{30, 40}));
  // The callback takes the element first and the accumulator second. The fold runs from the left:
  // 0, 1, 12, 123, 1234, so a change of direction or of argument order would show in the digits.
  EXPECT_EQ(IEnumerableExtensions::Reduce(v, [](int e, int acc) { return acc * 10 + e; }, 0), 1234);
  EXPECT_EQ(IEnumerableExtensions::Reduce(std::vector<int>{}, [](int e, int acc) { return acc + e; }, 42), 42);
  // The list version also passes the zero-based index: 1*0 + 2*1 + 3*2 + 4*3 = 20.
  EXPECT_EQ(ListExtensions::Reduce(v, [](int e, int acc, int i) { return acc + e * i; }, 0), 0 + 2 + 6 + 12);

  std::vector<std::string> seen;
  IEnumerableExtensions::ForEach(v, [&](int e) { seen.push_back(std::to_string(e)); });
  IEnumerableExtensions::ForEach(v, [&](int e, int i) { seen.push_back(std::to_string(e) + "@" + std::to_string(i)); });
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3", "4", "1@0", "2@1", "3@2", "4@3"}));

  int a = 1, b = 2;
  const std::vector<int*> withNulls{nullptr, &a, nullptr, &b, nullptr};
  EXPECT_EQ(IEnumerableExtensions::WithoutNull(withNulls), (std::vector<int*>{&a, &b}));
}

TEST(SequenceEager, CallbackExceptionsPassThrough) {
  const std::vector<int> v{1, 2, 3};
  auto boom = [](int x) -> bool {
    if (x == 2) throw std::runtime_error("boom");
    return false;
  };
  EXPECT_THROW(IEnumerableExtensions::Any(v, boom), std::runtime_error);
  // Building the filter stands outside EXPECT_THROW because it must not call boom yet; the
  // exception comes out of the ToList walk, at element 2.
  auto lazy = IEnumerableExtensions::Filter(v, boom);
  EXPECT_THROW(IEnumerableExtensions::ToList(lazy), std::runtime_error);
}

// Means something only for a list that held the value i at index i before the shuffle, as
// std::iota sets up. An empty list passes.
bool NoElementInPlace(const std::vector<int>& shuffled) {
  for (size_t i = 0; i < shuffled.size(); ++i)
    if (shuffled[i] == static_cast<int>(i)) return false;
  return true;
}

TEST(ListShuffle, NeverLeavesAnElementInPlace) {
  // Sizes start at 2 because a single element has nowhere else to go. The draws are random, so
  // each size is repeated 200 times.
  for (int size : {2, 3, 4, 7, 20}) {
    for (int round = 0; round < 200; ++round) {
      std::vector<int> v(size);
      std::iota(v.begin(), v.end(), 0);
      ListExtensions::Shuffle(v);
      ASSERT_TRUE(NoElementInPlace(v)) << "size " << size << " round " << round;
      // Sorting a copy and comparing it with 0..size-1 shows that the shuffle lost and duplicated
      // nothing.
      std::vector<int> sorted = v;
      std::sort(sorted.begin(), sorted.end());
      std::vector<int> expected(size);
      std::iota(expected.begin(), expected.end(), 0);
      ASSERT_EQ(sorted, expected);
    }
  }
}

TEST(ListShuffle, SmallListsAndTheDrawRange) {
  std::vector<int> one{5};
  ListExtensions::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{5});
  std::vector<int> empty;
  ListExtensions::Shuffle(empty);

  // With two elements only position 1 is visited, and its draw from [0, 1) can only be 0, so the
  // swap is certain and the result can be compared exactly.
  std::vector<char> two{'a', 'b'};
  ListExtensions::Shuffle(two);
  EXPECT_EQ(two, (std::vector<char>{'b', 'a'}));

  // Positions are visited from the last down to 1, each drawing from [0, p).
  std::vector<int> asked;
  std::vector<int> v{0, 1, 2, 3};
  // A draw that always answers 0 swaps each visited position with the front: {3,1,2,0}, then
  // {2,1,3,0}, then {1,2,3,0}.
  ListExtensions::Shuffle(v, [&](int p) { asked.push_back(p); return 0; });
  EXPECT_EQ(asked, (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(v, (std::vector<int>{1, 2, 3, 0}));
}

TEST(ListWalk, ItemsRemovingThemselvesDoNotMakeOthersMiss) {
  std::vector<int> items{1, 2, 3};
  std::vector<int> visited;
  // While 1 is visited it erases itself and 2 moves into its slot; a plain index walk would then
  // step over 2. The 4 appended during the visit to 2 is still reached.
  ListExtensions::ForEachRemovalSafe(items, [&](int x) {
    visited.push_back(x);
    if (x == 1) std::erase(items, 1);
    if (x == 2) items.push_back(4);
  });
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4}));
}

TEST(StringWhitespace, RemovesAsciiAndUnicodeSpaces) {
  struct Case {
    const char* input;
    const char* expected;
  };
  // Inputs are UTF-8 bytes. Some literals are split in two because a hex escape takes in every hex
  // digit that follows: "\xA0000" or "\xFFb" would be read as one escape. In the last case the
  // byte FF, which is not valid UTF-8, is kept while the ordinary space after it still goes.
  const Case cases[] = {
      {"", ""},
      {"abc", "abc"},
      {" a b\tc\r\nd\v\f", "abcd"},
      {"12\xC2\xA0" "000", "12000"},                  // no-break space
      {"x\xE2\x80\x83y\xE2\x80\xA8z\xE3\x80\x80!", "xyz!"},  // em space, line separator, ideographic space
      {"caf\xC3\xA9 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "caf\xC3\xA9\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"},  // letters stay
      {"bad\xFF byte", "bad\xFF" "byte"},
  };
  for (const Case& c : cases) EXPECT_EQ(vta::StringExtensions::RemoveWhitespace(c.input), c.expected) << c.input;
}

}  // namespace
