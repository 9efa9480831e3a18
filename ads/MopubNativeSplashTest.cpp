/*
 * Checks an id's length and characters; an upper-case hexadecimal letter fails.
 */
#include "ads/MopubNativeSplashTest.h"

#include <algorithm>

bool MopubNativeSplashTest::IsMoPubUnitId(const std::string& id) {
  return id.size() == 32 &&
         std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}
