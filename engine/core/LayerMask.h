#pragma once
// Layers by number (0..31) and by name, and masks of layers (bit n set = layer n included).
//
// The layer names are project configuration, like the build's tag list: the built-in names are always
// there, further ones are named once by the app's registration code (SetLayerName) before scenes load.

#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
  static constexpr int kLayerCount = 32;
  static constexpr int kEverything = -1;
  static constexpr int kNothing = 0;
  // Built-in layers.
  static constexpr int kDefault = 0;
  static constexpr int kIgnoreRaycast = 2;
  static constexpr int kUI = 5;
  // Queries given no mask hit every layer but "Ignore Raycast".
  static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycast);

  int value = kEverything;

  constexpr LayerMask() = default;
  constexpr LayerMask(int mask) : value(mask) {}  // NOLINT: masks convert from and to int freely
  constexpr operator int() const { return value; }
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < kLayerCount && (value >> layer) & 1; }

  // The layer's number, or -1 for an unknown name.
  static int NameToLayer(std::string_view name);
  // The layer's name, or "" for an unnamed layer or a number out of range.
  static std::string LayerToName(int layer);
  // The mask of the named layers; unknown names add nothing.
  template <class... Names> static int GetMask(Names... names) {
    int mask = 0;
    ((mask |= Bit(NameToLayer(names))), ...);
    return mask;
  }
  // Names a user layer (8..31); built-in layers keep their names. Returns false when refused.
  static bool SetLayerName(int layer, std::string name);

 private:
  static constexpr int Bit(int layer) { return layer >= 0 && layer < kLayerCount ? (1 << layer) : 0; }
};

}  // namespace engine
