#pragma once
// The kinds of ad the manager handles, and the loading states of one element.
#include <cstdint>

enum class AdType : int32_t {
  Unknown = 0,  // the unit id is in no ad list
  Banner = 1,
  Interstitial = 2,
  Reward = 3,  // rewarded video
};

enum class AdState : int32_t {
  None = 0,     // created, never requested
  Loading = 1,  // a load is out at the network
  Loaded = 2,   // delivered and not shown; also a banner that is loaded but hidden
  Show = 3,     // shown because the game asked for it
  End = 4,      // closed, failed to show or timed out; due to be requested again
};
