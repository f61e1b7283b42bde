/*
 * Makes, tracks and removes the answer cubes, driven by the store's events. A state change to
 * SpawnTargets starts Generate, which lays out cubes through MakeCube, waits, reports them as
 * spawned and starts the hints. Click results then look cubes up by id in CubeList, which holds
 * those still to be found, while OriginalCubes also keeps the found ones for reuse by a later
 * generation. Ids start at 1 in each generation, and that numbering is what links a reused cube to
 * its new place.
 */
#include "camservice/argames/letters/ARCubesRenderer.h"

#include <stdexcept>

#include "camservice/argames/ARConstants.h"
#include "camservice/argames/ARGameEnvironment.h"
#include "camservice/argames/letters/ARBaseCube.h"
#include "camservice/argames/letters/ARLettersActions.h"
#include "camservice/argames/letters/ARLettersStore.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/util/TextCase.h"
#include "engine/util/Utf8.h"
#include "framework/App/VTDispatcher.h"
#include "services/accounts/User.h"

namespace vta {

namespace {


// A decoy draw that cannot find a letter outside the answer gives up after this many tries.
constexpr int kMaxDraws = 1000;

}  // namespace

void ARCubesRenderer::Start() {
  Store = ARLettersStore::Instance();
  Store->RegisterObserver(this);
  Registered = true;
}

void ARCubesRenderer::OnDestroy() {
  // The existence check comes first so that Instance() is not called when there is no store left
  // to unregister from.
  if (Registered && ARLettersStore::InstanceExists()) ARLettersStore::Instance()->UnregisterObserver(this);
  Registered = false;
}

int ARCubesRenderer::Level() const { return Store && Store->CurrentLevelData ? Store->CurrentLevelData->Level : 0; }

void ARCubesRenderer::Refresh(Flux::EventPtr event) {
  if (!event || !Store) return;
  if (Flux::Is<ARLettersStateChanged>(event)) {
    if (Store->GameState == LettersGameState::SpawnTargets) {
      StartCoroutine(Generate());
    } else if (Store->GameState == LettersGameState::Celebration) {
      // Goes through OriginalCubes because found cubes have already left CubeList; Hide itself
      // skips those being removed.
      for (auto& cube : OriginalCubes)
        if (cube) cube->Hide();
    }
  } else if (auto result = Flux::As<ARLettersCubeClickedResult>(event)) {
    auto found = CubeList.find(result->CubeID);
    if (found == CubeList.end() || !found->second) return;
    // Copied out before the erase below, which invalidates the iterator.
    engine::Ref<ARBaseCube> cube = found->second;
    if (result->IsValid) {
      // Erased at once, not after the delay, so a repeated result for this cube finds nothing and
      // hints no longer pick it.
      CubeList.erase(found);
      cube->OnValidCLick();
      // Hints pause until ARLetterChanged or a new generation starts them again.
      StopHints();
      StartCoroutine(RemoveFound(cube));
    } else {
      cube->OnInvalidClick();
    }
  } else if (Flux::Is<ARLetterChanged>(event)) {
    StartHints();
  } else if (Flux::Is<ARLettersGameRetry>(event)) {
    for (auto& [id, cube] : CubeList)
      if (cube) engine::Destroy(&cube->Object());
    OriginalCubes.clear();
    CubeList.clear();
    // Cleared before Generate starts, so it instantiates new cubes and does not search for the
    // destroyed ones.
    Initialized = false;
    StartCoroutine(Generate());
  }
}

engine::Routine ARCubesRenderer::RemoveFound(engine::Ref<ARBaseCube> cube) {
  // Gives the found animation a second on the board before the cube shrinks; the cube may vanish
  // meanwhile, hence the check that follows.
  co_yield engine::WaitForSeconds{FoundCubeDelay};
  if (!cube) co_return;
  if (!CubeDestroyEffect.empty()) {
    if (engine::SceneObject* effect = engine::Instantiate(CubeDestroyEffect, &GetTransform())) {
      effect->GetTransform().SetPosition(cube->GetTransform().Position());
      effect->GetTransform().SetLocalRotation(engine::Quaternion::Identity());
      effect->GetTransform().SetLocalScale(engine::Vector3::One());
    }
  }
  cube->Remove();
}

std::string ARCubesRenderer::RandomLetter() const {
  std::shared_ptr<User> user = User::Current();
  const std::string language = engine::TextCase::ToLower(user ? user->GetLanguageCode() : std::string());
  auto alphabet = AlphabetDict.find(language);
  if (alphabet == AlphabetDict.end()) alphabet = AlphabetDict.find("en");
  if (alphabet == AlphabetDict.end() || alphabet->second.Alphabet.empty())
    return std::string(1, static_cast<char>('A' + engine::Random::Range(0, 26)));
  const auto& letters = alphabet->second.Alphabet;
  return letters[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(letters.size())))];
}

