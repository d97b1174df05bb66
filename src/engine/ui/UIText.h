#pragma once
#include <memory>
#include <string>

#include "engine/render/Font.h"
#include "engine/ui/UIElement.h"

// A line or block of text, wrapped to the element's width by the backend.
class UIText : public UIElement {
 public:
  enum class Alignment { Left, Center, Right };

  UIText();
  static void Describe(TypeBuilder<UIText>& t);

  std::string text;
  std::shared_ptr<Font> font;  // none: the backend's default font
  float fontSize = 36;         // canvas units
  Alignment alignment = Alignment::Left;
};

template <>
struct EnumNames<UIText::Alignment> {
  static const std::vector<std::pair<std::string, UIText::Alignment>>& Get() {
    static const std::vector<std::pair<std::string, UIText::Alignment>> names = {
        {"Left", UIText::Alignment::Left},
        {"Center", UIText::Alignment::Center},
        {"Right", UIText::Alignment::Right}};
    return names;
  }
};
