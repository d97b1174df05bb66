#pragma once
#include <memory>
#include <string>

#include "engine/render/Font.h"
#include "engine/ui/UIElement.h"

// A line or block of text, wrapped to the element's width. Text that would not fit its
// rectangle is set smaller (one step of the font's pixel grid at a time) unless
// shrinkToFit is off. An outline and a drop shadow, one font pixel wide, keep it
// readable over a busy picture; either is off while its colour is transparent.
class UIText : public UIElement {
 public:
  enum class Alignment { Left, Center, Right };
  enum class VerticalAlignment { Top, Middle, Bottom };

  UIText();
  static void Describe(TypeBuilder<UIText>& t);

  std::string text;
  std::shared_ptr<Font> font;  // none: the game's font
  float fontSize = 36;         // canvas units
  Alignment alignment = Alignment::Left;
  VerticalAlignment verticalAlignment = VerticalAlignment::Top;
  bool shrinkToFit = true;
  Color outlineColor{0, 0, 0, 0};
  Color shadowColor{0, 0, 0, 0};
};

template <>
struct EnumNames<UIText::VerticalAlignment> {
  static const std::vector<std::pair<std::string, UIText::VerticalAlignment>>& Get() {
    static const std::vector<std::pair<std::string, UIText::VerticalAlignment>> names = {
        {"Top", UIText::VerticalAlignment::Top},
        {"Middle", UIText::VerticalAlignment::Middle},
        {"Bottom", UIText::VerticalAlignment::Bottom}};
    return names;
  }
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
