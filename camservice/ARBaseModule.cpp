/*
 * Holds what both views of a surprise share, as steps that derived modules put in order. Run comes
 * first, because the later steps read the surprise, the completion callback and the child's record
 * it stores. SpawnEnvironment and MakeSurpriseObject turn names from the service's data into
 * template paths and make instances of them, and StartGameStage then loads the game's store. When
 * that store reports completion, OnGameComplete passes it on to the callback given to Run. Missing
 * data or an unknown template ends a step early with false, null or a finished routine, so callers
 * must check before going on.
 */
#include "camservice/ARBaseModule.h"

#include <utility>

#include "appbase/localization/TextElementExt.h"
#include "appbase/localization/VTLanguageManager.h"
#include "camservice/argames/ARGameActions.h"
#include "camservice/argames/ARGameEnvironment.h"
#include "camservice/argames/letters/ARLettersActions.h"
#include "camservice/argames/ARStoreInterface.h"
#include "camservice/argames/ARSurprise2DToken.h"
#include "content/manager/ContentManager.h"
#include "appbase/model/SPUpdateSurprise.h"
#include "content/surprises/SurpriseLoadResult.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/media/images/Sprite.h"
#include "engine/ui/Text.h"
#include "framework/App/VTDispatcher.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "services/accounts/Child.h"

