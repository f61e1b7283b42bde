/*
 * Reads the module's authored tables from a JSON resource, starts the application controller and
 * ties it to the save system and the host app. ApplicationInitializer::Start cleans up the host's
 * context, sets up localization, instantiates the controller and calls its Init. The controller's
 * constructor parses the tables; Init copies them into instances, and GetData offers the records
 * of those copies to the save manager. The copies must therefore exist before Load runs, and
 * loaded progress lands in them rather than in the authored tables.
 */
#include "safari/app/ApplicationController.h"

#include <exception>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/system/Application.h"
#include "engine/device/screen/Screen.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "safari/app/AnalyticsService.h"
#include "safari/app/Countries.h"
#include "safari/app/Utils.h"
#include "studiokit/app/ModuleLog.h"
#include "studiokit/app/HostHooks.h"
#include "studiokit/l10n/Service.h"
#include "studiokit/save/SaveLoadManager.h"

namespace Tessant::PellowMiniSafari {

namespace {

constexpr const char* kContentResource = "PellowMiniSafari/Tables";

// A curve written as [[x, y], ...], straight between the points.
engine::AnimationCurve ReadCurve(const engine::JsonNode& points) {
  std::vector<engine::Keyframe> keys;
  // A node that is not an array skips the loop and yields a curve without keys, while a malformed
  // point inside an array throws.
  for (size_t i = 0; points.IsArray() && i < points.Size(); ++i) {
    const engine::JsonNode p = points.At(i);
    if (!p.IsArray() || p.Size() != 2) throw engine::JsonError("a curve point is not [x, y]");
    keys.emplace_back(static_cast<float>(p.At(0).AsDouble()), static_cast<float>(p.At(1).AsDouble()));
  }
  // Giving both ends of a segment its slope as tangent makes the curve straight between them: [0,
  // 1] and [2, 5] give (5 - 1) / 2 = 2 on both sides. Two points at the same time get slope 0
  // instead of a division by zero. The first key's in tangent and the last key's out tangent keep
  // their defaults.
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    const float dt = keys[i + 1].time - keys[i].time;
    const float slope = dt != 0 ? (keys[i + 1].value - keys[i].value) / dt : 0.0f;
    keys[i].outTangent = slope;
    keys[i + 1].inTangent = slope;
  }
  return engine::AnimationCurve(std::move(keys));
}

// Leaves value untouched when the node is not an object. Callers use this by passing a default
// node when the array they need is absent.
template <class T>
void ReadFields(const engine::JsonNode& node, T& value) {
  if (node.IsObject()) engine::json::Read(node, value);
}

}  // namespace

// The JSON keys of an AnimalData besides its lock record.
template <class V>
void AnimalDataFields(V& v, AnimalData& a) {
  // A field added to AnimalData needs a line here too, or it keeps its default whatever the JSON
  // says.
  v("name", a.name);
  v("animalTemplate", a.animalTemplate);
  v("educationalTemplate", a.educationalTemplate);
  v("type", a.type);
  v("minWalkSpeed", a.minWalkSpeed);
  v("maxWalkSpeed", a.maxWalkSpeed);
  v("minRunSpeed", a.minRunSpeed);
  v("maxRunSpeed", a.maxRunSpeed);
  v("walkAccelerationRate", a.walkAccelerationRate);
  v("runAccelerationRate", a.runAccelerationRate);
  v("walkDecelerationRate", a.walkDecelerationRate);
  v("runDecelerationRate", a.runDecelerationRate);
  v("cardBoardImage", a.cardBoardImage);
  v("cardIconLocked", a.cardIconLocked);
  v("cardIconUnlocked", a.cardIconUnlocked);
  v("nameLocKey", a.nameLocKey);
  v("sizeLocKey", a.sizeLocKey);
  v("dietLocKey", a.dietLocKey);
  v("galleryBoardImage", a.galleryBoardImage);
  v("galleryIconLocked", a.galleryIconLocked);
  v("galleryIconUnlocked", a.galleryIconUnlocked);
  v("audioCustom", a.audioCustom);
  v("audioEat", a.audioEat);
  v("audioDrink", a.audioDrink);
  v("audioSleep", a.audioSleep);
  v("audioWalk", a.audioWalk);
  v("audioRun", a.audioRun);
}

