/*
 * Runs one of two routines, chosen in Run by the bypass flag. The normal path shows the surprise
 * over the camera picture, waits for a tap on Play, then swaps to the board and reveals the
 * surprise, whose callback starts the game stage. The bypass path builds the board at once and
 * starts the same game stage after a delay. SetFallbackView must come before Initialize, which
 * hands the scene camera to the canvas.
 */
#include "camservice/ARFallbackModule.h"

#include <utility>

#include "camservice/CameraFeedView.h"
#include "camservice/argames/ARConstants.h"
#include "camservice/argames/ARGameEnvironment.h"
#include "camservice/argames/ARGameRotateAround.h"
#include "content/surprises/SurpriseLoadResult.h"
#include "engine/device/capture/DeviceCamera.h"
#include "engine/media/drawing/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/controls/Button.h"
#include "services/accounts/Child.h"

namespace vta {

void ARFallbackModule::SetCamTexture(std::shared_ptr<engine::DeviceCamera> camera) {
  m_CamTexture = std::move(camera);
  CameraFeedView::Show(m_CamTexture.get(), CamFeed.Get());
  if (RatioFitter) RatioFitter->SetEnabled(false);
}

void ARFallbackModule::SetFallbackView(engine::Camera* sceneCamera, std::shared_ptr<engine::DeviceCamera> camTexture) {
  SceneCamera = sceneCamera;
  SetCamTexture(std::move(camTexture));
}

void ARFallbackModule::Initialize() {
  if (Canvas) Canvas->worldCamera = SceneCamera;
  // The flag keeps a repeated call from adding a second listener.
  if (Play && !m_PlayBound) {
    m_PlayListener = Play->onClick.AddListener([this] { OnPlay(); });
    m_PlayBound = true;
  }
}

void ARFallbackModule::Run(int surpriseID, std::shared_ptr<SurpriseLoadResult> loadResult,
                           CompletionCallback onComplete, bool bypassUnlockAnimation) {
  // The base call comes first because it stores the bypass flag and the surprise that the routines
  // read.
  ARBaseModule::Run(surpriseID, std::move(loadResult), std::move(onComplete), bypassUnlockAnimation);
  StartCoroutine(BypassUnlockAnimation ? BypassStage() : CameraStage());
}

// Only a model that is shown at once is scaled, to half size; a picture token, or a model made
// hidden for the bypass path, keeps its own scale. Surprise becomes null when no object could be
// made.
void ARFallbackModule::ShowSurpriseObject(bool shown) {
  engine::Transform* parent = SurpriseShow ? &SurpriseShow->GetTransform() : nullptr;
  engine::SceneObject* object = MakeSurpriseObject(parent);
  Surprise = object;
  if (!object) return;
  if (SurpriseData && !SurpriseData->Is2D && shown)
    object->GetTransform().SetLocalScale(engine::Vector3(ShownSurpriseScale, ShownSurpriseScale, ShownSurpriseScale));
  object->SetActive(shown);
}

engine::Routine ARFallbackModule::CameraStage() {
  if (SurpriseData) ShowSurpriseObject(true);
  co_yield engine::WaitForSeconds{PlayDelay};
  if (Play) Play->Object().SetActive(true);
}

void ARFallbackModule::OnPlay() {
  // Play stays on screen until BoardStage hides it, so the flag stops a second tap from building a
  // second board.
  if (m_Played) return;
  m_Played = true;
  StartCoroutine(BoardStage());
}

void ARFallbackModule::SetUpOrbit() {
  if (!SceneCamera) return;
  engine::SceneObject& cameraObject = SceneCamera->Object();
  RotateCamera = cameraObject.GetComponent<ARGameRotateAround>();
  // An orbit component already on the camera is reused and set up again, so the camera does not
  // collect several.
  if (!RotateCamera) RotateCamera = cameraObject.AddComponent<ARGameRotateAround>();
  RotateCamera->Initialize(GamePlaceholder ? &GamePlaceholder->GetTransform() : nullptr, SceneCamera.Get(),
                           OrbitDistance, OrbitXAngle, OrbitYAngle, OrbitSpeed, OrbitMinRot, OrbitMaxRot);
}

engine::Routine ARFallbackModule::BoardStage() {
  if (Surprise) Surprise->SetActive(false);
  if (CamFeed) CamFeed->Object().SetActive(false);
  if (m_CamTexture) m_CamTexture->Stop();
  if (Play) Play->Object().SetActive(false);
  SetUpOrbit();
  CurrentStage = ARModuleStage::SpawnEnvironment;
  if (!SpawnEnvironment(true)) co_return;
  co_yield engine::WaitForSeconds{BoardSpawnWait};
  // The game stage sets UnlockedAnimation, so the voice has to be decided before it starts: it
  // plays for a surprise not yet marked as unlocked.
  if (!ChildSurpriseData || !ChildSurpriseData->UnlockedAnimation) PlayVoice(ARConstants::Congratulation, true);
  // The board is tested again because it may have gone during the 2.5 s wait.
  if (!ArGameEnvironment) co_return;
  engine::Ref<ARFallbackModule> self(this);
  // The game starts only when the board reports the reveal done. The callback holds the module by
  // reference and reads Surprise at that moment.
  ArGameEnvironment->ShowSurprise(Surprise.Get(), [self] {
    if (self) self->StartCoroutine(self->StartGameStage(false, self->Surprise.Get()));
  }, SurpriseID);
}

engine::Routine ARFallbackModule::BypassStage() {
  if (CamFeed) CamFeed->Object().SetActive(false);
  if (Play) Play->Object().SetActive(false);
  ShowSurpriseObject(false);
  SetUpOrbit();
  CurrentStage = ARModuleStage::StartGame;
  if (!SpawnEnvironment(true)) co_return;
  // Needs no test of the board: SpawnEnvironment has just returned true and nothing has been
  // yielded since.
  ArGameEnvironment->PlaceSurpriseLeftSide(Surprise.Get());
  co_yield engine::WaitForSeconds{BypassGameDelay};
  StartCoroutine(StartGameStage(false, Surprise.Get()));
}

void ARFallbackModule::Update() {
  // Runs each frame in both phases, while the orbit is adjusted only once the board exists.
  CameraFeedView::Update(m_CamTexture.get(), CamFeed.Get(), RatioFitter.Get());
  // The cubes and the surprise stay whole on the screen, however many the answer needs.
  if (RotateCamera && ArGameEnvironment) RotateCamera->KeepInView(ArGameEnvironment->PlayPoints(), KeepInViewMargin);
}

void ARFallbackModule::OnDestroy() {
  // The flag tells whether m_PlayListener holds a real listener, since its initial 0 does not.
  if (m_PlayBound && Play) Play->onClick.RemoveListener(m_PlayListener);
  m_PlayBound = false;
}

}  // namespace vta
