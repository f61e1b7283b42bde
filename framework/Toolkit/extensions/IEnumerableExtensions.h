#pragma once
// Sequence helpers. Every operation walks its sequence once, in order; exceptions of the callbacks pass
// through (the walk's state is released on the way out). `Filter`, `Map` and `DistinctBy` are lazy: they
// return a LazySequence that runs the callbacks while it is enumerated. A lazy sequence refers to a
// container it was made from (keep the container alive while enumerating) and holds lazy sources by value.

#include <concepts>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <ranges>
#include <set>
#include <type_traits>
#include <utility>
#include <vector>

namespace vta {

// A sequence that is produced while it is enumerated. Each enumeration opens a new cursor.
template <class T>
class LazySequence {
 public:
  using value_type = T;
  using Cursor = std::function<std::optional<T>()>;

  explicit LazySequence(std::function<Cursor()> open) : m_open(std::move(open)) {}

  class iterator {
   public:
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    explicit iterator(Cursor cursor) : m_cursor(std::make_shared<Cursor>(std::move(cursor))) { Next(); }
    const T& operator*() const { return *m_current; }
    const T* operator->() const { return &*m_current; }
    iterator& operator++() {
      Next();
      return *this;
    }
    void operator++(int) { Next(); }
    bool operator==(std::default_sentinel_t) const { return !m_current.has_value(); }

   private:
    void Next() { m_current = (*m_cursor)(); }
    std::shared_ptr<Cursor> m_cursor;
    std::optional<T> m_current;
  };

  iterator begin() const { return iterator(m_open()); }
  std::default_sentinel_t end() const { return {}; }

 private:
  std::function<Cursor()> m_open;
};

namespace detail {
template <class R>
using ElementOf = std::remove_cvref_t<std::ranges::range_value_t<R>>;

template <class T>
struct IsLazySequence : std::false_type {};
template <class T>
struct IsLazySequence<LazySequence<T>> : std::true_type {};

// Keeps a lazy source by value (it is cheap and may be a temporary), a container by reference.
template <class R>
auto HoldSource(const R& source) {
  if constexpr (IsLazySequence<std::remove_cvref_t<R>>::value) {
    return std::make_shared<const std::remove_cvref_t<R>>(source);
  } else {
    return &source;
  }
}

// A cursor over any range, kept alive by the lazy sequence's cursor.
template <class Holder>
auto Walk(Holder holder) {
  using It = decltype(std::ranges::begin(*holder));
  struct State {
    Holder holder;
    It it;
    decltype(std::ranges::end(*holder)) end;
  };
  auto state = std::make_shared<State>(State{holder, std::ranges::begin(*holder), std::ranges::end(*holder)});
  return state;
}
}  // namespace detail

struct IEnumerableExtensions {
  // The first element the predicate accepts; the type's default (null, 0) when none does.
  template <std::ranges::input_range R, class Pred>
    requires std::predicate<Pred&, const detail::ElementOf<R>&>
  static detail::ElementOf<R> Find(const R& sequence, Pred predicate) {
    for (const auto& e : sequence)
      if (predicate(e)) return e;
    return detail::ElementOf<R>{};
  }

  // The first element equal to `toFind`; the default when none is.
  template <std::ranges::input_range R>
  static detail::ElementOf<R> Find(const R& sequence, const detail::ElementOf<R>& toFind) {
    for (const auto& e : sequence)
      if (e == toFind) return e;
    return detail::ElementOf<R>{};
  }

  template <std::ranges::input_range R, class Pred>
  static bool Any(const R& sequence, Pred predicate) {
    for (const auto& e : sequence)
      if (predicate(e)) return true;
    return false;
  }

  template <std::ranges::input_range R, class Pred>
  static bool All(const R& sequence, Pred predicate) {
    for (const auto& e : sequence)
      if (!predicate(e)) return false;
    return true;
  }

  template <std::ranges::input_range R, class Pred>
  static bool None(const R& sequence, Pred predicate) {
    for (const auto& e : sequence)
      if (predicate(e)) return false;
    return true;
  }

