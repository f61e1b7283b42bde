/*
 * Ties the scene's objects to the drive's rules. The flow states find the manager through its
 * singleton instance and reach the view, the spline controller and the cameras from it, while news
 * travels back as signals. The manager's Awake must run before the round's parameters and the
 * sphere material are read. GameUI holds widget references and signals but makes no flow
 * decisions: it reports what was pressed, and listeners choose the next step.
 */
#pragma once
// One drive: the round built from the level table, its status and pause, the switch between the full 3D
// view and the AR view over the device camera picture, the end of the intro drive, and the progress a
// won round records. GameUI is the drive scene's interface.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "safari/app/AnimalTable.h"
#include "safari/app/FadingView.h"
#include "safari/level/LevelTable.h"
#include "studiokit/app/SceneSingleton.h"
#include "studiokit/ui/Popup.h"
#include "studiokit/ui/UIButton.h"
#include "studiokit/ui/UIView.h"
#include "safari/drive/JeepCamera.h"

namespace engine {
class Animator;
class Button;
class Camera;
class Canvas;
class Image;
class Material;
class Renderer;
}  // namespace engine

namespace Tessant::StudioKit::Localization {
class LocalizerTextPro;
}

namespace Tessant::StudioKit {
class DeviceCameraController;
}

namespace Tessant::PellowMiniSafari {

class AnimalCardListUI;
class CameraUI;
class NPCBase;
class SplineController;

// Scene references here may be empty, and the getters then return null, so callers test the
// result.
class GameUI : public FadingView {
 public:
  engine::Ref<engine::Canvas> uiCanvas;
  engine::Ref<CameraUI> cameraUI;
  engine::Ref<AnimalCardListUI> animalCardListUI;
  engine::Ref<StudioKit::Safari::Popup> introPopup, confirmPopup, savePhotoPopup, storagePermissionPopup,
      savedPhotoPopup, tutorialPopup;
  // The tutorial popup's words, which say how to look round: by dragging, or by turning the device.
  engine::Ref<StudioKit::Localization::LocalizerTextPro> tutorialMessage;
  // Localization keys for the popup text; SetARTutorialType() picks one from the camera's movement
  // type.
  static constexpr const char* TutorialDragKey = "popup_drive_tutorial";
  static constexpr const char* TutorialGyroKey = "popup_drive_tutorial_gyro";
  engine::Ref<engine::Button> backButton, helpButton, acceptPhotoButton;
  // The mask, cameraPanel and cameraButton are shown and hidden together by SetPhotoUIEnabled().
  engine::Ref<engine::SceneObject> maskPanel;
  engine::Ref<StudioKit::Safari::UIObject> cameraPanel;
  engine::Ref<StudioKit::Safari::UIButton> cameraButton;
  engine::Ref<StudioKit::Safari::UIButton> skipButton;
  engine::Ref<StudioKit::Safari::UIObject> cinematicBars;

  // The helpButton widget raises onInfoButtonPressed, not onHelpButtonClicked, which is raised by
  // OnHelpButtonClicked(). Listeners that want the drive's help button need the former.
  engine::Signal<> onHelpButtonClicked, onTutorialCloseButtonClicked, onInfoPanelPressed, onBackButtonPressed,
      onQuitPopupConfirmed, onIntroPopupConfirmed, onInfoButtonPressed, onSavePhoto, onDontSavePhoto,
      onSavedPhotoPopupClosed, onStoragePermissionPopup;
  engine::Signal<bool> onPopupShown, onSavePopupShown;
  std::vector<std::function<void()>> onStoragePermissionAccepted, onStoragePermissionDenied;

  void ExtendStart() override;

  void SetPhotoUIEnabled(bool flag);
  void ShowSavePhotoPopup();
  void SelectExit();
  void SetARTutorialType(MoveCamera::MovementType type);
  void AttachPhotoClickedLogic();
  void OnHelpButtonClicked() { onHelpButtonClicked(); }
  void OnTutorialCloseButtonClicked() { onTutorialCloseButtonClicked(); }

  CameraUI* GetCameraUI() const { return cameraUI.Get(); }
  AnimalCardListUI* GetAnimalCardListUI() const { return animalCardListUI.Get(); }
  StudioKit::Safari::Popup* GetIntroPopup() const { return introPopup.Get(); }
  StudioKit::Safari::Popup* GetConfirmPopup() const { return confirmPopup.Get(); }
  StudioKit::Safari::Popup* GetTutorialPopup() const { return tutorialPopup.Get(); }
  StudioKit::Safari::Popup* GetSavePhotoPopup() const { return savePhotoPopup.Get(); }
  StudioKit::Safari::Popup* GetSavedPhotoPopup() const { return savedPhotoPopup.Get(); }
  StudioKit::Safari::Popup* GetStoragePermissionPopup() const { return storagePermissionPopup.Get(); }
  StudioKit::Safari::UIObject* GetCinematicBars() const { return cinematicBars.Get(); }
  StudioKit::Safari::UIButton* GetSkipButton() const { return skipButton.Get(); }
  // Returns the scene object that carries the button, so callers can hide all of it; null when no
  // button is set.
  engine::SceneObject* GetExitButton() const;
  engine::SceneObject* GetHelpButton() const;
  engine::Canvas* GetCanvas() const { return uiCanvas.Get(); }
  engine::SceneObject* GetMaskPanel() const { return maskPanel.Get(); }
  StudioKit::Safari::UIObject* GetCameraPanel() const { return cameraPanel.Get(); }
  StudioKit::Safari::UIButton* GetCameraButton() const { return cameraButton.Get(); }
};

// A scene singleton, so code that may run without a drive scene has to test Instance() for null.
class GameManager : public StudioKit::SceneSingleton<GameManager> {
 public:
  enum class GameStatus : int32_t { Menu = 0, Game = 1, Won = 2, Lost = 3 };