// Takes the next spawn point and puts a cube there. Before the first generation has finished it
// instantiates the template; afterwards it resets the cube that already has this id, whose value
// stays as it was. Returns null when there is no board, no free point or no cube.
ARBaseCube* ARCubesRenderer::MakeCube(const std::string& kind, int id, const std::string& value, bool isColor) {
  if (!Store || !Store->CurrentEvnProperties) return nullptr;
  ARGameEnvironment& board = *Store->CurrentEvnProperties;
  // Points are used in order and never shared within a generation, so the answer's cubes, which
  // are made first, get theirs before the decoys.
  if (m_Spawned >= static_cast<int>(board.SpawnPoints.size())) {
    engine::Log::Error("[ARCubesRenderer] The board has too few spawn points for the level's cubes");
    return nullptr;
  }
  const engine::Vector3 point = board.SpawnPoints[static_cast<size_t>(m_Spawned++)];
  ARBaseCube* cube = nullptr;
  if (Initialized) {
    for (auto& original : OriginalCubes)
      if (original && original->CubeID == id) cube = original.Get();
    if (!cube) return nullptr;
    cube->GetTransform().SetPosition(point);
    if (!isColor && kind == CubeLetterTemplate) cube->GetTransform().SetLocalScale(engine::Vector3::One());
    cube->Reset();
  } else {
    engine::SceneObject* object = engine::Instantiate(kind, board.CubesContainer.Get());
    cube = object ? object->GetComponentInChildren<ARBaseCube>(true) : nullptr;
    if (!cube) {
      engine::Log::Error("[ARCubesRenderer] The cube template " + kind + " holds no cube");
      return nullptr;
    }
    object->GetTransform().SetPosition(point);
    object->GetTransform().SetRotation(engine::Quaternion::Identity());
    cube->Init(id, value);
    if (isColor)
      if (auto* colored = dynamic_cast<ARCubeColor*>(cube)) colored->SetColor(value);
    object->SetName(std::string(ARConstants::CubeLetterPrefix) + value);
    OriginalCubes.emplace_back(cube);
  }
  // Registers reused and new cubes alike, since Generate empties the list first.
  CubeList[id] = cube;
  return cube;
}

engine::Routine ARCubesRenderer::Generate() {
  if (!Store) co_return;
  CubeList.clear();
  if (!Initialized) OriginalCubes.clear();
  m_Spawned = 0;
  switch (Store->GameMode) {
    case LetterGameMode::Word: {
      const std::string answer = engine::TextCase::ToUpper(Store->CurrentLevelData->QuestionAnswer);
      int id = 1;
      // Each character gets its own cube, repeats included: "AN NA" skips the blank and gives ids
      // 1 to 4. Yielding after each cube spreads the work over several steps.
      for (const std::string& c : engine::Utf8::Characters(answer)) {
        if (ARLettersStore::IsBlank(c)) continue;
        MakeCube(CubeLetterTemplate, id++, c, false);
        co_yield nullptr;
      }
      for (int i = 0; i < LetterDecoys(Level()); ++i) {
        std::string letter = RandomLetter();
        // Compares in upper case because the alphabet may hold small letters. When the tries run
        // out, the last letter drawn is used even if the answer contains it.
        for (int draw = 0; draw < kMaxDraws && answer.find(engine::TextCase::ToUpper(letter)) != std::string::npos; ++draw)
          letter = RandomLetter();
        MakeCube(CubeLetterTemplate, id++, letter, false);
        co_yield nullptr;
      }
      break;
    }
    case LetterGameMode::Number: {
      int answer = 0;
      try {
        answer = std::stoi(Store->CurrentValue);
      } catch (const std::exception&) {
        answer = 0;  // digits only, but too long for a whole number
      }
      int id = 1;
      MakeCube(CubeNumberTemplate, id++, std::to_string(answer), false);
      co_yield nullptr;
      for (int i = 0; i < ValueDecoys(Level()); ++i) {
        int r = engine::Random::Range(0, NumberDecoyRange);
        // Shifting the draws from the answer upwards skips it without drawing again: with answer
        // 7, a 6 stays 6, a 7 becomes 8 and a 29 becomes 30. Decoys may still repeat each other.
        if (r >= answer) ++r;
        MakeCube(CubeNumberTemplate, id++, std::to_string(r), false);
        co_yield nullptr;
      }
      break;
    }
    case LetterGameMode::Color:
      SpawnColor();
      break;
    default:
      throw std::out_of_range("Letters game mode");
  }
  co_yield engine::WaitForSeconds{ARConstants::DelayAfterCubeSpawn};
  // Set only after all cubes are made, as MakeCube reads it to choose between making and reusing.
  Initialized = true;
  VTDispatcher::Instance().Dispatch(std::make_shared<ARLettersCubesSpawned>());
  StartHints();
}

void ARCubesRenderer::SpawnColor() {
  const std::string answer = Store->CurrentValue;
  int id = 1;
  MakeCube(CubeColorTemplate, id++, answer, true);
  std::vector<std::string> colors;
  // The answer's colour is taken out first, so no decoy can match it, though two decoys may share
  // a colour.
  for (const std::string& c : CubeColors)
    if (c != answer) colors.push_back(c);
  if (colors.empty()) return;
  for (int i = 0; i < ValueDecoys(Level()); ++i)
    MakeCube(CubeColorTemplate, id++, colors[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(colors.size())))],
             true);
}

void ARCubesRenderer::StartHints() {
  // The check keeps a single loop running, as both Generate and each ARLetterChanged ask for
  // hints.
  if (!CubeAnimationTask.IsRunning()) CubeAnimationTask = StartCoroutine(HintLoop());
}

void ARCubesRenderer::StopHints() {
  if (CubeAnimationTask.IsRunning()) StopCoroutine(CubeAnimationTask);
}

engine::Routine ARCubesRenderer::HintLoop() {
  while (true) {
    while (!Store || Store->GameState != LettersGameState::GameLoop) co_yield nullptr;
    co_yield engine::WaitForSeconds{engine::Random::Range(HintMinDelay, HintMaxDelay)};
    if (!Store) continue;
    // Read after the wait, so the hint fits the value wanted now and not the one from 6 to 10
    // seconds ago.
    const std::string target = engine::TextCase::ToUpper(Store->CurrentValue);
    for (auto& [id, cube] : CubeList) {
      if (cube && engine::TextCase::ToUpper(cube->CubeValue) == target) {
        cube->PlayHintAnimation();
        // One cube per hint: if several match, the one with the lowest id, as the map is ordered
        // by id.
        break;
      }
    }
  }
}

}  // namespace vta
