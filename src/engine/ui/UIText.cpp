#include "engine/ui/UIText.h"

REGISTER_COMPONENT(UIText);

UIText::UIText() = default;

void UIText::Describe(TypeBuilder<UIText>& t) {
  t.Inherit<UIElement>();
  FIELD(t, text);
  FIELD(t, font);
  FIELD(t, fontSize);
  FIELD(t, alignment);
  FIELD(t, verticalAlignment);
  FIELD(t, shrinkToFit);
  FIELD(t, outlineColor);
  FIELD(t, shadowColor);
}
