#pragma once
// The music game's content tables: tuning values, the instruments (one per character) in their order, the
// song lineups and the sticker album. The application controller works on copies of them; the saved parts
// are the lock records inside, listed by GetData.

#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "musicgame/app/Records.h"
#include "musicgame/app/Types.h"
#include "musicgame/album/AlbumTable.h"

namespace Tessant::Gnombles {

struct GameParameters {
  int32_t firstGnombleCost = 3;
  int32_t maxDailyScan = 3;
  int32_t starsDailyScan = 3;
  int32_t scoreGood = 100;
  int32_t scoreOK = 50;
};

struct InstrumentData {
  LockableContent lockContent;
  InstrumentType type = InstrumentType::None;
  // Stars that unlock this character once some character is unlocked.
  int32_t gnombleCost = 144;
  engine::Color mainColor, secondaryColor, tertiaryColor;
  // Pictures, materials and clips by resource name.
  std::string bannerTexture, gnombleFaceSprite, eduPopupSprite, lockedGnombleImage, unlockedGnombleImage,
      lockLockedSprite, lockUnlockedSprite, unlockBg, sadTinyGnomble, happyTinyGnomble, veryHappyTinyGnomble,
      scanBackground;
  std::string pentagramMaterial, stringMaterial, buttonMaterial;
  std::string gnombleNameKey, instrumentUnlockedKey, eduTitle, eduBody;
  std::vector<std::string> instrumentNotes;
  // The educational panel was shown in this run (not saved).
  bool isEduContentSeen = false;
};

class InstrumentsTable : public StudioKit::ISaveLoadRoot {
 public:
  std::vector<InstrumentData> instrumentList;
  std::vector<StudioKit::SaveLoadData*> GetData() override;
};

struct UnlockableSong {
  LockableSong lockContent;
  // Host resource name of the song chart.
  std::string songFilename;
  std::string baseTrack, melodyTrack;
  // Percent of correct notes for one, two and three stars.
  float oneStarEvaluation = 0.0f;
  float twoStarsEvaluation = 0.0f;
  float threeStarsEvaluation = 0.0f;
  // Seconds into the song at which the character's performance starts.
  float performanceStartTime = 0.0f;
};

struct Lineup {
  InstrumentType instrument = InstrumentType::None;
  std::vector<UnlockableSong> songsList;
};

class SongsTable : public StudioKit::ISaveLoadRoot {
 public:
  std::vector<Lineup> lineups;
  std::vector<StudioKit::SaveLoadData*> GetData() override;
};

// The module's authored tables.
struct MusicTables {
  GameParameters gameParameters;
  InstrumentsTable instrumentsTable;
  SongsTable songsTable;
  AlbumTable albumTable;

  // The tables the module ships with.
  static MusicTables Authored();
};

}  // namespace Tessant::Gnombles
