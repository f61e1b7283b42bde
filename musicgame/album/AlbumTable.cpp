/*
 * Keeps the genres' stickers and their locks, and draws a random locked sticker from a genre. A
 * draw unlocks the sticker at once and also remembers its genre and id, so that it can be
 * presented afterwards, then either kept with ClearUnlockedSticker or locked again with
 * ReturnUnlockedSticker. Counts are worked out from the locks on each call, so there is no
 * separate total to keep in step.
 */
#include "musicgame/album/AlbumTable.h"

#include <algorithm>

#include "engine/math/Random.h"
#include "musicgame/app/AnalyticsService.h"

namespace Tessant::Gnombles {

int Genre::GetLockedStickersCount() const {
  return static_cast<int>(std::count_if(stickersList.begin(), stickersList.end(),
                                        [](const UnlockableSticker& s) { return !s.lockContent.Unlocked(); }));
}

Genre* AlbumTable::GetGenre(GenreType genreType) {
  for (Genre& genre : genres)
    if (genre.type == genreType) return &genre;
  return nullptr;
}

const Genre* AlbumTable::GetGenre(GenreType genreType) const {
  return const_cast<AlbumTable*>(this)->GetGenre(genreType);
}

Genre* AlbumTable::GetGenre(InstrumentType instrumentType) { return GetGenre(Utils::GetGenreType(instrumentType)); }

// Returns the graphics name of the drawn sticker, or an empty string when the genre is unknown or
// has nothing left to draw; in both cases an earlier remembered draw stays untouched.
std::string AlbumTable::UnlockSticker(GenreType genreType) {
  Genre* genre = GetGenre(genreType);
  if (!genre) return {};
  std::vector<const UnlockableSticker*> locked;
  for (const UnlockableSticker& sticker : genre->stickersList)
    if (!sticker.lockContent.Unlocked()) locked.push_back(&sticker);
  if (locked.empty()) return {};
  // The index relies on Range leaving out its upper bound: three locked stickers need 0 to 2.
  const std::string id = locked[engine::Random::Range(0, static_cast<int>(locked.size()))]->lockContent.Id();
  unlockedGenreType = genreType;
  unlockedSticker = id;
  UnlockSticker(genreType, id);
  // A draw gets this far only if it unlocked something, so further draws on a full album do not
  // report completion again. Returning the last sticker and drawing it anew does.
  if (IsAllStickerUnlocked()) AnalyticsService::TrackAlbumComplete();
  return GetStickerGraphics(genreType, id);
}

std::string AlbumTable::UnlockSticker(InstrumentType instrumentType) {
  return UnlockSticker(Utils::GetGenreType(instrumentType));
}

// Stops at the first match, so ids need to be unique within a genre. An unknown id changes
// nothing.
void AlbumTable::UnlockSticker(GenreType genreType, const std::string& id) {
  Genre* genre = GetGenre(genreType);
  if (!genre) return;
  for (UnlockableSticker& sticker : genre->stickersList)
    if (sticker.lockContent.Id() == id) {
      sticker.lockContent.SetUnlocked(true);
      return;
    }
}

// An album without stickers counts as complete, since 0 equals 0.
bool AlbumTable::IsAllStickerUnlocked() const { return GetUnlockedStickerCount() == GetTotalStickerCount(); }

int AlbumTable::GetUnlockedStickerCount() const {
  int count = 0;
  for (const Genre& genre : genres) count += static_cast<int>(genre.stickersList.size()) - genre.GetLockedStickersCount();
  return count;
}

int AlbumTable::GetTotalStickerCount() const {
  int count = 0;
  for (const Genre& genre : genres) count += static_cast<int>(genre.stickersList.size());
  return count;
}

// The -1 for an unknown genre or id can be passed straight to GetStickerGraphics, which turns it
// into an empty string.
int AlbumTable::GetStickerIndex(GenreType genreType, const std::string& id) const {
  const Genre* genre = GetGenre(genreType);
  if (!genre) return -1;
  for (size_t i = 0; i < genre->stickersList.size(); ++i)
    if (genre->stickersList[i].lockContent.Id() == id) return static_cast<int>(i);
  return -1;
}

std::string AlbumTable::GetStickerGraphics(GenreType genreType, const std::string& id) const {
  return GetStickerGraphics(genreType, GetStickerIndex(genreType, id));
}

std::string AlbumTable::GetStickerGraphics(GenreType genreType, int index) const {
  const Genre* genre = GetGenre(genreType);
  if (!genre || index < 0 || index >= static_cast<int>(genre->stickersList.size())) return {};
  return genre->stickersList[index].graphics;
}

// The id is stored rather than the index, so the slot is looked up on each call; -1 means no draw
// is remembered.
int AlbumTable::GetUnlockedStickerIndex() const {
  if (!unlockedSticker) return -1;
  return GetStickerIndex(unlockedGenreType, *unlockedSticker);
}

std::string AlbumTable::GetUnlockedStickerGraphics() const {
  if (!unlockedSticker) return {};
  return GetStickerGraphics(unlockedGenreType, *unlockedSticker);
}

void AlbumTable::ClearUnlockedSticker() {
  unlockedSticker.reset();
  unlockedGenreType = GenreType::None;
}

void AlbumTable::ReturnUnlockedSticker() {
  if (Genre* genre = GetGenre(unlockedGenreType); genre && unlockedSticker)
    for (UnlockableSticker& sticker : genre->stickersList)
      if (sticker.lockContent.Id() == *unlockedSticker) sticker.lockContent.SetUnlocked(false);
  // Clearing has to come last, because the loop above still needs the remembered genre and id.
  ClearUnlockedSticker();
}

void AlbumTable::LockAllStickers() {
  for (Genre& genre : genres)
    for (UnlockableSticker& sticker : genre.stickersList) sticker.lockContent.SetUnlocked(false);
}

void AlbumTable::DeleteAllSaves() { LockAllStickers(); }

void AlbumTable::ResetTutorial() { LockAllStickers(); }

// The pointers lead into the sticker lists themselves, so changes made through them reach the
// album. They stay valid only as long as those lists are not resized.
std::vector<StudioKit::SaveLoadData*> AlbumTable::GetData() {
  std::vector<StudioKit::SaveLoadData*> data;
  for (Genre& genre : genres)
    for (UnlockableSticker& sticker : genre.stickersList) data.push_back(&sticker.lockContent);
  return data;
}

}  // namespace Tessant::Gnombles
