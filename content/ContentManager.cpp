#include "content/ContentManager.h"

#include <memory>

#include "engine/Log.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"

namespace vta {

void ContentManager::CloseExternalContent(const std::string& gameData) {
  if (!gameData.empty())
    engine::Log::Error("[ContentManager] CloseExternalContent - no active content record to keep the game data for");
  VTDispatcher::Instance().Dispatch(std::make_shared<VTOpenPreviousContent>());
}

}  // namespace vta
