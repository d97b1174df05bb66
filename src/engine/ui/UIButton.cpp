/*
 * Reads and writes the calls bound to a button, and makes them when it is clicked. A button adds
 * itself to the UIEventSystem when constructed; that system finds the button under the pointer and
 * calls Click, which passes onClick to RunCalls. RunCalls sends each operation by name to its
 * target object, so a wrong name shows up only at run time, as a log line.
 */
#include "engine/ui/UIButton.h"

#include <set>

#include "engine/core/Engine.h"
#include "engine/core/EventArgJson.h"
#include "engine/core/Log.h"
#include "engine/render/MediaSystems.h"
#include "engine/ui/UIEventSystem.h"

REGISTER_COMPONENT(UIButton);

std::string FieldCodec<UICall>::Read(const nlohmann::json& j, UICall& out, LoadContext& ctx) {
  if (!j.is_object()) return "expected {\"target\": object id, \"operation\": name, optional argument}";
  // Unknown keys are refused, so a misspelt argument name is an error instead of a call without
  // its argument.
  for (auto& [key, v] : j.items())
    if (key != "target" && key != "operation" && key != "object" && !IsEventArgumentKey(key))
      return "/" + key + ": unknown key \"" + key + "\"";
  UICall call;
  if (auto e = FieldCodec<Ref<GameObject>>::Read(j.value("target", nlohmann::json()), call.target, ctx);
      !e.empty())
    return "/target: " + e;
  if (!call.target) return "/target: expected an object id";
  if (!j.contains("operation") || !j["operation"].is_string() || j["operation"].get<std::string>().empty())
    return "/operation: expected the name of a public operation";
  call.operation = j["operation"].get<std::string>();
  if (auto e = ReadEventArgument(j, call.argument); !e.empty()) return e;
  if (j.contains("object")) {
    Ref<GameObject> object;
    if (auto e = FieldCodec<Ref<GameObject>>::Read(j["object"], object, ctx); !e.empty())
      return "/object: " + e;
    // An "object" key replaces whatever argument was read just before.
    call.argument = EventArg(object.get());
  }
  // Reached only when no check failed, so an error leaves out untouched.
  out = std::move(call);
  return {};
}

nlohmann::json FieldCodec<UICall>::Write(const UICall& c) {
  nlohmann::json j = {{"target", FieldCodec<Ref<GameObject>>::Write(c.target)}, {"operation", c.operation}};
  // The variant holds one alternative, so at most one of the tests below adds a key.
  const auto& v = c.argument.value;
  if (auto* f = std::get_if<float>(&v)) j["float"] = *f;
  if (auto* i = std::get_if<int>(&v)) j["int"] = *i;
  if (auto* s = std::get_if<std::string>(&v)) j["text"] = *s;
  if (auto* a = std::get_if<EventArg::AssetPath>(&v)) j["asset"] = a->path;
  if (auto* o = std::get_if<Ref<GameObject>>(&v)) j["object"] = FieldCodec<Ref<GameObject>>::Write(*o);
  return j;
}

UIButton::UIButton() {
  EnsureMediaSystems();
  if (Engine::Exists()) Engine::Get().System<UIEventSystem>().Add(this);
}

void UIButton::Describe(TypeBuilder<UIButton>& t) {
  FIELD(t, interactable);
  FIELD(t, onClick);
  FIELD(t, disabledColor);
}

void RunCalls(const std::vector<UICall>& calls, std::initializer_list<std::string_view> caller) {
  for (const UICall& call : calls) {
    GameObject* target = call.target.get();
    // A target that is gone is skipped without a log line; the remaining calls still run.
    if (!target || target->SendMessage(call.operation, call.argument)) continue;
    std::string who;
    for (std::string_view part : caller) who += part;
    Log::Write({who, ": no behaviour on \"", target->name, "\" has the operation \"", call.operation, "\""});
  }
}

void UIButton::Click() {
  if (!interactable || !isActiveAndEnabled()) return;
  RunCalls(onClick, {"Button \"", name(), "\""});
}