  engine::Ref<Player> player;
  engine::Ref<SplineController> splineController;
  engine::Ref<GameUI> gameUI;
  engine::Ref<MoveCamera> moveCamera;
  // A camera in the scene that is switched on and off for AR; the device's physical camera is
  // handled through webcamController.
  engine::Ref<engine::Camera> ARCamera;
  engine::Ref<StudioKit::DeviceCameraController> webcamController;
  engine::Ref<engine::SceneObject> ARPanel;
  // Source material for the sphere. Awake copies it, and only the copy is changed.
  std::shared_ptr<engine::Material> environmentMaterial;
  engine::Ref<engine::Renderer> sphere;
  engine::Ref<engine::SceneObject> TwoDsBackground;
  engine::Ref<engine::Camera> cinematicCamera;
  // Objects that swap their active state when the intro is skipped; those that end up inactive can
  // then be destroyed by RemoveCinematicElements().
  std::vector<engine::Ref<engine::SceneObject>> cinematicElements;
  engine::Ref<engine::Transform> jeepToLower, playerToUpper;
  // Local y values that SkipIntroCinematic() gives to jeepToLower and playerToUpper.
  float jeepLocalPos = 0, playerLocalPos = 0;
  // True while the intro drive is still to be played. The tutorial state reads it on entry to
  // choose between starting the movement and going straight to the end of the intro.
  bool startFromBeginning = true;

  // Raised by Update() when the player reaches the end of the intro with camera movement off.
  // Movement is already enabled when listeners run.
  engine::Signal<> onIntroComplete;
  engine::Signal<NPCBase*> OnNPCInstantiate, OnNPCDestroy;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Replaces the current round's parameters and passes the target species on to the application.
  // Without an application the parameters stay at their defaults.
  void InitLevel();
  LevelParameters CreateNewLevel();
  // The story level of the current progress (wrapping it first when every round was played); null without
  // levels.
  Level* GetCurrentStoryLevel();
  // Advances the endless difficulty as a side effect, so it must not be called merely to look at
  // the value.
  int32_t GetEndlessDifficultyLevel();
  // Advances progress, unlocks the level's content and its species, and saves at once. The
  // counters move on every call, so call it once per won round.
  void UnlockCurrentLevel();
  // Refers to the manager's own copy, which InitLevel() overwrites; copy it if it must outlive the
  // round.
  const LevelParameters& GetLevelParameters() const { return levelParameter; }
  void SetStatus(GameStatus status) { gameStatus = status; }
  GameStatus GetStatus() const { return gameStatus; }
  void SetTargetEngaged(NPCBase* npc);
  NPCBase* GetNPCTarget() const;

  // Stops or restarts the spline movement along with the flag; asking for the current state does
  // nothing.
  void SetPauseEnabled(bool flag);
  bool IsGamePaused() const { return pause; }

  // Records the mode as well as applying it, because OnDestroy() uses the record to decide whether
  // to stop the device camera.
  void SetGameRenderingMode(RenderingMode mode);
  void SetARCameraEnabled(bool flag);
  void SetARCanvasEnabled(bool flag);
  void SetSphereOpacity(float alpha);
  void Set2dBackgroundEnabled(bool flag);
  void SetCameraParameters();
  // Also affects intro detection: Update() looks for the end of the intro only while movement is
  // off.
  void SetCameraMovement(bool flag);
  bool GetCameraMovement() const;

  void SkipIntroCinematic();
  void RemoveCinematicElements();

  Player* GetPlayer() const { return player.Get(); }
  SplineController* GetSplineController() const { return splineController.Get(); }
  MoveCamera* GetMoveCamera() const { return moveCamera.Get(); }
  engine::Camera* GetCinematicCamera() const { return cinematicCamera.Get(); }
  GameUI* GetGameUI() const { return gameUI.Get(); }
  // The manager keeps ownership. Null before Awake, and afterwards too if no source material was
  // set.
  engine::Material* EnvironmentMaterialInstance() const { return environmentMaterialInstance.get(); }

 private:
  engine::Camera* ViewCamera() const;

  engine::Ref<NPCBase> target;
  LevelParameters levelParameter;
  GameStatus gameStatus = GameStatus::Menu;
  std::vector<engine::Ref<NPCBase>> npcList;
  // Points into the application's animal table without owning the entries; rebuilt on each
  // CreateNewLevel() call.
  std::vector<AnimalData*> elegibleAnimalsDataList;
  // Species of the last round, kept out of the next random draw once firstPlay is false.
  EAnimalType previousTargetType = EAnimalType::None;
  bool firstPlay = true;
  bool pause = false;
  // Number of endless rounds requested so far; the cap is applied to the returned value, not to
  // this counter.
  int32_t endlessDifficultyLevel = 0;
  std::shared_ptr<engine::Material> environmentMaterialInstance;
  RenderingMode m_mode = RenderingMode::Undefined;
};

}  // namespace Tessant::PellowMiniSafari
