#pragma once
// The photo safari's application object: one per run of the module, kept across scene loads. It owns the
// working copies of the content tables, the saved records and the save file (one file for the module,
// shared by all children, in persistent data / "PellowMiniSafari"), and the state of the round to come.
//
// ApplicationInitializer, in the module's first scene, starts it once per run.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/VTExternal/VTAppContextData.h"
#include "safari/app/AnimalTable.h"
#include "safari/app/Records.h"
#include "safari/app/Types.h"
#include "safari/level/LevelTable.h"
#include "safari/quiz/QuizTable.h"
#include "studiokit/app/BaseApplicationController.h"

namespace engine {
class Animator;
}

namespace Tessant::PellowMiniSafari {

// The module's authored tables and settings.
struct SafariContent {
  LevelTable levelTable;
  AnimalTable animalTable;
  GeneralSettings generalSettings;
  QuizTable quizTable;

  // The tables the module ships with ("PellowMiniSafari/Tables" in the app's data); empty tables (logged)
  // when they cannot be read.
  static SafariContent Authored();
  // Reads the tables from their JSON text; throws engine::JsonError on text it cannot read.
  static SafariContent FromJson(const std::string& text);
};

class ApplicationController : public StudioKit::BaseApplicationController<ApplicationController>,
                              public StudioKit::ISaveLoadRoot {
 public:
  ApplicationController();
  ~ApplicationController() override;

  // Settings: the table assets (the module works on clones made by Init); a missing level table is logged.
  std::shared_ptr<LevelTable> levelTable;
  std::shared_ptr<AnimalTable> animalTable;
  std::shared_ptr<GeneralSettings> generalSettings;
  std::shared_ptr<QuizTable> quizTable;
  // Start without a host: the tables are cloned, nothing is loaded or saved.
  bool debug = false;

  void Awake() override;

  void Init(const std::string& countryCode, const std::string& folderNameSaving);
  // The debug start.
  void Init();
  static void InitLog();
  void Load();
  void Save();

  // The records to register: animal locks, level locks, the quiz save root, the persistent data.
  std::vector<StudioKit::SaveLoadData*> GetData() override;

  LevelTable& GetLevelTable() { return levelTableInstance; }
  AnimalTable& GetAnimalTable() { return animalTableInstance; }
  QuizTable& GetQuizTable() { return quizTableInstance; }
  const GeneralSettings& GetGeneralSettings() const;
  PersistentData& GetPersistentData() { return persistentData; }
  const std::string& GetSavingFolder() const { return savingFolder; }
  RenderingMode GetRenderingMode() const { return renderingMode; }
  void SetRenderingMode(RenderingMode mode) { renderingMode = mode; }
  EAnimalType GetCurrentAnimalType() const { return currentAnimalType; }
  void SetCurrentAnimalType(EAnimalType type) { currentAnimalType = type; }

  // Endless once the story progress has passed every round of every level.
  GameMode GetGameMode() const;
  // The target species of each story level, in level order (a species twice when two levels target it).
  std::vector<AnimalData*> GetAnimals();

  // The flow animator on this object, looked up on first use.
  engine::Animator* Animator();

  // The save file's full path (for tools and tests).
  std::string SaveFilePath() const;

 private:
  void CloneTables();

  LevelTable levelTableInstance;
  AnimalTable animalTableInstance;
  QuizTable quizTableInstance;
  PersistentData persistentData;
  EAnimalType currentAnimalType = EAnimalType::None;
  std::string savingFolder;
  RenderingMode renderingMode = RenderingMode::AR;
  engine::Ref<engine::Animator> m_animator;
};

// Starts the module when its first scene starts, unless it runs already.
class ApplicationInitializer : public engine::Component {
 public:
  // The bundle of the module's resources (texts, country table) as the app ships it.
  static constexpr const char* ResourcesBundle = "pellowminisafari_resources";

  // The template of the object that carries the ApplicationController and the flow animator.
  std::string applicationControllerTemplate;

  void Start() override;

  // The host context with its country code normalised: two letters upper-cased, digits mapped through the
  // host's "Countries" table, anything else none.
  static VTExternal::VTAppContextData GetAppContextData();
  static void InitLog();
  static void InitLocalization(const std::string& languageCode, const std::string& countryCode);
};

}  // namespace Tessant::PellowMiniSafari