// Sections are optional: one that is absent or of the wrong kind leaves its defaults. A root or a
// species that is not an object throws instead, as does a malformed curve point.
SafariContent SafariContent::FromJson(const std::string& text) {
  const engine::JsonNode root = engine::JsonNode::Parse(text);
  if (!root.IsObject()) throw engine::JsonError("the safari tables are not a JSON object");
  SafariContent c;

  const engine::JsonNode settings = root["generalSettings"];
  GeneralSettings& g = c.generalSettings;
  if (settings.IsObject()) {
    engine::json::FieldReader r{settings};
    r("saveGameName", g.saveGameName);
    r("qRCodeTarget", g.qRCodeTarget);
    r("arEnvironmentOpacity", g.arEnvironmentOpacity);
    r("arGainedStars", g.arGainedStars);
    r("cameraZoomOutDelay", g.cameraZoomOutDelay);
    r("cameraMaxXRotation", g.cameraMaxXRotation);
  }

  const engine::JsonNode animals = root["animals"];
  for (size_t i = 0; animals.IsArray() && i < animals.Size(); ++i) {
    const engine::JsonNode a = animals.At(i);
    if (!a.IsObject()) throw engine::JsonError("a species is not a JSON object");
    AnimalData data;
    engine::json::FieldReader r{a};
    AnimalDataFields(r, data);
    // The record is built from the id first, then filled from the same species object, but only if
    // "eduContents" is an array. Without that array it keeps just what the id gave it.
    data.unlockableContent = AnimalLockableContent(a["id"].AsString());
    ReadFields(a["eduContents"].IsArray() ? a : engine::JsonNode(), data.unlockableContent);
    c.animalTable.animalList.push_back(std::move(data));
  }

  const engine::JsonNode levels = root["levelTable"];
  LevelTable& lt = c.levelTable;
  if (levels.IsObject()) {
    engine::json::FieldReader r{levels};
    r("levelRounds", lt.levelRounds);
    r("maxEndlessDifficultyLevel", lt.maxEndlessDifficultyLevel);
    r("maxAnimalAngle", lt.maxAnimalAngle);
    r("maxAnimalDistance", lt.maxAnimalDistance);
    const engine::JsonNode curves = levels["curves"];
    const std::pair<const char*, engine::AnimationCurve*> named[] = {
        {"minJeepSpeed", &lt.minJeepSpeed},
        {"maxJeepSpeed", &lt.maxJeepSpeed},
        {"accelerationRate", &lt.accelerationRate},
        {"decelerationRate", &lt.decelerationRate},
        {"targetNumber", &lt.targetNumber},
        {"maxNumberOfNPCs", &lt.maxNumberOfNPCs},
        {"timeToSpawnNPC", &lt.timeToSpawnNPC},
        {"engagingTime", &lt.engagingTime},
        {"engagingUnloadSpeed", &lt.engagingUnloadSpeed},
        {"compassOrSonar", &lt.compassOrSonar},
        {"sonarPointVisibilityPercentage", &lt.sonarPointVisibilityPercentage},
        {"sonarSpeed", &lt.sonarSpeed},
        {"cameraCooldownTime", &lt.cameraCooldownTime},
        {"rotationSpeedMultiplier", &lt.rotationSpeedMultiplier},
        {"speedMultiplier", &lt.speedMultiplier},
    };
    // A curve the JSON leaves out keeps the table's default. One that is present replaces it
    // whole, even with an empty curve if its value is not an array.
    for (const auto& [name, curve] : named)
      if (curves.Has(name)) *curve = ReadCurve(curves[name]);
    const engine::JsonNode list = levels["levels"];
    for (size_t i = 0; list.IsArray() && i < list.Size(); ++i) {
      const engine::JsonNode l = list.At(i);
      Level level;
      // Levels are appended in JSON order, which GetAnimals later follows.
      level.lockableContent = LockableContent(l["id"].AsString());
      engine::json::FieldReader lr{l};
      lr("targetType", level.targetType);
      lr("difficultyLevel", level.difficultyLevel);
      lr("tilesBeforeTarget", level.tilesBeforeTarget);
      lr("maxAnimalAngle", level.maxAnimalAngle);
      lr("maxAnimalDistance", level.maxAnimalDistance);
      lt.levels.push_back(std::move(level));
    }
  }

  const engine::JsonNode quiz = root["quizTable"];
  if (quiz.IsObject()) {
    ReadFields(quiz["entries"].IsArray() ? quiz : engine::JsonNode(), c.quizTable.quizData);
    const engine::JsonNode quizzes = quiz["quizzes"];
    for (size_t i = 0; quizzes.IsArray() && i < quizzes.Size(); ++i) {
      const engine::JsonNode q = quizzes.At(i);
      // A quiz refers to its questions by id; the entries themselves are read separately into
      // quizData.
      std::vector<std::string> ids;
      engine::json::Read(q["questions"], ids);
      c.quizTable.quizzes.emplace_back(q["id"].AsString(), std::move(ids));
    }
  }
  return c;
}

