#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/EventArg.h"
#include "engine/render/RenderTypes.h"

// A public operation named in content, called on every behaviour of the target object:
//   {"target": "<object id>", "operation": "LoadSceneOnClick", "int": 2}
// with at most one argument: "float", "int", "text", "asset", or "object" (an object id).
struct UICall {
  Ref<GameObject> target;
  std::string operation;
  EventArg argument;
};

// Makes every call in turn; a target without the operation is logged, naming `caller`.
// The caller's name comes in parts, joined only for a log line: a click makes no text.
void RunCalls(const std::vector<UICall>& calls, std::initializer_list<std::string_view> caller);

template <>
struct FieldCodec<UICall> {
  static std::string Read(const nlohmann::json& j, UICall& out, LoadContext& ctx);
  static nlohmann::json Write(const UICall& c);
};

// Makes the UI element on its object (its graphic: a UIImage or UIText) clickable.
// A click is a press of pointer button 0 on it and the release still on it; it then
// calls every onClick binding. While not interactable it ignores the pointer and its
// graphic is tinted with disabledColor.
class UIButton : public Component {
 public:
  UIButton();
  static void Describe(TypeBuilder<UIButton>& t);

  bool interactable = true;
  std::vector<UICall> onClick;
  Color disabledColor{0.55f, 0.55f, 0.55f, 1};

  // What a pointer click does; nothing while not interactable.
  void Click();
};
