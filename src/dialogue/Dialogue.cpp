#include "dialogue/Dialogue.h"

REGISTER_COMPONENT(Dialogue);

void Dialogue::OnCreate() { AddConversations(); }

void Dialogue::Add(const std::string& key, Lines lines) { dialogue[key] = std::move(lines); }
