#pragma once
// Small pieces shared by the story player and its mini-games: sequence operations, a shuffle that moves
// every item, get-or-add for components and a graphic that draws nothing but still takes touches.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <ranges>
#include <string>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/math/Random.h"
#include "engine/ui/VertexHelper.h"

namespace vta {

namespace IEnumerableExtensions {

// Lazy: each is computed when the result is walked.
template <std::ranges::viewable_range R, class F>
auto Map(R&& source, F mapFunc) {
  return std::views::transform(std::forward<R>(source), std::move(mapFunc));
}

template <std::ranges::viewable_range R, class P>
auto Filter(R&& list, P predicate) {
  return std::views::filter(std::forward<R>(list), std::move(predicate));
}

// action(item, position from 0).
template <std::ranges::range R, class A>
void ForEach(R&& list, A action) {
  size_t i = 0;
  for (auto&& item : list) action(item, i++);
}

// The first match, or the element type's empty value.
template <std::ranges::range R, class P>
  requires std::predicate<P&, std::ranges::range_reference_t<R>>
auto Find(R&& list, P predicate) {
  using T = std::ranges::range_value_t<R>;
  for (auto&& item : list)
    if (predicate(item)) return T(item);
  return T{};
}

template <std::ranges::range R>
auto Find(R&& list, const std::ranges::range_value_t<R>& toFind) {
  return Find(std::forward<R>(list), [&](const auto& item) { return item == toFind; });
}

template <std::ranges::range R, class P>
bool Any(R&& list, P predicate) {
  return std::ranges::any_of(list, predicate);
}

}  // namespace IEnumerableExtensions

namespace ListExtensions {

// In place, with j drawn from [0, i) rather than [0, i]: every item leaves its place (a random cyclic
// arrangement); two items are always swapped. Uses the engine's shared generator.
template <class List>
void Shuffle(List& list) {
  for (size_t i = list.size(); i-- > 1;) {
    const size_t j = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(i)));
    using std::swap;
    swap(list[i], list[j]);
  }
}

}  // namespace ListExtensions

namespace StringExtensions {

// Every occurrence of `from` (not empty) replaced by `to`, left to right; replacements are not searched again.
inline void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace StringExtensions

namespace SceneObjectExtensions {

// The object's T, added when it has none.
template <class T>
T* EnsureComponent(engine::SceneObject& object) {
  if (T* existing = object.GetComponent<T>()) return existing;
  return object.AddComponent<T>();
}

}  // namespace SceneObjectExtensions

// Empties its graphic's mesh: the graphic draws nothing but still receives touches.
class DontRenderGraphic : public engine::Component, public engine::IMeshModifier {
 public:
  void ModifyMesh(engine::VertexHelper& vh) override { vh.Clear(); }
  bool AddMeshKey(engine::MeshKey&) const override { return true; }
};

}  // namespace vta
