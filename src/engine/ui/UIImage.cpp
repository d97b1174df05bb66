/*
 * Registers the image component and describes its fields after the inherited layout ones.
 */
#include "engine/ui/UIImage.h"

REGISTER_COMPONENT(UIImage);

UIImage::UIImage() = default;

void UIImage::Describe(TypeBuilder<UIImage>& t) {
  t.Inherit<UIElement>();
  FIELD(t, sprite);
  FIELD(t, fillMethod);
  FIELD(t, fillAmount);
}
