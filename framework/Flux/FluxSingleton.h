#pragma once
// What the framework's singletons say when someone tries to build a second one.

#include <stdexcept>
#include <string>

namespace Flux::detail {

inline std::string SingletonExistsMessage(const std::string& typeName) {
  return "An instance of " + typeName + " already exists at " + typeName +
         ".instance. That's what \"Singleton\" means. You can't create another.";
}

}  // namespace Flux::detail
