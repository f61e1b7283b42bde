/*
 * Maps layer numbers to names and back through one table of 32 slots, searched and changed under
 * its mutex.
 */
#include "engine/core/LayerMask.h"

#include <array>
#include <mutex>

namespace engine {

namespace {

struct LayerNames {
  std::mutex mutex;
  std::array<std::string, LayerMask::kLayerCount> names{
      "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
};

LayerNames& Names() {
  static LayerNames table;
  return table;
}

constexpr int kFirstUserLayer = 8;

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed slots hold "", so without this check an empty name would match slot 3.
  if (name.empty()) return -1;
  LayerNames& t = Names();
  std::lock_guard lock(t.mutex);
  for (int i = 0; i < kLayerCount; ++i)
    if (t.names[i] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  LayerNames& t = Names();
  std::lock_guard lock(t.mutex);
  return t.names[layer];
}

bool LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < kFirstUserLayer || layer >= kLayerCount) return false;
  LayerNames& t = Names();
  std::lock_guard lock(t.mutex);
  // The whole table is searched, built-in names included, so a name belongs to one layer at most:
  // naming layer 8 "Water" is refused because slot 4 has it. An empty name skips the test, as many
  // slots may be unnamed.
  for (int i = 0; i < kLayerCount; ++i)
    if (i != layer && !name.empty() && t.names[i] == name) return false;
  t.names[layer] = std::move(name);
  return true;
}

}  // namespace engine
