/*
 * Looks up platform-side classes, methods and fields by name in one registry. Registering a method
 * or setting a field creates the class entry when needed. A NativeClass holds just the name and
 * searches the registry anew on each call, so changes made while a handle is open take effect at
 * once. Failed lookups throw NativeError.
 */
#include "engine/device/services/NativeBridge.h"

#include <map>

#include "engine/core/EngineState.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

struct NativeClassEntry {
  std::map<std::string, NativeBridge::Method> methods;
  std::map<std::string, std::any> fields;
};

struct BridgeState {
  std::map<std::string, NativeClassEntry> classes;
  int openHandles = 0;

  // The player class is there from the start, with its current activity.
  BridgeState() {
    classes[NativeBridge::kPlayerClass].fields[NativeBridge::kCurrentActivityField] =
        NativeObject{"android.app.Activity", "main"};
  }
};

BridgeState& B() { return EngineState<BridgeState>(); }

}  // namespace

void NativeBridge::RegisterStatic(const std::string& className, const std::string& method, Method fn) {
  B().classes[className].methods[method] = std::move(fn);
}

void NativeBridge::SetStaticField(const std::string& className, const std::string& field, std::any value) {
  B().classes[className].fields[field] = std::move(value);
}

// Handles already open remain, but their next call throws NativeError unless the class has been
// registered again. Erasing the player class also drops its current activity.
void NativeBridge::Unregister(const std::string& className) { B().classes.erase(className); }

bool NativeBridge::HasClass(const std::string& className) { return B().classes.count(className) > 0; }

int NativeBridge::OpenHandles() { return B().openHandles; }

NativeClass::NativeClass(std::string className) : m_name(std::move(className)) {
  // Checked before the count goes up: an object whose constructor throws gets no destructor call,
  // so counting first would leave OpenHandles too high for good.
  if (!NativeBridge::HasClass(m_name)) throw NativeError("Class not found: " + m_name);
  ++B().openHandles;
}

NativeClass::~NativeClass() { --B().openHandles; }

std::any NativeClass::CallStaticRaw(const std::string& method, NativeArgs args) const {
  auto cls = B().classes.find(m_name);
  if (cls == B().classes.end()) throw NativeError("Class not found: " + m_name);
  auto it = cls->second.methods.find(method);
  if (it == cls->second.methods.end()) throw NativeError("No static method " + method + " in " + m_name);
  // Copy the method: it may re-register its own class while it runs.
  NativeBridge::Method fn = it->second;
  return fn(args);
}

std::any NativeClass::GetStaticRaw(const std::string& field) const {
  auto cls = B().classes.find(m_name);
  if (cls == B().classes.end()) throw NativeError("Class not found: " + m_name);
  auto it = cls->second.fields.find(field);
  if (it == cls->second.fields.end()) throw NativeError("No static field " + field + " in " + m_name);
  return it->second;
}

}  // namespace engine