// A missing resource or a failed parse is logged and answered with default content. The fallback
// covers everything: one malformed curve point discards the animals, settings and quizzes as well.
SafariContent SafariContent::Authored() {
  const std::optional<std::string> text = engine::Resources::LoadText(kContentResource);
  if (!text) {
    engine::Log::Error(std::string("PellowMiniSafari: the tables are missing: ") + kContentResource);
    return {};
  }
  try {
    return FromJson(*text);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("PellowMiniSafari: the tables cannot be read: ") + e.what());
    return {};
  }
}

// The tables are parsed once, and each part is moved into its own shared pointer. If reading
// failed, these still point to default tables rather than being null.
ApplicationController::ApplicationController() {
  SafariContent authored = SafariContent::Authored();
  levelTable = std::make_shared<LevelTable>(std::move(authored.levelTable));
  animalTable = std::make_shared<AnimalTable>(std::move(authored.animalTable));
  generalSettings = std::make_shared<GeneralSettings>(std::move(authored.generalSettings));
  quizTable = std::make_shared<QuizTable>(std::move(authored.quizTable));
}

ApplicationController::~ApplicationController() = default;

void ApplicationController::Awake() {
  BaseApplicationController::Awake();
  // The base's Awake has to run first, since this check follows it; a duplicate stops here and
  // does not initialise itself.
  if (IsDuplicate()) return;
  // Picks the overload without arguments, which creates no save manager.
  if (debug) Init();
}

// The module's notes stay quiet; the app's log stays on.
void ApplicationController::InitLog() { StudioKit::ModuleLog::SetQuiet(true); }

// A null table becomes an empty default one. A second call overwrites the instances, including
// progress held in them, and can invalidate pointers handed out by GetData.
void ApplicationController::CloneTables() {
  animalTableInstance = animalTable ? *animalTable : AnimalTable();
  levelTableInstance = levelTable ? *levelTable : LevelTable();
  quizTableInstance = quizTable ? *quizTable : QuizTable();
}

// The country code is ignored. Persistent data and tables are reset before Load, so the save is
// applied on top of fresh values; resetting them afterwards would wipe what was loaded.
void ApplicationController::Init(const std::string& /*countryCode*/, const std::string& folderNameSaving) {
  if (!levelTable) engine::Log::Error("[ApplicationController] level table is missing.");
  savingFolder = folderNameSaving;
  InitLog();
  persistentData = PersistentData(SaveLoadId::PersistentDataId);
  CloneTables();

  RegisterRecordClasses();
  saveLoadManager =
      std::make_unique<StudioKit::SaveLoadManager>(StudioKit::SaveType::Binary, StudioKit::SaveLoadManager::SafariModuleFolder);
  // The manager gets this controller as its root and must have it before Load, because the records
  // come from GetData.
  saveLoadManager->Register(*this);
  Load();

  AnalyticsService::TrackAppStart();
  engine::Application::SetTargetFrameRate(30);
  engine::QualitySettings::SetVSyncCount(2);
}

// Starts from the authored tables without setting up saving. If no manager was created earlier,
// Load and Save return at their null check and progress lasts only as long as this object.
void ApplicationController::Init() {
  if (!levelTable) engine::Log::Error("[ApplicationController] level table is missing.");
  CloneTables();
  AnalyticsService::TrackAppStart();
  engine::Application::SetTargetFrameRate(30);
  engine::QualitySettings::SetVSyncCount(2);
}

// The fallback is static so that the returned reference stays valid after the call. Without
// settings the save name is thus the default of GeneralSettings.
const GeneralSettings& ApplicationController::GetGeneralSettings() const {
  static const GeneralSettings kNone;
  return generalSettings ? *generalSettings : kNone;
}

void ApplicationController::Load() {
  if (!enableSaveGame || !saveLoadManager) return;
  saveLoadManager->Load(GetGeneralSettings().GetSaveGameName());
}

void ApplicationController::Save() {
  if (!enableSaveGame || !saveLoadManager) return;
  saveLoadManager->Save(GetGeneralSettings().GetSaveGameName());
}

