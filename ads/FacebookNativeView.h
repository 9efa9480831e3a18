#pragma once
// The views of a Facebook native ad, for trying that network by hand. Data
// only: nothing loads an ad into it.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"  // before Button.h, which needs it whole
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

class FacebookNativeView : public engine::Component {
 public:
  engine::Handle<engine::Text> advertiserName;
  engine::Handle<engine::Text> socialContext;
  engine::Handle<engine::Text> body;
  engine::Handle<engine::Text> sponsored;
  engine::Handle<engine::GameObject> mediaView;
  engine::Handle<engine::GameObject> iconImage;
  engine::Handle<engine::GameObject> goAdContent;
  engine::Handle<engine::Button> callToActionButton;
  std::string placementId;
};
