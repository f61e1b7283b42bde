/*
 * Builds one drive round, runs it and wires up its interface. Awake picks the level and prepares
 * the sphere material and device camera, the flow states then set the view mode, and Update
 * watches the player's position to announce the end of the intro. Unlocking a level advances the
 * saved progress, from which the next level choice is made. Pausing passes through the manager to
 * the spline controller, while GameUI turns widget clicks into signals for the flow states. Scene
 * references are tested before use, so a scene that lacks a part skips that step.
 */
#include "safari/drive/GameManager.h"

#include "studiokit/l10n/Localizers.h"

#include "engine/core/Time.h"
#include "engine/device/screen/Screen.h"
#include "engine/math/Random.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Renderer.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "safari/animals/Animals.h"
#include "safari/app/AnalyticsService.h"
#include "safari/app/ApplicationController.h"
#include "safari/drive/Track.h"
#include "studiokit/camera/DeviceCameraController.h"

namespace Tessant::PellowMiniSafari {

namespace {
ApplicationController* App() { return ApplicationController::Instance(); }
}  // namespace

// ---- the drive view ----

void GameUI::ExtendStart() {
  if (engine::Button* b = backButton.Get()) b->onClick.AddListener([this] { onBackButtonPressed(); });
  if (engine::Button* b = helpButton.Get()) b->onClick.AddListener([this] { onInfoButtonPressed(); });
  if (StudioKit::Safari::Popup* p = confirmPopup.Get()) {
    // Declining to quit is what lifts the pause set by SelectExit(). The confirm handler below
    // only raises its signal and leaves the pause as it is.
    p->onCloseButtonPressed.Connect([this] {
      if (GameManager* manager = GameManager::Instance()) manager->SetPauseEnabled(false);
      onPopupShown(false);
    });
    p->onConfirmButtonPressed.Connect([this] { onQuitPopupConfirmed(); });
  }
  if (StudioKit::Safari::Popup* p = savePhotoPopup.Get()) {
    p->onConfirmButtonPressed.Connect([this] { onSavePhoto(); });
    p->onCloseButtonPressed.Connect([this] { onDontSavePhoto(); });
  }
  if (StudioKit::Safari::Popup* p = savedPhotoPopup.Get()) {
    // Both buttons raise the same signal, as there is nothing to choose; the storage permission
    // popup below does likewise.
    p->onConfirmButtonPressed.Connect([this] { onSavedPhotoPopupClosed(); });
    p->onCloseButtonPressed.Connect([this] { onSavedPhotoPopupClosed(); });
  }
  if (StudioKit::Safari::Popup* p = introPopup.Get())
    p->onConfirmButtonPressed.Connect([this] { onIntroPopupConfirmed(); });
  if (StudioKit::Safari::Popup* p = storagePermissionPopup.Get()) {
    p->onCloseButtonPressed.Connect([this] { onStoragePermissionPopup(); });
    p->onConfirmButtonPressed.Connect([this] { onStoragePermissionPopup(); });
  }
}

// Pauses the drive before asking, so that it does not run on behind the question.
void GameUI::SelectExit() {
  if (GameManager* manager = GameManager::Instance()) manager->SetPauseEnabled(true);
  if (StudioKit::Safari::Popup* p = confirmPopup.Get()) p->Show();
  onSavePopupShown(true);
}

void GameUI::ShowSavePhotoPopup() {
  if (StudioKit::Safari::Popup* p = savePhotoPopup.Get()) p->Show();
  onSavePopupShown(true);
}

void GameUI::SetPhotoUIEnabled(bool flag) {
  if (engine::SceneObject* mask = maskPanel.Get()) mask->SetActive(flag);
  if (StudioKit::Safari::UIButton* button = cameraButton.Get()) button->Object().SetActive(flag);
  if (StudioKit::Safari::UIObject* panel = cameraPanel.Get()) {
    if (flag)
      panel->Show();
    else
      panel->Hide();
  }
}

// Sets the popup's animation and its text from the same movement type, so that the two agree: Gyro
// gives the gyro animation and TutorialGyroKey, any other type the drag versions.
void GameUI::SetARTutorialType(MoveCamera::MovementType type) {
  StudioKit::Safari::Popup* popup = tutorialPopup.Get();
  engine::Animator* animator = popup ? popup->GetAnimator() : nullptr;
  if (animator) animator->SetBool(FSM_Animation::USE_GYRO, type == MoveCamera::MovementType::Gyro);
  if (StudioKit::Localization::LocalizerTextPro* message = tutorialMessage.Get())
    message->UpdateLocalization(type == MoveCamera::MovementType::Gyro ? TutorialGyroKey : TutorialDragKey);
}

// Adds a listener on each call and keeps no id for removing it, so call it once per view.
void GameUI::AttachPhotoClickedLogic() {
  if (engine::Button* b = acceptPhotoButton.Get()) b->onClick.AddListener([this] { ShowSavePhotoPopup(); });
}

engine::SceneObject* GameUI::GetExitButton() const { return backButton ? &backButton->Object() : nullptr; }
engine::SceneObject* GameUI::GetHelpButton() const { return helpButton ? &helpButton->Object() : nullptr; }

// ---- the round ----

void GameManager::Awake() {
  SceneSingleton::Awake();
  // Fixes the round's target early, so GetLevelParameters() and the application's current animal
  // are set before the flow states ask for them.
  InitLevel();
  engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
  if (environmentMaterial) {
    // The sphere gets its own copy, so SetSphereOpacity() changes this drive's material and not
    // the shared source.
    environmentMaterialInstance = engine::Material::Instantiate(*environmentMaterial);
    if (engine::Renderer* renderer = sphere.Get()) renderer->SetMaterial(environmentMaterialInstance);
  }
  ApplicationController* app = App();
  m_mode = app ? app->GetRenderingMode() : RenderingMode::Normal;
  // Only prepares the device camera; SetGameRenderingMode() starts it and OnDestroy() stops it.
  if (m_mode == RenderingMode::AR)
    if (StudioKit::DeviceCameraController* camera = webcamController.Get()) camera->Init();
  pause = false;
}

void GameManager::OnDestroy() {
  engine::Screen::SetSleepTimeout(engine::SleepTimeout::SystemSetting);
  // Leaving the drive keeps where it got to (the menu reads the file again when it opens).
  if (ApplicationController* app = App()) app->Save();
  if (m_mode == RenderingMode::AR)
    if (StudioKit::DeviceCameraController* camera = webcamController.Get()) camera->StopCamera();
}

void GameManager::Update() {
  MoveCamera* view = moveCamera.Get();
  Player* rig = player.Get();
  // The intro ends once the player reaches z = 15 with camera movement still off: 14.9 does
  // nothing, 15.0 fires. Enabling movement makes this test fail on later frames, so the signal
  // goes out once unless movement is switched off again.
  if (view && rig && !view->GetMovementEnabled() && rig->GetTransform().Position().z >= 15.0f) {
    SetCameraMovement(true);
    onIntroComplete();
  }
}

void GameManager::InitLevel() {
  levelParameter = CreateNewLevel();
  if (ApplicationController* app = App()) app->SetCurrentAnimalType(levelParameter.npcTarget);
}

// Story levels come first. The random draw below is reached only when GetCurrentStoryLevel()
// returns null, which with an application present means that the level table is empty.
LevelParameters GameManager::CreateNewLevel() {
  elegibleAnimalsDataList.clear();
  ApplicationController* app = App();
  if (!app) return {};
  if (Level* level = GetCurrentStoryLevel()) {
    firstPlay = false;
    previousTargetType = level->targetType;
    return app->GetLevelTable().CreateLevel(level->difficultyLevel, level->targetType);
  }
  for (AnimalData& animal : app->GetAnimalTable().animalList)
    if (animal.unlockableContent.Unlocked() && (firstPlay || animal.type != previousTargetType))
      elegibleAnimalsDataList.push_back(&animal);
  if (elegibleAnimalsDataList.empty()) return {};
  // Relies on Range excluding its upper bound: with 3 candidates the valid indices are 0 to 2.
  AnimalData* drawn = elegibleAnimalsDataList[static_cast<size_t>(
      engine::Random::Range(0, static_cast<int>(elegibleAnimalsDataList.size())))];
  firstPlay = false;
  previousTargetType = drawn->type;
  return app->GetLevelTable().CreateLevel(GetEndlessDifficultyLevel(), drawn->type);
}

// Not a plain getter: when progress has passed the last round it resets the counter and quiz index
// and saves.
Level* GameManager::GetCurrentStoryLevel() {
  ApplicationController* app = App();
  if (!app) return nullptr;
  LevelTable& table = app->GetLevelTable();
  const int32_t n = table.GetNumLevels();
  // Also guards the modulo below against division by zero.
  if (n == 0) return nullptr;
  PersistentData& data = app->GetPersistentData();
  // One counter runs through all rounds. With 5 levels and 2 rounds, 7 selects level index 2 (7 %
  // 5), and 10 wraps to 0.
  if (data.currentLevel >= table.GetLevelRounds() * n) {
    data.SetQuizQuestionIndex(-1);
    data.SetCurrentLevel(0);
    app->Save();
  }
  return &table.levels[static_cast<size_t>(data.currentLevel % n)];
}

// Every call raises the difficulty by one step, so call it once per round. With a cap of 3,
// successive calls give 1, 2, 3, 3; the counter itself keeps growing.
int32_t GameManager::GetEndlessDifficultyLevel() {
  endlessDifficultyLevel += 1;
  ApplicationController* app = App();
  const int32_t cap = app ? app->GetLevelTable().GetMaxEndlessDiffultyLevel() : endlessDifficultyLevel;
  return std::min(endlessDifficultyLevel, cap);
}

void GameManager::UnlockCurrentLevel() {
  ApplicationController* app = App();
  if (!app) return;
  // Must be fetched before the counters advance, or the next level would be unlocked instead of
  // the one just played.
  Level* level = GetCurrentStoryLevel();
  PersistentData& data = app->GetPersistentData();
  data.currentLevel += 1;
  data.globalCurrentLevel += 1;
  AnalyticsService::TrackTotalRounds(data.globalCurrentLevel);
  // On a replay the level is already unlocked, so only the counters move.
  if (level && !level->lockableContent.Unlocked()) {
    level->lockableContent.SetUnlocked(true);
    if (AnimalData* species = app->GetAnimalTable().GetAnimalData(level->targetType))
      species->unlockableContent.SetUnlocked(true);
  }
  // What the child photographed is kept at once: the menu reads the file again, and the app may be closed
  // before any later write.
  app->Save();
}

void GameManager::SetTargetEngaged(NPCBase* npc) { target = engine::Ref<NPCBase>(npc); }
NPCBase* GameManager::GetNPCTarget() const { return target.Get(); }

void GameManager::SetPauseEnabled(bool flag) {
  // Repeated requests are dropped and pauses are not counted: a single false ends the pause
  // however many times true was sent.
  if (flag == pause) return;
  if (SplineController* driver = splineController.Get()) {
    if (flag)
      driver->StopMovement();
    else
      driver->StartMovement();
  }
  pause = flag;
}

// ---- view and camera ----

engine::Camera* GameManager::ViewCamera() const {
  if (MoveCamera* view = moveCamera.Get())
    if (engine::Camera* camera = view->GetComponent<engine::Camera>()) return camera;
  return player ? player->GetCamera() : nullptr;
}

void GameManager::SetGameRenderingMode(RenderingMode mode) {
  m_mode = mode;
  const bool ar = mode == RenderingMode::AR;
  if (engine::SceneObject* panel = ARPanel.Get()) panel->SetActive(ar);
  if (ar)
    if (StudioKit::DeviceCameraController* camera = webcamController.Get()) camera->StartCamera();
  if (engine::Camera* camera = ViewCamera())
    camera->clearFlags = ar ? engine::CameraClearFlags::Depth : engine::CameraClearFlags::SolidColor;
}

void GameManager::SetARCameraEnabled(bool flag) {
  if (ARCamera) ARCamera->Object().SetActive(flag);
}
void GameManager::SetARCanvasEnabled(bool flag) {
  if (engine::SceneObject* panel = ARPanel.Get()) panel->SetActive(flag);
}
void GameManager::Set2dBackgroundEnabled(bool flag) {
  if (engine::SceneObject* backdrop = TwoDsBackground.Get()) backdrop->SetActive(flag);
}

void GameManager::SetSphereOpacity(float alpha) {
  if (!environmentMaterialInstance) return;
  // Reads the current colour and replaces only its alpha, so the tint is kept.
  engine::Color c = environmentMaterialInstance->color();
  c.a = alpha;
  environmentMaterialInstance->SetColor("_Color", c);
}

void GameManager::SetCameraParameters() {
  MoveCamera* view = moveCamera.Get();
  if (!view) return;
  if (ApplicationController* app = App()) view->SetMaxXRotation(app->GetGeneralSettings().GetCameraMaxXRotation());
  if (GameUI* ui = gameUI.Get()) ui->SetARTutorialType(view->GetMovementType());
}

void GameManager::SetCameraMovement(bool flag) {
  if (MoveCamera* view = moveCamera.Get()) view->SetMovementEnabled(flag);
}
bool GameManager::GetCameraMovement() const { return moveCamera && moveCamera->GetMovementEnabled(); }

// ---- the intro cinematic ----

namespace {
void GiveARCanvasTheViewCamera(engine::SceneObject* panel, engine::Camera* camera) {
  if (!panel) return;
  if (engine::Canvas* canvas = panel->GetComponent<engine::Canvas>()) canvas->worldCamera = engine::Ref<engine::Camera>(camera);
}
}  // namespace

// Puts the scene in its after-intro state without playing the drive. Only the heights of the jeep
// and player change; their x and z stay.
void GameManager::SkipIntroCinematic() {
  if (engine::Transform* jeep = jeepToLower.Get()) {
    const engine::Vector3 p = jeep->LocalPosition();
    jeep->SetLocalPosition({p.x, jeepLocalPos, p.z});
  }
  if (engine::Transform* rig = playerToUpper.Get()) {
    const engine::Vector3 p = rig->LocalPosition();
    rig->SetLocalPosition({p.x, playerLocalPos, p.z});
  }
  for (const engine::Ref<engine::SceneObject>& element : cinematicElements)
    if (element) element->SetActive(!element->ActiveSelf());
  GiveARCanvasTheViewCamera(ARPanel.Get(), ViewCamera());
  // Makes the tutorial state treat the intro as finished when it is entered.
  startFromBeginning = false;
}

// Destroys whatever is inactive at the time of the call, so elements still waiting to be shown
// must be switched on first, as the flip in SkipIntroCinematic() does.
void GameManager::RemoveCinematicElements() {
  for (const engine::Ref<engine::SceneObject>& element : cinematicElements)
    if (element && !element->ActiveSelf()) engine::Destroy(element.Get());
  GiveARCanvasTheViewCamera(ARPanel.Get(), ViewCamera());
}

}  // namespace Tessant::PellowMiniSafari
