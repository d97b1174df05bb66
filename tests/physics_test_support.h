#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

// Records the physics callbacks an object hears, as "enter Other", "stay Other", ...
struct PhysicsRecorder : Behaviour {
  std::vector<std::string> events;
  std::vector<Contact> contacts;
  void OnTriggerEnter(Collider* c) override { events.push_back("enter " + c->gameObject()->name); }
  void OnTriggerStay(Collider* c) override { events.push_back("stay " + c->gameObject()->name); }
  void OnTriggerExit(Collider* c) override { events.push_back("exit " + c->gameObject()->name); }
  void OnContactEnter(const Contact& c) override {
    events.push_back("contact " + c.gameObject->name);
    contacts.push_back(c);
  }
  void OnContactStay(const Contact& c) override {
    events.push_back("touch " + c.gameObject->name);
    contacts.push_back(c);
  }
  int Count(const std::string& e) const {
    return static_cast<int>(std::count(events.begin(), events.end(), e));
  }
};

// A fresh engine with the physics fixture project; objects are built inactive and switched
// on once their fields are set, as content loading does.
inline EngineOptions PhysicsOptions(const std::string& contentRoot) {
  EngineOptions options;
  options.contentRoot = contentRoot;
  options.storeInMemory = true;
  return options;
}

struct PhysicsFixture {
  Engine engine{PhysicsOptions(TEST_FIXTURE_DIR "/physics")};
  PhysicsWorld& world() { return engine.System<PhysicsWorld>(); }

  GameObject* Object(const std::string& name, Vec2 position, int layer = 0) {
    GameObject* o = engine.CreateObject(name);
    o->SetActive(false);
    o->transform().SetPosition(position);
    o->SetLayer(layer);
    return o;
  }
  BoxCollider2D* Box(GameObject* o, Vec2 size, bool trigger = false) {
    auto* box = o->AddComponent<BoxCollider2D>();
    box->size = size;
    box->isTrigger = trigger;
    return box;
  }
  // A static box, ready.
  GameObject* Wall(const std::string& name, Vec2 centre, Vec2 size, int layer = 0) {
    GameObject* o = Object(name, centre, layer);
    Box(o, size);
    o->SetActive(true);
    return o;
  }
  Rigidbody2D* Body(GameObject* o, Rigidbody2D::BodyType type) {
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->bodyType = type;
    return rb;
  }
  // n frames of one fixed step each, with nothing held.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(InputFrame{}, engine.time.fixedDeltaTime);
  }
};
