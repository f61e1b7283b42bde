#pragma once
// The Letters game's cubes: made on the board when the game reaches SpawnTargets (the answer's cubes and
// decoys by level), a hint animation on a cube the child needs, found cubes removed, and a fresh set
// after a retry.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "framework/Toolkit/containers/VTDictionary.h"

namespace vta {

class ARBaseCube;
class ARLettersStore;

// The letters of one language.
struct AlphabetList {
  std::vector<std::string> Alphabet;
};
using AlphabetDict = VTDictionary<std::string, AlphabetList>;

class ARCubesRenderer : public Flux::FluxBaseRenderer {
 public:
  static constexpr float FoundCubeDelay = 1.0f;
  static constexpr float HintMinDelay = 6.0f;
  static constexpr float HintMaxDelay = 10.0f;
  static constexpr int NumberDecoyRange = 30;  // decoys are 0..30 without the answer

  // ---- set in the template ----
  std::string CubeLetterTemplate;
  std::string CubeNumberTemplate;
  std::string CubeColorTemplate;
  std::string CubeDestroyEffect;
  std::vector<std::string> CubeColors;
  vta::AlphabetDict AlphabetDict;

  // ---- run time ----
  std::map<int, engine::Ref<ARBaseCube>> CubeList;
  std::vector<engine::Ref<ARBaseCube>> OriginalCubes;
  engine::TaskHandle CubeAnimationTask;
  engine::Ref<ARLettersStore> Store;
  bool Registered = false;
  bool Initialized = false;

  // Decoys per level: none, 2 and 4 letters; 4, 6 and 8 numbers or colours.
  static int LetterDecoys(int level) { return level <= 0 ? 0 : (level == 1 ? 2 : 4); }
  static int ValueDecoys(int level) { return level <= 0 ? 4 : (level == 1 ? 6 : 8); }
  // A random decoy letter in the user's language (else "en", else A to Z).
  std::string RandomLetter() const;

  void Start() override;
  void OnDestroy() override;
  void Refresh(Flux::EventPtr event) override;

 private:
  engine::Routine Generate();
  void SpawnColor();
  engine::Routine HintLoop();
  engine::Routine RemoveFound(engine::Ref<ARBaseCube> cube);
  ARBaseCube* MakeCube(const std::string& kind, int id, const std::string& value, bool isColor);
  void StartHints();
  void StopHints();
  int Level() const;

  int m_Spawned = 0;  // spawn points used by this generation
};

}  // namespace vta
