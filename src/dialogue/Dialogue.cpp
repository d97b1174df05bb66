/*
 * Fills the table during construction; adding a key again replaces its lines.
 */
#include "dialogue/Dialogue.h"

REGISTER_COMPONENT(Dialogue);

Dialogue::Dialogue() { AddConversations(); }

void Dialogue::Add(const std::string& key, Lines lines) { dialogue[key] = std::move(lines); }
