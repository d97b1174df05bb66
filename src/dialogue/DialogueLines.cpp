// The words of every conversation. Kept apart from the table's logic so that writers can
// change them without touching code that runs.
#include <string>

#include "dialogue/Dialogue.h"

namespace {

// A reply list: empty everywhere except at the line that offers the options.
Dialogue::Lines Reply(size_t choiceLine, size_t length, const std::string& text) {
  // Every entry starts as empty text, so length must be greater than choiceLine; the subscript
  // below does not check it. The list may be shorter than the conversation, because DialogueBox
  // reads a reply past the end as empty.
  Dialogue::Lines lines(length);
  // DialogueBox puts the options on the page of the first non-empty Choice1 entry. Reply(1, 2, "Of
  // course!") gives {"", "Of course!"}, so page 1; an empty text would fall back to page 0.
  lines[choiceLine] = text;
  return lines;
}

// Built during static initialisation, so a static object in another source file must not construct
// a Dialogue: it might run before these exist.
const std::string kLeave = "Walk on.";
const std::string kRead = "Read on.";
const std::string kRestHere = "Here rests a friend of the village.";
const std::string kFlowers = "Someone has left fresh flowers.";

}  // namespace

// The groups can run in any order, since no key appears twice among them. DialogueBox holds views
// into these vectors while a conversation is open, so entries must not change during play.
void Dialogue::AddConversations() {
  AddArrivalConversations();
  AddVillageConversations();
  AddTradeConversations();
  AddDogConversations();
  AddMinerConversations();
  AddSpringConversations();
  AddSignConversations();
}

// Page positions matter outside this table: DialogueBox plays the trigger's voice clip that has
// the page's index, so a page inserted in the middle shifts the later clips, and a Reply index
// from there on must move too. Lines are typed one char at a time, so a multi-byte character would
// appear in pieces.
void Dialogue::AddVillageConversations() {
  Add("character2a",
      {"Oh! A traveller! We do not get many of those.", "Would you help an old village with a small problem?",
       "Bless you. The path east is full of crawling bugs.", "Clear it and the farmer will sleep easier."});
  // Confirming option 1 closes the conversation on the options' page, while option 2 goes on, so
  // the pages after it are the answer to option 2. Here "Of course!" ends on page 1 and "What sort
  // of problem?" leads to pages 2 and 3.
  Add("character2aChoice1", Reply(1, 2, "Of course!"));
  // The box takes the options' page from Choice1 alone and reads Choice2 at that index, so both
  // replies of a pair need the same first argument.
  Add("character2aChoice2", Reply(1, 2, "What sort of problem?"));

  Add("orvik1a", {"Mind the rocks, friend. The mine shakes them loose.",
                  "Only a heavy landing will crack the big ones."});
  // Without a Choice1 entry the last page is the closing point. Here that is page 0, so a confirm
  // on the fully typed line closes the box.
  Add("orvik1b", {"Good luck down there. Keep your lamp lit."});

  Add("rover1", {"Hmm? Oh, hello. I was counting clouds.", "Seventeen so far. That one looks like a turnip.",
                 "Don't tell the farmer. He gets hungry."});
  Add("rover2", {"Eighteen clouds now!", "That one looks like you, with the funny hat.",
                 "Come back later, I might find a nineteenth."});

  Add("gramble2a",
      {"Sit a while, young one. Let me tell you of the old days.",
       "Long ago this valley was all meadow and song.",
       "Then the ship came over the hills, humming and smoking.",
       "It sent down its machines to dig and to burn.", "We hid in the mine for a whole winter.",
       "When spring came, the machines had gone quiet.",
       "But the ship still waits, somewhere past the peaks.",
       "They say it wakes whenever someone brave draws near.", "You look brave. A little muddy, but brave.",
       "Will you go and see what it wants?", "Careful, then. Its guns fire in threes.",
       "Break the guns and the ship cannot hurt you.", "The miner knows the way through the tunnels.",
       "Come home safe. I will keep the kettle warm."});
  Add("gramble2aChoice1", Reply(9, 14, "I will go."));
  Add("gramble2aChoice2", Reply(9, 14, "How do I fight it?"));
}

