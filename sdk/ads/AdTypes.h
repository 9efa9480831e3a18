#pragma once
// Small value types of the mobile-ads plugin: sizes, positions, requests,
// rewards and the arguments of its callbacks.
#include <map>
#include <string>
#include <vector>

namespace sdk {

// Density-independent pixels, as the SDK measures them.
struct AdSize {
  int width = 0;
  int height = 0;

  static const AdSize Banner;           // 320 x 50
  static const AdSize MediumRectangle;  // 300 x 250
  static const AdSize IABBanner;        // 468 x 60
  static const AdSize Leaderboard;      // 728 x 90

  friend bool operator==(const AdSize&, const AdSize&) = default;
};

inline const AdSize AdSize::Banner{320, 50};
inline const AdSize AdSize::MediumRectangle{300, 250};
inline const AdSize AdSize::IABBanner{468, 60};
inline const AdSize AdSize::Leaderboard{728, 90};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// Targeting options of one load. The local network serves every request
// alike; the options are kept so a phone build can pass them on.
class AdRequest {
 public:
  class Builder;

  const std::vector<std::string>& keywords() const { return keywords_; }
  const std::vector<std::string>& testDevices() const { return testDevices_; }
  const std::map<std::string, std::string>& extras() const { return extras_; }

 private:
  std::vector<std::string> keywords_;
  std::vector<std::string> testDevices_;
  std::map<std::string, std::string> extras_;
};

class AdRequest::Builder {
 public:
  Builder& AddKeyword(std::string keyword) {
    request_.keywords_.push_back(std::move(keyword));
    return *this;
  }
  Builder& AddTestDevice(std::string deviceId) {
    request_.testDevices_.push_back(std::move(deviceId));
    return *this;
  }
  Builder& AddExtra(std::string key, std::string value) {
    request_.extras_[std::move(key)] = std::move(value);
    return *this;
  }
  AdRequest Build() const { return request_; }

 private:
  AdRequest request_;
};

struct Reward {
  std::string type;
  double amount = 0.0;
};

struct AdErrorEventArgs {
  std::string message;
};

// What MobileAds::Initialize reports: the state of each mediation adapter.
struct AdapterStatus {
  enum class State { NotReady, Ready };
  State initializationState = State::NotReady;
  std::string description;
  int latency = 0;  // milliseconds
};

class InitializationStatus {
 public:
  InitializationStatus() = default;
  explicit InitializationStatus(std::map<std::string, AdapterStatus> adapters) : adapters_(std::move(adapters)) {}
  const std::map<std::string, AdapterStatus>& getAdapterStatusMap() const { return adapters_; }
  const AdapterStatus* getAdapterStatusForClassName(const std::string& className) const {
    auto it = adapters_.find(className);
    return it == adapters_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, AdapterStatus> adapters_;
};

}  // namespace sdk