// Empty until a save manager exists, so callers must not take the result for a usable path.
std::string ApplicationController::SaveFilePath() const {
  if (!saveLoadManager) return {};
  return saveLoadManager->ComputeFilePath(GetGeneralSettings().GetSaveGameName(), std::string());
}

// Lists the animals' records, then the levels', the quiz's and the persistent data. The pointers
// lead into this controller's own instances, so they must not outlive it.
std::vector<StudioKit::SaveLoadData*> ApplicationController::GetData() {
  std::vector<StudioKit::SaveLoadData*> data = animalTableInstance.GetData();
  for (StudioKit::SaveLoadData* record : levelTableInstance.GetData()) data.push_back(record);
  for (StudioKit::SaveLoadData* record : quizTableInstance.GetData()) data.push_back(record);
  data.push_back(&persistentData);
  return data;
}

// The limit itself is already endless: with a maximum story level of 10, level 9 is Story and 10
// is Endless.
GameMode ApplicationController::GetGameMode() const {
  return persistentData.currentLevel >= levelTableInstance.GetMaxStoryLevel() ? GameMode::Endless : GameMode::Story;
}

// Gives one entry per level, not per species: two levels with the same target yield the same
// pointer twice. A target without a table entry yields null, so callers must check.
std::vector<AnimalData*> ApplicationController::GetAnimals() {
  std::vector<AnimalData*> animals;
  for (const Level& level : levelTableInstance.levels) animals.push_back(animalTableInstance.GetAnimalData(level.targetType));
  return animals;
}

engine::Animator* ApplicationController::Animator() {
  // Looked up on first use and kept; while none is found, the next call searches again.
  if (!m_animator) m_animator = engine::Ref<engine::Animator>(Object().GetComponent<engine::Animator>());
  return m_animator.Get();
}

// Returns the context with CountryCode as an upper-case code or empty. Two letters are
// upper-cased, so "de" becomes "DE"; digits are looked up by id in the host's country table;
// anything else ends up empty.
VTExternal::VTAppContextData ApplicationInitializer::GetAppContextData() {
  VTExternal::VTAppContextData context = VTExternal::VTExternalInterface::Instance().GetAppContext();
  const std::string value = context.CountryCode;
  std::string normalised;
  if (Utils::MatchTwoLetterPattern(value)) {
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char ch : value) normalised += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  } else if (Utils::MatchOnlyDigitsPattern(value)) {
    auto& host = VTExternal::VTExternalInterface::Instance();
    // LoadResource may be unset; then, as with an unknown id, the code stays empty.
    const std::shared_ptr<std::string> table =
        host.LoadResource ? VTExternal::HostObjectAs<std::string>(host.LoadResource("Countries")) : nullptr;
    if (table) {
      try {
        const Countries countries = Countries::FromJson(*table);
        if (const CountriesEntry* entry = countries.GetCountryById(value)) normalised = entry->code;
      } catch (const std::exception& e) {
        // An unreadable table costs only the country code; startup goes on.
        engine::Log::Error(std::string("PellowMiniSafari: the country table cannot be read: ") + e.what());
      }
    }
  }
  context.CountryCode = normalised;
  return context;
}

void ApplicationInitializer::InitLog() { ApplicationController::InitLog(); }

void ApplicationInitializer::InitLocalization(const std::string& languageCode, const std::string& countryCode) {
  StudioKit::Localization::Service::CreateInstance(languageCode, countryCode);
}

void ApplicationInitializer::Start() {
  // A controller that already exists is kept, so starting again does not create a second one or
  // reload the save.
  if (ApplicationController::Instance()) return;
  InitLog();
  // Without the app the substitute host serves the context and the resources.
  if (!StudioKit::EnsureHost(StudioKit::SaveLoadManager::SafariModuleFolder, ResourcesBundle)) return;
  const VTExternal::VTAppContextData context = GetAppContextData();
  // Runs before the controller is instantiated, so the localization service exists by the time the
  // template's components come up.
  InitLocalization(context.LanguageCode, context.CountryCode);

  engine::SceneObject* object = engine::Instantiate(applicationControllerTemplate);
  ApplicationController* controller = object ? object->GetComponent<ApplicationController>() : nullptr;
  if (!controller) {
    engine::Log::Error("PellowMiniSafari: the application template carries no ApplicationController");
    return;
  }
  // The child's id, as text, becomes the controller's savingFolder.
  controller->Init(context.CountryCode, std::to_string(context.ChildID));
}

}  // namespace Tessant::PellowMiniSafari
