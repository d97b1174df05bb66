/*
 * Moves a background's layers whenever the parallax camera reports a movement. Construction
 * prepares the subscriber, creation hands it to the camera and collects the layers, and from then
 * on each report runs through Move to every collected layer. Layers added later stay still until
 * SetLayers runs again.
 */
#include "scenery/ParallaxBackground.h"

#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"

REGISTER_COMPONENT(ParallaxBackground);

void ParallaxBackground::Describe(TypeBuilder<ParallaxBackground>& t) {
  FIELD(t, parallaxCamera);
  t.Operation("SetLayers", &ParallaxBackground::SetLayers);
}

ParallaxBackground::ParallaxBackground() {
  // Subscriptions stay for the camera's life: a background destroyed before the camera
  // must be skipped, not called through a dangling pointer.
  subscriber_ = [self = Ref<ParallaxBackground>(this)](float dx, float dy) {
    if (self) self->Move(dx, dy);
  };
  parallaxLayers.reserve(8);
}

void ParallaxBackground::OnCreate() {
  if (!parallaxCamera) {
    Camera* main = Camera::main();
    if (main) parallaxCamera = main->GetComponent<ParallaxCamera>();
  }
  // With no parallax camera found, nothing is subscribed; the layers are still collected but get
  // no reports from here.
  if (parallaxCamera && subscriber_) parallaxCamera->onCameraTranslate.push_back(std::move(subscriber_));
  SetLayers();
}

void ParallaxBackground::SetLayers() {
  parallaxLayers.clear();
  const Transform& own = transform();
  for (std::size_t i = 0; i < own.childCount(); ++i) {
    GameObject* child = own.GetChild(i)->gameObject();
    auto* layer = child->GetComponent<ParallaxLayer>();
    if (!layer) continue;
    // The index counts all children, not just layers: a layer, a plain child and a layer give
    // Layer-0 and Layer-2.
    child->name = "Layer-" + std::to_string(i);
    parallaxLayers.emplace_back(layer);
  }
}

void ParallaxBackground::Move(float deltaX, float deltaY) {
  for (const Ref<ParallaxLayer>& layer : parallaxLayers)
    if (layer) layer->Move(deltaX, deltaY);
}
