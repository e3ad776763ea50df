#pragma once
// Sequence and text helpers. Each takes the sequence or text it works on as
// its first argument.
#include <chrono>
#include <concepts>
#include <cstddef>
#include <iterator>
#include <random>
#include <ranges>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace kelvano {

class Extensions {
 public:
  template <class T>
  struct IndexerPair {
    T item;
    int index;
  };

  // Lazy view over a sequence that numbers its elements from 0. With
  // `withItems` false it yields the numbers alone and never copies an element.
  template <std::ranges::input_range V, bool withItems>
    requires std::ranges::view<V>
  class IndexedView : public std::ranges::view_interface<IndexedView<V, withItems>> {
   public:
    using Item = std::ranges::range_value_t<V>;
    using Value = std::conditional_t<withItems, IndexerPair<Item>, int>;

    class Iterator {
     public:
      using value_type = Value;
      using difference_type = std::ptrdiff_t;

      Iterator() = default;
      Iterator(std::ranges::iterator_t<V> current, int index) : current_(std::move(current)), index_(index) {}

      Value operator*() const {
        if constexpr (withItems)
          return Value{*current_, index_};
        else
          return index_;
      }
      Iterator& operator++() {
        ++current_;
        ++index_;
        return *this;
      }
      void operator++(int) { ++*this; }
      friend bool operator==(const Iterator& it, const std::ranges::sentinel_t<V>& end) {
        return it.current_ == end;
      }

     private:
      std::ranges::iterator_t<V> current_{};
      int index_ = 0;
    };

    IndexedView() = default;
    explicit IndexedView(V base) : base_(std::move(base)) {}

    Iterator begin() { return Iterator(std::ranges::begin(base_), 0); }
    std::ranges::sentinel_t<V> end() { return std::ranges::end(base_); }

   private:
    V base_{};
  };

  // Calls `action` on every element in order. An empty callback (a null
  // std::function or function pointer) still walks the sequence, so a lazy
  // sequence with effects of its own runs them.
  template <std::ranges::input_range R, class F>
  static void Each(R&& ienum, F&& action) {
    if constexpr (std::is_constructible_v<bool, F&>) {
      if (!static_cast<bool>(action)) {
        for (auto it = std::ranges::begin(ienum); it != std::ranges::end(ienum); ++it) (void)*it;
        return;
      }
    }
    for (auto&& item : ienum) action(item);
  }

  // A shuffled copy; `list` stays as it is. Deliberately not the engine's
  // generator: a seeded replay must not be shifted by this cosmetic shuffle.
  template <class T>
  static std::vector<T> Shuffle(const std::vector<T>& list) {
    std::vector<T> copy(list);
    std::mt19937 rng(static_cast<std::mt19937::result_type>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
    for (std::size_t n = copy.size(); n > 1; --n) {
      std::uniform_int_distribution<std::size_t> pick(0, n - 1);
      const std::size_t j = pick(rng);
      using std::swap;
      swap(copy[j], copy[n - 1]);
    }
    return copy;
  }

  template <std::ranges::viewable_range R>
    requires std::ranges::input_range<R>
  static auto Enumerated(R&& ienum) {
    return IndexedView<std::views::all_t<R>, true>(std::views::all(std::forward<R>(ienum)));
  }

  template <std::ranges::viewable_range R>
    requires std::ranges::input_range<R>
  static auto GetIndexes(R&& ienum) {
    return IndexedView<std::views::all_t<R>, false>(std::views::all(std::forward<R>(ienum)));
  }

  // Texts typed into the editor carry "\n" as two characters; this turns them
  // into real line breaks ("\n", the line break of every platform we ship on).
  static std::string ParceOnNewLine(const std::string& str);

  // "hELLO" -> "Hello". Works on UTF-8 text; Latin, Greek and Cyrillic letters
  // change case, everything else is kept. An empty text stays empty.
  static std::string ToLowerFirstUp(const std::string& str);
};

}  // namespace kelvano
