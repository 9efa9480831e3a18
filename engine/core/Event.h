#pragma once
// A multicast list of listeners, called in subscription order. Adding or
// removing a listener replaces the list, so a raise always walks the list as
// it stood when the raise began and a listener may remove itself meanwhile.
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  int Add(Listener fn) {
    auto next = std::make_shared<std::vector<Entry>>(list_ ? *list_ : std::vector<Entry>{});
    int id = ++lastId_;
    next->push_back({id, std::move(fn)});
    list_ = std::move(next);
    return id;
  }

  void Remove(int id) {
    if (!list_) return;
    auto next = std::make_shared<std::vector<Entry>>(*list_);
    std::erase_if(*next, [id](const Entry& e) { return e.id == id; });
    list_ = std::move(next);
  }

  void Clear() { list_.reset(); }
  bool empty() const { return !list_ || list_->empty(); }
  size_t size() const { return list_ ? list_->size() : 0; }

  void Invoke(Args... args) const {
    std::shared_ptr<const std::vector<Entry>> snapshot = list_;
    if (!snapshot) return;
    for (const Entry& e : *snapshot) e.fn(args...);
  }

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  std::shared_ptr<const std::vector<Entry>> list_;
  int lastId_ = 0;
};

}  // namespace engine
