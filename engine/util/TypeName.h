#pragma once
// Readable type names for messages and object names: the demangled name without namespace qualifiers
// ("vta::UserStore" -> "UserStore", "Box<vta::Item>" -> "Box<Item>").

#include <string>
#include <typeinfo>

namespace engine {

std::string ShortTypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
  return ShortTypeName(typeid(T));
}

}  // namespace engine
