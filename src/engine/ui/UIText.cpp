#include "engine/ui/UIText.h"

REGISTER_COMPONENT(UIText);

// Room for a short line made with the text: a text that changes in play (a counter, a
// hint, a name) then writes into it without allocating.
UIText::UIText() { text.reserve(48); }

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
