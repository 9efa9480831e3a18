#pragma once
// Creates the elements of one ad network and reports when its SDK can serve.
#include "ads/AdElement.h"
#include "ads/AdType.h"
#include "engine/core/Event.h"

#include <memory>

class AdFactory {
 public:
  virtual ~AdFactory() = default;
  AdFactory(const AdFactory&) = delete;
  AdFactory& operator=(const AdFactory&) = delete;

  engine::Event<> EventInitDone;

  // Starts the SDK; raises EventInitDone once it can serve requests.
  virtual void Init() {}
  // A new element of this network for the kind; none for a kind it does not
  // serve (Unknown always gives none).
  virtual std::unique_ptr<AdElement> Create(AdType /*adType*/) { return nullptr; }

 protected:
  AdFactory() = default;  // abstract: only a network's factory is made
  void EmitInitDone() { EventInitDone.Invoke(); }
};
