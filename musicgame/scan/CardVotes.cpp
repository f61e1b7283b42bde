/*
 * Keeps a running vote count per character across frames and decides when one has won. The counts
 * carry over from call to call, so the order of the frames matters.
 */
#include "musicgame/scan/CardVotes.h"

#include <algorithm>

namespace Tessant::Gnombles {

int CardVotes::IndexOf(GnombleType gnomble) {
  for (int i = 0; i < kCharacters; ++i)
    if (kLoadOrder[i] == gnomble) return i;
  return -1;
}

CardVotes::Verdict CardVotes::Judge(const std::array<int, kCharacters>& results, int wanted) {
  std::array<int, kCharacters> sorted = results;
  std::sort(sorted.begin(), sorted.end());
  const int best = sorted.back();
  // No card matched in this frame: the counts stay as they are.
  if (best < 1) return {};
  int voted = -1;
  for (int index : kVoteOrder)
    if (results[index] == best) {
      voted = index;
      break;
    }
  const int count = ++m_counts[voted];
  // A tie is no win: with 3 votes each, the voted character has to reach 4 first.
  for (int i = 0; i < kCharacters; ++i)
    if (i != voted && m_counts[i] >= count) return {};
  if (count <= 2) return {};

  if (wanted == kAnyCharacter) return {Outcome::Report, voted};
  if (voted == wanted) {
    // With 3 votes for the wanted character and 2 for another, the win is rejected and the counts
    // restart at 1 and 0; with 3 and 1 it is reported.
    for (int i = 0; i < kCharacters; ++i)
      if (i != voted && m_counts[i] > 1) {
        m_counts.fill(0);
        m_counts[voted] = 1;
        return {Outcome::Rejected, voted};
      }
    return {Outcome::Report, voted};
  }
  m_counts[voted] = 0;
  return {Outcome::Rejected, voted};
}

void CardVotes::AfterDailyReport(int winner) {
  m_counts.fill(0);
  // Two is one short of a win, so the next vote for the same card wins again.
  m_counts[winner] = 2;
}

}  // namespace Tessant::Gnombles
