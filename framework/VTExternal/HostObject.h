#pragma once
// Anything that crosses the host boundary untyped: an opening payload, a loaded asset (texture, audio clip,
// text, object template) or a downloaded resource. Reference types travel as a std::shared_ptr inside the
// std::any, so sender and receiver share the object; an empty value means none.

#include <any>
#include <memory>

namespace VTExternal {

using HostObject = std::any;

// The shared object of type T held by `value`, or null when it holds none or another type.
template <class T>
std::shared_ptr<T> HostObjectAs(const HostObject& value) {
  if (auto* p = std::any_cast<std::shared_ptr<T>>(&value)) return *p;
  return nullptr;
}

}  // namespace VTExternal
