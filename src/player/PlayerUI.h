#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

// The heads-up display: health and fuel bars and a gem counter that glide toward the
// hero's values, the picture of the last inventory item, and the screen cover whose
// animation ends in ResetScene.
class PlayerUI : public Behaviour {
 public:
  Ref<GameObject> healthBar;
  float healthBarWidth = 1;
  float healthBarWidthSmooth = 1;
  float healthBarWidthEase = 0;
  Ref<GameObject> ammoBar;
  float ammoBarWidth = 1;
  float ammoBarWidthSmooth = 1;
  float ammoBarWidthEase = 0;
  Ref<Animator> animator;
  Ref<UIImage> inventoryItemGraphic;
  Ref<UIText> gemAmountMesh;
  float gemAmountSmooth = 0;
  float gemAmountEase = 0;
  float gemAmountOld = 0;
  std::string loadSceneName;
  std::shared_ptr<Sprite> blankUI;
  // The scene's name on the title card (the title and its shadow), shown when the hero
  // arrives in a zone that controls the title.
  std::string levelTitle;
  std::vector<Ref<UIText>> titleMeshes;

  static void Describe(TypeBuilder<PlayerUI>& t);

  void OnCreate() override;
  // Room for the title in its texts as the scene loads: showing it allocates nothing.
  void OnEnable() override;
  void OnTick() override;

  void HealthBarHurt();
  void SetInventoryImage(std::shared_ptr<Sprite> image);
  // Called by the cover animation once the screen is covered.
  void ResetScene();
  void TitleShown();

 private:
  void UpdateGems(float dt);
  void UpdateBars(float dt);
  void UpdateBar(GameObject* bar, float& width, float& smooth, float fraction, float ease, float dt) const;
};
