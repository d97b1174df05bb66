#pragma once
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/UIElement.h"

// A picture stretched over the element's rectangle. A filled image shows only the
// fillAmount part of it, from the left or from the bottom (bars, gauges).
class UIImage : public UIElement {
 public:
  enum class FillMethod { None, Horizontal, Vertical };

  UIImage();
  static void Describe(TypeBuilder<UIImage>& t);

  std::shared_ptr<Sprite> sprite;  // none: a plain rectangle of the colour
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;  // 0..1
};

template <>
struct EnumNames<UIImage::FillMethod> {
  static const std::vector<std::pair<std::string, UIImage::FillMethod>>& Get() {
    static const std::vector<std::pair<std::string, UIImage::FillMethod>> names = {
        {"None", UIImage::FillMethod::None},
        {"Horizontal", UIImage::FillMethod::Horizontal},
        {"Vertical", UIImage::FillMethod::Vertical}};
    return names;
  }
};
