#include "content/ContentManager.h"

#include <memory>

#include "content/ContentInfo.h"
#include "engine/Log.h"
#include "framework/App/VTConstants.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"

namespace vta {

void ContentManager::CloseExternalContent(const std::string& gameData) {
  if (!gameData.empty())
    engine::Log::Error("[ContentManager] CloseExternalContent - no active content record to keep the game data for");
  VTDispatcher::Instance().Dispatch(std::make_shared<VTOpenPreviousContent>());
}

void ContentManager::OpenParentalDashboard(const std::string& url) {
  auto record = std::make_shared<ContentInfo>();
  record->ContentType = ContentType::UserDashboard;
  record->EntrySceneName = VTConstants::ParentalDashboardSceneName;
  record->Payload = url;
  VTDispatcher::Instance().Dispatch(std::make_shared<VTOpenContent>(record, record->EntrySceneName));
}

}  // namespace vta
