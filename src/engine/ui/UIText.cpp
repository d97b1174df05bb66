#include "engine/ui/UIText.h"

REGISTER_COMPONENT(UIText);

UIText::UIText() = default;

void UIText::Describe(TypeBuilder<UIText>& t) {
  t.Inherit<UIElement>();
  t.Field("text", &UIText::text);
  t.Field("font", &UIText::font);
  t.Field("fontSize", &UIText::fontSize);
  t.Field("alignment", &UIText::alignment);
}
