#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"

// Every conversation of the game: a conversation key names the lines a character says,
// one page of the box each. A key followed by "Choice1" / "Choice2" holds the replies of
// the two options at the index of the line that offers them, empty text elsewhere.
class Dialogue : public Behaviour {
 public:
  using Lines = std::vector<std::string>;

  std::map<std::string, Lines> dialogue;

  // The whole table is built with the component, while its scene loads, so that no
  // frame of play pays for its texts.
  Dialogue();

 private:
  // The texts themselves, kept in a file of their own (DialogueLines.cpp).
  void AddConversations();
  void AddArrivalConversations();
  void AddVillageConversations();
  void AddTradeConversations();
  void AddDogConversations();
  void AddMinerConversations();
  void AddSpringConversations();
  void AddSignConversations();
  void Add(const std::string& key, Lines lines);
};
