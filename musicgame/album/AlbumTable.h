#pragma once
// The sticker album: five pages, one per music genre, each with a fixed list of stickers. A sticker pack
// yields one still-locked sticker of one genre, drawn at random; the table remembers the sticker drawn
// last so that the album screen that follows can show it off. The sticker locks are the saved part
// (GetData); the remembered sticker lives only while the module runs.

#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "musicgame/app/Records.h"
#include "musicgame/app/Types.h"
#include "studiokit/save/SaveLoadManager.h"

namespace Tessant::Gnombles {

struct UnlockableSticker {
  LockableContent lockContent;
  // The sticker's picture (a host resource name).
  std::string graphics;
};

// One album page.
struct Genre {
  std::string name;
  GenreType type = GenreType::None;
  engine::Color mainColor, secondaryColor, tertiaryColor;
  std::string forwardSprite, addStickerSprite;
  std::vector<UnlockableSticker> stickersList;

  const std::string& Name() const { return name; }
  GenreType Type() const { return type; }
  engine::Color MainColor() const { return mainColor; }
  engine::Color SecondaryColor() const { return secondaryColor; }
  engine::Color TertiaryColor() const { return tertiaryColor; }
  const std::string& ForwardSprite() const { return forwardSprite; }
  const std::string& AddStickerSprite() const { return addStickerSprite; }
  std::vector<UnlockableSticker>& StickersList() { return stickersList; }
  const std::vector<UnlockableSticker>& StickersList() const { return stickersList; }
  // The stickers of the page still locked.
  int GetLockedStickersCount() const;
};

class AlbumTable : public StudioKit::ISaveLoadRoot {
 public:
  int32_t stickerPackCost = 888;
  // The pages in page order.
  std::vector<Genre> genres;

  int32_t StickerPackCost() const { return stickerPackCost; }
  // The first page of that genre (of the instrument's genre), or null.
  Genre* GetGenre(GenreType genreType);
  const Genre* GetGenre(GenreType genreType) const;
  Genre* GetGenre(InstrumentType instrumentType);

  // Draws one locked sticker of the page with equal chance, remembers and unlocks it, and reports the
  // album complete when it was the last one. The sticker's picture, or empty when the page has no locked
  // sticker left (nothing changes then). The caller saves the module.
  std::string UnlockSticker(GenreType genreType);
  std::string UnlockSticker(InstrumentType instrumentType);
  // Unlocks the first sticker of the page with that id, if any.
  void UnlockSticker(GenreType genreType, const std::string& id);

  bool IsAllStickerUnlocked() const;
  int GetUnlockedStickerCount() const;
  int GetTotalStickerCount() const;
  // The slot of the sticker with that id on the page, or -1.
  int GetStickerIndex(GenreType genreType, const std::string& id) const;
  // The picture of that sticker (empty when there is none).
  std::string GetStickerGraphics(GenreType genreType, const std::string& id) const;
  std::string GetStickerGraphics(GenreType genreType, int index) const;

  // The sticker drawn last: its genre (None when none is remembered), slot (-1) and picture (empty).
  GenreType GetUnlockedGenreType() const { return unlockedGenreType; }
  const std::optional<std::string>& GetUnlockedSticker() const { return unlockedSticker; }
  int GetUnlockedStickerIndex() const;
  std::string GetUnlockedStickerGraphics() const;
  void ClearUnlockedSticker();
  // Locks the sticker drawn last again and forgets it: a pack whose unlock could not be saved is not sold.
  void ReturnUnlockedSticker();

  // Lock every sticker again (the module's reset and the tour's reset).
  void DeleteAllSaves();
  void ResetTutorial();

  // The sticker locks, page by page, slot by slot.
  std::vector<StudioKit::SaveLoadData*> GetData() override;

 private:
  void LockAllStickers();

  std::optional<std::string> unlockedSticker;
  GenreType unlockedGenreType = GenreType::None;
};

}  // namespace Tessant::Gnombles
