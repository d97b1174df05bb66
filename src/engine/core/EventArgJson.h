#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/EventArg.h"

// Content names the one argument of a call (animation events, button bindings) by its
// kind: {"float": 1.5}, {"int": 2}, {"text": "Level2"} or {"asset": "sounds/hit.ogg"}.
// Object arguments depend on the caller and are read there. Reads the first of those
// keys that `call` has into out; returns an error text, empty on success (also when
// there is none). An asset must exist. Errors start with the key
// concerned ("/float: ...") or with ": " for the call as a whole.
std::string ReadEventArgument(const nlohmann::json& call, EventArg& out);
// True for the keys ReadEventArgument understands.
bool IsEventArgumentKey(const std::string& key);