namespace vta {

namespace {

// A value without a case falls out of the switch and is named by its number, so a type with value
// 7 would be reported as "7".
std::string GameTypeName(ARGameType type) {
  switch (type) {
    case ARGameType::Unknown: return "Unknown";
    case ARGameType::Letters: return "Letters";
  }
  return std::to_string(static_cast<int>(type));
}

}  // namespace

// Line ends and spaces are cut from the end only, so "boards/a\r\n" becomes "boards/a" while
// leading spaces stay part of the path. A non-empty result is therefore always a path the engine's
// templates know, and callers use emptiness as their only test.
std::string TemplatePathOfAsset(const std::string& text) {
  std::string path = text;
  while (!path.empty() && (path.back() == '\n' || path.back() == '\r' || path.back() == ' ')) path.pop_back();
  if (path.empty() || !engine::Engine::Current().Templates().Has(path)) return {};
  return path;
}

// The forms are tried in turn: a template object by its path, then text, then raw bytes read as
// text. All go through the same trimming and lookup, and an asset of no such form gives an empty
// path.
std::string TemplatePathOfResource(const VTExternal::HostObject& asset) {
  if (auto named = VTExternal::HostObjectAs<engine::ObjectTemplate>(asset)) return TemplatePathOfAsset(named->path);
  if (auto text = VTExternal::HostObjectAs<std::string>(asset)) return TemplatePathOfAsset(*text);
  if (auto bytes = VTExternal::HostObjectAs<std::vector<uint8_t>>(asset))
    return TemplatePathOfAsset(std::string(bytes->begin(), bytes->end()));
  return {};
}

void ARBaseModule::Run(int surpriseID, std::shared_ptr<SurpriseLoadResult> loadResult, CompletionCallback onComplete,
                       bool bypassUnlockAnimation) {
  SurpriseID = surpriseID;
  SurpriseData = std::move(loadResult);
  GoToSurpriseLand = std::move(onComplete);
  std::shared_ptr<Child> child = Child::Current();
  ChildSurpriseData = child ? child->GetSurpriseData(surpriseID) : nullptr;
  // With no current child, or no record for this surprise, a fresh record stands in, so that
  // StartGameStage can set its flag without a null check.
  if (!ChildSurpriseData) ChildSurpriseData = std::make_shared<vta::ChildSurpriseData>();
  BypassUnlockAnimation = bypassUnlockAnimation;
}

void ARBaseModule::ShowMessage(const std::string& key) {
  if (MessageBoxAnimator) MessageBoxAnimator->SetBool(HiddenParameter, false);
  if (MessageText) TextElementExt::SetLocalizedText(MessageText.Get(), key, false);
}

void ARBaseModule::HideMessageBox() {
  if (MessageBoxAnimator) MessageBoxAnimator->SetBool(HiddenParameter, true);
}

float ARBaseModule::PlayVoice(const std::string& key, bool allowSpeech) {
  // Without a language manager nothing is played and the result is 0.
  return VTLanguageManager::HasInstance() ? VTLanguageManager::Instance()->PlayVoice(key, allowSpeech) : 0.0f;
}

void ARBaseModule::OnClose() {
  // CurrentARStore is a plain pointer to an interface, so the reference to its component is tested
  // before the store is asked anything. A view closed before a game was loaded, or after it was
  // completed, reports nothing.
  if (!CurrentARStore || !CurrentARStoreComponent || CurrentARStore->IsGameCompleted()) return;
  auto& host = VTExternal::VTExternalInterface::Instance();
  const ARGameType type = SurpriseData ? SurpriseData->GameType : ARGameType::Unknown;
  if (host.TrackAnalyticsEvent) host.TrackAnalyticsEvent("ARGame", GameTypeName(type), "Quit", std::nullopt);
}

void ARBaseModule::OnGameComplete() {
  if (GoToSurpriseLand) GoToSurpriseLand();
}

// Goes from island to resource name to template path to instance, and true means ArGameEnvironment
// is set and built. Each failed lookup is logged with its own message; a missing surprise or
// placeholder returns false silently.
bool ARBaseModule::SpawnEnvironment(bool is3D) {
  if (!SurpriseData || !GamePlaceholder) return false;
  auto name = Environments.find(SurpriseData->IslandType);
  if (name == Environments.end()) {
    engine::Log::Error("[ARBaseModule] No board is named for the surprise's island");
    return false;
  }
  VTExternal::HostObject asset;
  if (ContentManager::HasInstance()) asset = ContentManager::Instance()->LoadServiceResource(name->second);
  const std::string path = TemplatePathOfResource(asset);
  if (path.empty()) {
    engine::Log::Error("[ARBaseModule] The service's resources hold no board \"" + name->second + "\"");
    return false;
  }
  engine::SceneObject* board = engine::Instantiate(path, &GamePlaceholder->GetTransform());
  ArGameEnvironment = board ? board->GetComponentInChildren<ARGameEnvironment>(true) : nullptr;
  if (!ArGameEnvironment) {
    engine::Log::Error("[ARBaseModule] The board template " + path + " holds no board");
    return false;
  }
  ArGameEnvironment->InitEnvironment(is3D);
  return true;
}

// A picture surprise becomes the token template with the thumbnail as its texture; without a
// thumbnail the token keeps the texture it came with. Any other surprise is made from its
// template's data, read as a path. The result sits at the parent's origin, unrotated.
engine::SceneObject* ARBaseModule::MakeSurpriseObject(engine::Transform* parent) {
  if (!SurpriseData) return nullptr;
  engine::SceneObject* object = nullptr;
  if (SurpriseData->Is2D) {
    const std::string path = TemplatePathOfAsset(ARSurprise2DToken);
    object = path.empty() ? nullptr : engine::Instantiate(path, parent);
    auto* token = object ? object->GetComponentInChildren<vta::ARSurprise2DToken>(true) : nullptr;
    if (token && SurpriseData->Thumbnail) token->SetTexture(SurpriseData->Thumbnail->GetTexture());
  } else if (SurpriseData->SurpriseTemplate) {
    const auto& data = SurpriseData->SurpriseTemplate->Data;
    const std::string path = TemplatePathOfAsset(std::string(data.begin(), data.end()));
    object = path.empty() ? nullptr : engine::Instantiate(path, parent);
  }
  if (!object) {
    engine::Log::Error("[ARBaseModule] The surprise has no object to show");
    return nullptr;
  }
  object->GetTransform().SetLocalPosition(engine::Vector3::Zero());
  object->GetTransform().SetLocalRotation(engine::Quaternion::Identity());
  return object;
}

engine::Routine ARBaseModule::StartGameStage(bool isAR, engine::SceneObject* surpriseObject) {
  // The routine is suspended several times before it is done, so the object is held by reference
  // and read again when it is handed to the store.
  engine::Ref<engine::SceneObject> surprise(surpriseObject);
  CurrentStage = ARModuleStage::StartGame;
  if (!SurpriseData) co_return;
  auto game = ARGamesTemplateList.find(SurpriseData->GameType);
  // Checked before anything is changed: a surprise whose game has no known template leaves an
  // earlier game and the child's record as they were.
  if (game == ARGamesTemplateList.end() || TemplatePathOfAsset(game->second).empty()) co_return;

  // A store of an earlier game goes first.
  if (ARStoreInterface* earlier = engine::FindObjectOfType<ARStoreInterface>(true)) {
    // The store is found by its interface, which gives no way to its scene object; the cast to
    // Component does.
    if (auto* component = dynamic_cast<engine::Component*>(earlier)) {
      engine::Destroy(&component->Object());
      // Yields once after the destroy, so that the earlier game can go before the new one is made.
      co_yield nullptr;
    }
  }

  // Set before the dispatch, so that listeners receive the record already marked. ARFallbackModule
  // reads the same flag to decide whether to play the congratulation.
  ChildSurpriseData->UnlockedAnimation = true;
  VTDispatcher::Instance().Dispatch(std::make_shared<SPUpdateSurpriseData>(SurpriseID, ChildSurpriseData));

  engine::Transform* parent = GamePlaceholder ? &GamePlaceholder->GetTransform() : nullptr;
  engine::SceneObject* instance = engine::Instantiate(game->second, parent);
  if (instance) {
    instance->GetTransform().SetLocalPosition(engine::Vector3::Zero());
    instance->GetTransform().SetLocalRotation(engine::Quaternion::Identity());
    if (auto* store = instance->GetComponentInChildren<ARStoreInterface>(true)) {
      CurrentARStore = store;
      // Kept beside the interface pointer so that OnClose can tell whether the store is still
      // there.
      CurrentARStoreComponent = dynamic_cast<engine::Component*>(store);
      engine::Ref<ARBaseModule> self(this);
      // The store keeps this callback for as long as the game lasts, so it captures a reference to
      // the module and does nothing if the module has gone by then.
      store->Load(isAR, SurpriseData, [self] {
        if (self) self->OnGameComplete();
      }, surprise.Get());
    }
  }
  // The board is announced 0.5 s after the game is made and OnGameStarted follows 3 s later, 3.5 s
  // in all. Both happen even if no instance or store was made.
  co_yield engine::WaitForSeconds{RegisterBoardDelay};
  VTDispatcher::Instance().Dispatch(std::make_shared<ARLettersRegisterEnvProperties>(ArGameEnvironment.Get()));
  co_yield engine::WaitForSeconds{GameSettleDelay};
  OnGameStarted();
}

}  // namespace vta
