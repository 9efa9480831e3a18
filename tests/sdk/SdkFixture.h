#pragma once
// The SDK tests run on SdkTest; their callbacks are noted in a journal.
#include "tests/support/SdkTest.h"

#include "sdk/ads/AdTypes.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Callbacks arrive on the network's worker; the journal is read on the main thread.
class Journal {
 public:
  void Note(std::string entry) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back(std::move(entry));
    threads_.push_back(std::this_thread::get_id());
  }
  std::vector<std::string> entries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_;
  }
  std::vector<std::thread::id> threads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return threads_;
  }
  size_t Count(const std::string& entry) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<size_t>(std::count(entries_.begin(), entries_.end(), entry));
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> entries_;
  std::vector<std::thread::id> threads_;
};

using Entries = std::vector<std::string>;

inline sdk::AdRequest Request() { return sdk::AdRequest::Builder().Build(); }

// Notes an ad's callbacks by name: "loaded", "failed:<why>", "opening", ...
template <class Ad>
void Watch(Ad& ad, Journal& j) {
  ad.OnAdLoaded.Add([&j] { j.Note("loaded"); });
  ad.OnAdFailedToLoad.Add([&j](const sdk::AdErrorEventArgs& e) { j.Note("failed:" + e.message); });
  ad.OnAdOpening.Add([&j] { j.Note("opening"); });
  ad.OnAdClosed.Add([&j] { j.Note("closed"); });
  if constexpr (requires { ad.OnUserEarnedReward; }) {
    ad.OnUserEarnedReward.Add([&j](const sdk::Reward& r) { j.Note("reward:" + r.type); });
    ad.OnAdFailedToShow.Add([&j](const sdk::AdErrorEventArgs&) { j.Note("failedToShow"); });
  }
}
