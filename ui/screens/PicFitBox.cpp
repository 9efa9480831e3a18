/*
 * Looks up its layout element and image at each enabling, then refits the height every frame, so a
 * changed sprite or width is followed.
 */
#include "ui/screens/PicFitBox.h"

#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"

using namespace engine;

void PicFitBox::OnEnable() {
  le = GetComponent<LayoutElement>();
  image = GetComponent<Image>();
}

void PicFitBox::Update() {
  LayoutElement* element = le.get();
  Image* picture = image.get();
  if (element == nullptr || picture == nullptr || !picture->sprite()) return;  // no sprite: the last height stays
  const Rect& r = picture->sprite()->rect;
  if (r.width <= 0.0f) return;
  // A 200 by 100 sprite at width 300 gets height 150.
  const float height = r.height / r.width * element->preferredWidth();
  if (height != element->preferredHeight()) element->SetPreferredHeight(height);
}
