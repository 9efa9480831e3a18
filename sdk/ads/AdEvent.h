#pragma once
// A multicast callback list that may be raised on the ad network's worker
// thread while the game adds or removes listeners on the main thread. Same
// shape as engine::Event; a raise walks the list as it stood when it began,
// and listeners run outside the lock so they may subscribe or unsubscribe.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace sdk {

template <class... Args>
class AdEvent {
 public:
  using Listener = std::function<void(Args...)>;

  AdEvent() = default;
  AdEvent(const AdEvent&) = delete;
  AdEvent& operator=(const AdEvent&) = delete;

  int Add(Listener fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto next = std::make_shared<std::vector<Entry>>(list_ ? *list_ : std::vector<Entry>{});
    int id = ++lastId_;
    next->push_back({id, std::move(fn)});
    list_ = std::move(next);
    return id;
  }

  void Remove(int id) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!list_) return;
    auto next = std::make_shared<std::vector<Entry>>(*list_);
    std::erase_if(*next, [id](const Entry& e) { return e.id == id; });
    list_ = std::move(next);
  }

  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    list_.reset();
  }

  bool empty() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return !list_ || list_->empty();
  }

  void Invoke(Args... args) const {
    std::shared_ptr<const std::vector<Entry>> snapshot;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      snapshot = list_;
    }
    if (!snapshot) return;
    for (const Entry& e : *snapshot) {
      if (e.fn) e.fn(args...);
    }
  }

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  mutable std::mutex mutex_;
  std::shared_ptr<const std::vector<Entry>> list_;
  int lastId_ = 0;
};

}  // namespace sdk
