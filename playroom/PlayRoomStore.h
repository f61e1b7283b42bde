#pragma once
// The play room's only store: a component of the play-room scene registered under VTStoreType
// PlayRoomStore (2). Every visit to the room makes a new store. It keeps the room state, the child's
// play-room record, matches the content catalog to the room objects, fetches newer catalogs, builds the
// video channel's catalog, reads the child's saved drawings and turns requests from outside to open a
// content into a camera move to the object that carries it.
//
// Scene set-up: fill m_ContentDB, m_BrandedContentInfos, m_NavigationObjects and m_FallbackCatalog before
// the store's first frame; the start-up task runs from Start.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/io/Json.h"
#include "framework/App/VTDispatcher.h"
#include "framework/App/VTStoreType.h"
#include "framework/Flux/FluxBaseComponentStore.h"
#include "framework/VTExternal/VTAppContextData.h"
#include "playroom/PlayRoomContentDB.h"
#include "playroom/PlayRoomContentInfo.h"
#include "playroom/PlayRoomObject.h"
#include "playroom/PlayRoomObjectType.h"
#include "playroom/PlayRoomPersistentData.h"
#include "playroom/PlayRoomState.h"

namespace vta {

class ContentInfo;
class VTVideosCatalog;
class CatalogContainer;

class PlayRoomStore : public Flux::FluxBaseComponentStore<PlayRoomStore> {
 public:
  // The paintings' saved list of picture files, as the painting activities write it.
  struct DrawingPathList {
    std::vector<std::string> Drawings;
    VTA_FIELDS(Drawings)
  };

  // Object id of the television's content record (the Videos object).
  static constexpr const char* VideoID = "television";
  // Save folder of the stand-alone host.
  static constexpr const char* StandAloneSaveFolder = "PlayRoom";

  // The stand-alone host: installed when the play room runs without the app (the host's GetAppContext is
  // unset); called with the save folder the room wants. The tools set it; while nobody has, the store puts
  // in a context of its own (current child, save path <persistent>/ContentManager/PlayRoom/).
  static inline std::function<void(const std::string& saveFolder)> StandAloneHost;

  // Set in the scene.
  PlayRoomContentDB m_ContentDB;
  std::vector<PlayRoomContentInfoPtr> m_BrandedContentInfos;
  std::vector<engine::Ref<PlayRoomObject>> m_NavigationObjects;
  // A content catalog JSON shipped with the app, used while the child has no saved catalog.
  std::string m_FallbackCatalog;

  int FluxStoreID() const override { return static_cast<int>(VTStoreType::PlayRoomStore); }
  Flux::IFluxDispatcher& Dispatcher() override { return VTDispatcher::Instance(); }
  void OnDispatch(Flux::ActionPtr action) override;

  // Runs the start-up task.
  void Start() override;

  // Object type -> its catalog-matched record, in insertion order.
  const std::vector<std::pair<PlayRoomObjectType, PlayRoomContentInfoPtr>>& ActiveContents() const {
    return m_ActiveContents;
  }
  PlayRoomContentInfoPtr ActiveContent(PlayRoomObjectType type) const;
  const std::vector<PlayRoomContentInfoPtr>& BrandedContentInfos() const { return m_BrandedContentInfos; }
  const std::vector<engine::Ref<PlayRoomObject>>& NavigationObjects() const { return m_NavigationObjects; }
  PlayRoomPersistentData& PersistentData() { return m_PersistentData; }
  const std::shared_ptr<VTVideosCatalog>& VideosCatalog() const { return m_VideosCatalog; }
  const std::shared_ptr<CatalogContainer>& VideosContainer() const { return m_VideosContainer; }
  PlayRoomState State() const { return m_State; }
  static int SessionCount() { return s_SessionCount; }
  const DrawingPathList& FreeDrawings() const { return m_FreeDrawings; }
  const DrawingPathList& PhotoDrawings() const { return m_PhotoDrawings; }
  // "PersistentData" followed by the current child's id from the app context.
  std::string PersistentDataFile() const;
  const VTExternal::VTAppContextData& AppContextData() const { return m_AppContextData; }
  // Whether the start-up task has ended.
  bool Started() const { return m_started; }

  // Moves to the room object that carries the content and opens it, when the content is available here and
  // its module can open; a content that no room object carries is not opened.
  void OpenContent(const ContentInfo& content);

  // The task bodies, also run by the start-up task.
  engine::Routine LoadCatalogContents();
  engine::Routine FetchCatalog();
  void LoadDrawings();
  // Writes the child's play-room record.
  void SaveRecord();

 private:
  engine::Routine StartUp();
  void SetCatalog(std::shared_ptr<VTContentCatalog> catalog, const std::string& json, const std::string& countryID);
  void BuildVideosCatalog();
  // Sets the state and emits PlayRoomStateChanged.
  void ChangeState(PlayRoomState state);
  // DeepLink towards the first object carrying the content; false when none does.
  bool NavigateTo(int contentID);
  void InstallStandAloneHost();

  static inline int s_SessionCount = 0;

  VTExternal::VTAppContextData m_AppContextData;
  engine::TaskHandle m_FetchCatalogTask;
  PlayRoomPersistentData m_PersistentData;
  std::vector<std::pair<PlayRoomObjectType, PlayRoomContentInfoPtr>> m_ActiveContents;
  std::shared_ptr<VTVideosCatalog> m_VideosCatalog;
  std::shared_ptr<CatalogContainer> m_VideosContainer;
  PlayRoomState m_State = PlayRoomState::None;
  DrawingPathList m_FreeDrawings;
  DrawingPathList m_PhotoDrawings;
  bool m_started = false;
};

}  // namespace vta
