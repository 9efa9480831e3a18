#pragma once
// A bag of prizes in random order; each draw takes one out for good.
// Plain value type over any element type; the prize machine uses int.
#include "engine/core/Random.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

template <class T>
class PrizePool {
 public:
  // The prizes left, in draw order.
  std::vector<T> prizes;

  PrizePool() = default;
  // Shuffled by a fresh GUID per prize, so the order owes nothing to the
  // game's generator (a seeded run seeds the GUIDs as well, so its order is
  // the same every time). The caller's list is copied, never held.
  explicit PrizePool(const std::vector<T>& prizeList) {
    std::vector<std::pair<std::string, T>> keyed;
    keyed.reserve(prizeList.size());
    for (const T& prize : prizeList) keyed.emplace_back(engine::Guid::NewGuid(), prize);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    prizes.reserve(keyed.size());
    for (auto& entry : keyed) prizes.push_back(std::move(entry.second));
  }

  // Out of range throws std::out_of_range: a caller error.
  T& Item(int index) { return prizes.at(static_cast<size_t>(index)); }
  const T& Item(int index) const { return prizes.at(static_cast<size_t>(index)); }
  T& operator[](int index) { return Item(index); }
  const T& operator[](int index) const { return Item(index); }

  int Count() const { return static_cast<int>(prizes.size()); }

  // Takes the prize at `index` out; those behind it move up.
  T GetReward(int index) {
    T prize = prizes.at(static_cast<size_t>(index));
    prizes.erase(prizes.begin() + index);
    return prize;
  }
};