void Dialogue::AddTradeConversations() {
  Add("vantrel1a",
      {"Ah, hello there. Have you seen a little brass key?",
       "I dropped it somewhere on the hill, and now my shed is locked.", "Could you find it for me?",
       "It's only a key, but my old burner is in that shed.",
       "It clears brambles in a blink. Fuel cans keep it going.", "Bring the key and the burner is yours.",
       "My knees are too stiff for the hill these days.", "Look near the big crates, I think."});
  // Length 3 is enough for these 8 pages, as the last entry needed is at index 2. Pages 3 to 7,
  // with the burner and the hint about the crates, follow option 2 only.
  Add("vantrel1aChoice1", Reply(2, 3, "I'll look for it."));
  Add("vantrel1aChoice2", Reply(2, 3, "What's in the shed?"));
  Add("vantrel1b",
      {"My key! You found it!", "Here, take the flamethrower. Hold it down and mind your eyebrows.",
       "It burns fuel, so pick up every can you see.", "Thank you, friend. Truly."});

  // The ten gems are only words here: DialogueTrigger checks and charges its own requiredGems, so
  // a change of price has to be made in both places.
  Add("brixo1", {"Howdy! Fine chair, this. Built it myself.", "Bring me ten gems and it's yours."});
  Add("brixo2", {"Ten gems! You've been busy.", "Well then, the chair is yours.",
                 "It's heavier than it looks. Oak, from the old mill.", "Careful how you carry it.",
                 "Sit on it in the air and you'll drop like a sack of turnips.",
                 "Folk call it a ground pound. I call it falling with style.",
                 "It cracks rocks, crates and bugs alike.", "So, shall we shake on it?",
                 "Of course! Here's the trick of it.", "Jump, then punch downward while in the air.",
                 "The chair does the rest.", "You'll bounce off whatever you break.",
                 "The miner has a rock fall that needs flattening.", "Go on, then. Treat it kindly."});
  // "Deal!" closes on page 7 and skips the instructions on pages 8 to 13.
  Add("brixo2Choice1", Reply(7, 8, "Deal!"));
  Add("brixo2Choice2", Reply(7, 8, "How do I use it?"));
}

void Dialogue::AddDogConversations() {
  Add("dog1", {"Woof!", "The farm dog wags its tail and drops a stick at your feet.",
               "You throw the stick. The dog is delighted.", "Woof woof! It trots off towards the fields."});
  Add("dog1Choice1", Reply(1, 2, "Pat the dog."));
  Add("dog1Choice2", Reply(1, 2, "Throw the stick."));
  Add("dog2", {"Woof?", "The dog sniffs your pockets.", "It keeps looking back at the graveyard.",
               "Somewhere over there it buried a bone, and now it can't find it.",
               "The dog sighs and lies down. Maybe you'll spot the bone."});
  Add("dog2Choice1", Reply(3, 4, "I'll find it."));
  Add("dog2Choice2", Reply(3, 4, "A bone?"));
  // The five gems are text too; a trigger pays out its getGemAmount.
  Add("dog3", {"Woof! Woof!", "The dog snatches the bone and spins in a circle.",
               "Then it digs where it stood, faster and faster.", "Out of the hole tumble five gems!",
               "The dog nudges them towards you.", "Woof!", "It settles down to chew in the dusk."});
  Add("dog3Choice1", Reply(4, 5, "Good dog!"));
  Add("dog3Choice2", Reply(4, 5, "For me?"));
  Add("dog4", {"The dog is asleep beside a lantern.", "Its paws twitch. It is chasing wheel bots in a dream.",
               "You tiptoe past.", "One ear lifts.", "Then the other.", "The dog opens one eye.", "Woof.",
               "It goes back to sleep. It must have followed you down the mine."});
  Add("dog5",
      {"Woof woof!", "The dog follows you to the edge of the heights, then sits and watches the ship."});
}

void Dialogue::AddMinerConversations() {
  Add("drZembel1",
      {"Hey! Watch your step, this is a working mine!", "Oh, you're not one of those bugs. Sorry.",
       "They come up from the deep tunnels at night.", "Chew through my cart rails, they do.",
       "The armoured ones shrug off a punch, and the rock fall has sealed the shaft.",
       "Only a proper ground pound will clear it.", "Do you know how to ground pound?",
       "You need a good heavy seat to drop on things.", "My old chair is up in the storeroom, over my head.",
       "Climb the planks and take it. Jump, hold down and punch while you're in the air.",
       "Then flatten that rock fall and go on down!"});
  // The way to the chair is on page 9, after the options, so only option 2 reveals it. Words that
  // everyone must read belong on page 8 or earlier.
  Add("drZembel1Choice1", Reply(8, 11, "I'll get the chair."));
  Add("drZembel1Choice2", Reply(8, 11, "A chair?"));
  Add("drZembel2", {"You found my chair! Ha! Here, a few gems for the climb.",
                    "Jump, hold down and punch in the air. The shaft is just ahead."});
}

