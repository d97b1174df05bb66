#include "engine/ui/UIImage.h"

REGISTER_COMPONENT(UIImage);

UIImage::UIImage() = default;

void UIImage::Describe(TypeBuilder<UIImage>& t) {
  t.Inherit<UIElement>();
  t.Field("sprite", &UIImage::sprite);
  t.Field("fillMethod", &UIImage::fillMethod);
  t.Field("fillAmount", &UIImage::fillAmount);
}