  template <std::ranges::input_range R, class Pred>
  static LazySequence<detail::ElementOf<R>> Filter(const R& sequence, Pred predicate) {
    using T = detail::ElementOf<R>;
    auto holder = detail::HoldSource(sequence);
    return LazySequence<T>([holder, predicate]() -> typename LazySequence<T>::Cursor {
      auto state = detail::Walk(holder);
      return [state, predicate]() -> std::optional<T> {
        while (state->it != state->end) {
          T e = *state->it;
          ++state->it;
          if (predicate(e)) return e;
        }
        return std::nullopt;
      };
    });
  }

  template <std::ranges::input_range R, class Fn>
  static auto Map(const R& sequence, Fn function) {
    using T = detail::ElementOf<R>;
    using U = std::remove_cvref_t<std::invoke_result_t<Fn&, const T&>>;
    auto holder = detail::HoldSource(sequence);
    return LazySequence<U>([holder, function]() -> typename LazySequence<U>::Cursor {
      auto state = detail::Walk(holder);
      return [state, function]() -> std::optional<U> {
        if (state->it == state->end) return std::nullopt;
        T e = *state->it;
        ++state->it;
        return function(e);
      };
    });
  }

  // The function's results for the matching elements, built at once.
  template <std::ranges::input_range R, class Pred, class Fn>
  static auto MapFilter(const R& sequence, Pred predicate, Fn function) {
    using U = std::remove_cvref_t<std::invoke_result_t<Fn&, const detail::ElementOf<R>&>>;
    std::vector<U> out;
    for (const auto& e : sequence)
      if (predicate(e)) out.push_back(function(e));
    return out;
  }

  // accumulator(element, accumulated) -> new accumulated value.
  template <std::ranges::input_range R, class Acc, class Fn>
  static Acc Reduce(const R& sequence, Fn accumulator, Acc initial) {
    Acc value = std::move(initial);
    for (const auto& e : sequence) value = accumulator(e, value);
    return value;
  }

  // action(element) or action(element, index).
  template <std::ranges::input_range R, class Action>
  static void ForEach(const R& sequence, Action action) {
    if constexpr (std::invocable<Action&, const detail::ElementOf<R>&, int>) {
      int index = 0;
      for (const auto& e : sequence) action(e, index++);
    } else {
      for (const auto& e : sequence) action(e);
    }
  }

  template <std::ranges::input_range R>
  static std::vector<detail::ElementOf<R>> ToList(const R& sequence) {
    std::vector<detail::ElementOf<R>> out;
    for (const auto& e : sequence) out.push_back(e);
    return out;
  }

  template <std::ranges::input_range R>
  static std::vector<detail::ElementOf<R>> ToArray(const R& sequence) {
    return ToList(sequence);
  }

  // The elements that are not null, in order.
  template <std::ranges::input_range R>
  static std::vector<detail::ElementOf<R>> WithoutNull(const R& array) {
    std::vector<detail::ElementOf<R>> out;
    for (const auto& e : array)
      if (e != nullptr) out.push_back(e);
    return out;
  }

  // The first element of each key, lazily. The keys seen belong to the returned sequence, so enumerating
  // it a second time yields nothing.
  template <std::ranges::input_range R, class KeyFn>
  static LazySequence<detail::ElementOf<R>> DistinctBy(const R& sequence, KeyFn keySelector) {
    using T = detail::ElementOf<R>;
    using K = std::remove_cvref_t<std::invoke_result_t<KeyFn&, const T&>>;
    auto holder = detail::HoldSource(sequence);
    auto seen = std::make_shared<std::set<K>>();
    return LazySequence<T>([holder, keySelector, seen]() -> typename LazySequence<T>::Cursor {
      auto state = detail::Walk(holder);
      return [state, keySelector, seen]() -> std::optional<T> {
        while (state->it != state->end) {
          T e = *state->it;
          ++state->it;
          if (seen->insert(keySelector(e)).second) return e;
        }
        return std::nullopt;
      };
    });
  }
};

}  // namespace vta
