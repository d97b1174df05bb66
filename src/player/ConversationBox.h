#pragma once
#include "engine/core/Behaviour.h"

// What the game state knows of the scene's conversation box: that there is one and
// whether a conversation is open. The dialogue's own box does the talking.
class ConversationBox : public Behaviour {
 public:
  bool activated = false;
};