void Dialogue::AddArrivalConversations() {
  Add("checkpoint", {"The cabinet hums softly. Your journey is saved here.",
                     "If you fall, you will wake up at this cabinet."});

  // Add takes its lines by value, so each of the two keys gets its own copy and this list stays
  // intact for the second call.
  const Lines originLines = {"Welcome, traveller. You came out of that cabinet like a sneeze.",
                             "Do you know where you are?", "This is the valley. Our village is just ahead.",
                             "Walk right, and say hello to everyone."};
  Add("originSetUp1a", originLines);
  // Replies are looked up by the full key plus suffix, so sharing the pages does not share the
  // options: each key needs its own pair.
  Add("originSetUp1aChoice1", Reply(1, 2, "I know, thanks!"));
  Add("originSetUp1aChoice2", Reply(1, 2, "Not at all."));
  Add("originSetUp2a", originLines);
  Add("originSetUp2aChoice1", Reply(1, 2, "I know, thanks!"));
  Add("originSetUp2aChoice2", Reply(1, 2, "Not at all."));
}

void Dialogue::AddSpringConversations() {
  Add("pibble1", {"Boing! You got me out! The drones locked me up.", "I'm testing my springs. Want to see?",
                  "Watch this!", "...That was higher in my head.", "Do you want to try a spring too?",
                  "Then find the lucky horseshoe first. It's on the planks up ahead.",
                  "Springs only jump for lucky feet."});
  Add("pibble1Choice1", Reply(4, 5, "Maybe later."));
  Add("pibble1Choice2", Reply(4, 5, "Yes please!"));
  Add("pibble2",
      {"You have the horseshoe! I'll nail it to your boot.", "The spring by the cliff will rise for you now.",
       "Jump on it when you come down!", "It throws you higher than any jump.", "Have fun up there!"});
  Add("pibble2Choice1", Reply(2, 3, "Got it!"));
  Add("pibble2Choice2", Reply(2, 3, "How does it work?"));
  Add("pibbleBounceExplain1",
      {"Springs are simple.", "Stand near one and it pops up.", "Land on it while falling and... boing!",
       "Understand?", "The faster you fall, the higher you go.", "Just don't look down."});
  Add("pibbleBounceExplain1Choice1", Reply(3, 4, "I understand."));
  // The page index only rises while a conversation is open, so this option leads on to pages 4 and
  // 5, not back to page 0.
  Add("pibbleBounceExplain1Choice2", Reply(3, 4, "Tell me again."));
}

void Dialogue::AddSignConversations() {
  Add("signPost1", {"A sign: the village is east, and past it the golden fields.",
                    "Below, in small letters: beware of bugs."});
  // Options on page 0 let the player leave a sign at once; "Read on." leads to page 1.
  Add("signPost1Choice1", Reply(0, 2, kLeave));
  Add("signPost1Choice2", Reply(0, 2, kRead));
  Add("signPost2", {"A sign: the old mill. Keep out.", "Someone has scratched out the words 'keep out'.",
                    "Someone else has scratched them back in.", "This has clearly gone on for years."});
  Add("signPost2Choice1", Reply(0, 2, kLeave));
  Add("signPost2Choice2", Reply(0, 2, kRead));

  const struct {
    const char* key;
    const char* who;
    const char* deed;
    const char* saying;
  } graves[] = {
      {"knuckles", "A tombstone, worn by the rain.", "He ran faster than anyone in the valley.",
       "His last words: 'I can make that jump.'"},
      {"boar", "A tombstone with a carved tusk.", "He was the grumpiest pig the farm ever had.",
       "He is missed, mostly by the turnips he never left alone."},
      {"scareKrolm", "A tombstone with a straw hat on top.", "He guarded the fields for forty summers.",
       "The crows still keep their distance."},
      {"eMeme", "A tombstone covered in little doodles.", "She told the best jokes at every harvest.",
       "Nobody remembers the jokes. Everybody remembers laughing."},
      {"bigChungus", "A very wide tombstone.", "He ate a whole pie at every festival.",
       "The pie stall closed the year after."},
  };
  for (const auto& grave : graves) {
    // Page 0 is shared, pages 1 to 3 come from the row, and pages 4 and 5 are shared again. The
    // replies below sit on page 0, so "Read on." is what opens pages 1 to 5.
    Add(grave.key,
        {kRestHere, grave.who, grave.deed, grave.saying, kFlowers, "You bow your head and move on."});
    Add(std::string(grave.key) + "Choice1", Reply(0, 2, kLeave));
    Add(std::string(grave.key) + "Choice2", Reply(0, 2, kRead));
  }
  // Does not fit the loop: it has no flowers page, another ending and no replies, so its six pages
  // run through to the last without options.
  Add("quill", {kRestHere, "A tombstone with a feather pen carved on it.",
                "She wrote down every story of the valley.", "Her books are in the elder's house.",
                "The last page reads: 'To be continued.'", "You smile and move on."});
}
