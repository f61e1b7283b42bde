#pragma once
// The card scanner's votes: each judged camera frame gives one vote to the character whose card matched
// best, and a character is recognised once it holds more than two votes and more than every other.
// What a win does to the counters depends on the scan: the daily scan accepts any character, the unlock
// scan only the one being unlocked, and only while no other character is close behind.

#include <array>

#include "musicgame/app/Types.h"

namespace Tessant::Gnombles {

class CardVotes {
 public:
  static constexpr int kCharacters = 8;
  // The characters in the order their cards are loaded and asked (the index of every array here).
  static constexpr std::array<GnombleType, kCharacters> kLoadOrder{
      GnombleType::Lumiva, GnombleType::Zandel, GnombleType::Tovrin,  GnombleType::Parsko,
      GnombleType::Orbisk, GnombleType::Wenlo,  GnombleType::Elgarod, GnombleType::Ismira};
  // Who gets the vote when several match equally well: the first of these (indices into kLoadOrder).
  static constexpr std::array<int, kCharacters> kVoteOrder{0, 2, 1, 3, 4, 5, 7, 6};

  // The index of a character in kLoadOrder, or -1.
  static int IndexOf(GnombleType gnomble);
  // `wanted` of the daily scan: any character may win.
  static constexpr int kAnyCharacter = -100;

  enum class Outcome {
    None,      // no vote, or a vote without a win
    Report,    // tell the showing screen about `winner`
    Rejected,  // a win that does not count (counters already adjusted)
  };
  struct Verdict {
    Outcome outcome = Outcome::None;
    int winner = -1;  // index into kLoadOrder
  };

  // Judges one frame's eight match results (in load order). `wanted` is the index of the character being
  // unlocked (-1: none, so no win
  // counts), or kAnyCharacter in the daily scan. In the daily scan a reported win still needs AfterDailyReport.
  Verdict Judge(const std::array<int, kCharacters>& results, int wanted);
  // The counters after a daily-scan report: two for the winner, none for the others.
  void AfterDailyReport(int winner);

  const std::array<int, kCharacters>& Counts() const { return m_counts; }
  void Reset() { m_counts.fill(0); }
  void Set(const std::array<int, kCharacters>& counts) { m_counts = counts; }

 private:
  std::array<int, kCharacters> m_counts{};
};

}  // namespace Tessant::Gnombles
