#include "player/PlayerUI.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "player/GameManager.h"
#include "player/NewPlayer.h"

REGISTER_COMPONENT(PlayerUI);

namespace {
// First-order glide: closes dt × ease of the remaining gap each frame.
void Glide(float& value, float target, float dt, float ease) { value += (target - value) * dt * ease; }

// The nearest whole number, an exact half going to the even one (nearbyint in the
// default rounding mode), written plainly.
std::string GemText(float shown) { return std::to_string(static_cast<long long>(std::nearbyint(shown))); }

// Without a maximum there is nothing to fill: an empty bar rather than NaN or infinity.
float BarFraction(float value, int maximum) {
  return maximum == 0 ? 0.0f : value / static_cast<float>(maximum);
}
}  // namespace

void PlayerUI::Describe(TypeBuilder<PlayerUI>& t) {
  FIELD(t, healthBar);
  FIELD(t, healthBarWidthEase);
  FIELD(t, ammoBar);
  FIELD(t, ammoBarWidthEase);
  FIELD(t, animator);
  FIELD(t, inventoryItemGraphic);
  FIELD(t, gemAmountMesh);
  FIELD(t, gemAmountEase);
  FIELD(t, blankUI);
  FIELD(t, levelTitle);
  FIELD(t, titleMeshes);
  t.Operation("HealthBarHurt", &PlayerUI::HealthBarHurt);
  t.Operation("ResetScene", &PlayerUI::ResetScene);
  t.Operation("TitleShown", &PlayerUI::TitleShown);
}

void PlayerUI::OnEnable() {
  for (auto& mesh : titleMeshes)
    if (mesh) mesh->text.reserve(levelTitle.size());
}

void PlayerUI::OnCreate() {
  for (auto& mesh : titleMeshes)
    if (mesh) mesh->text = levelTitle;
  healthBarWidth = healthBarWidthSmooth = ammoBarWidth = ammoBarWidthSmooth = 1;
  if (auto* manager = GameManager::Instance())
    gemAmountSmooth = gemAmountOld = static_cast<float>(manager->gemAmount);
}

void PlayerUI::OnTick() {
  const float dt = Time::deltaTime();
  UpdateGems(dt);
  UpdateBars(dt);
}

void PlayerUI::UpdateGems(float dt) {
  // The text shows the value from before this frame's glide.
  if (gemAmountMesh) gemAmountMesh->text = GemText(gemAmountSmooth);
  auto* manager = GameManager::Instance();
  if (!manager) return;
  Glide(gemAmountSmooth, static_cast<float>(manager->gemAmount), dt, gemAmountEase);
  if (gemAmountSmooth >= gemAmountOld) {
    if (animator) animator->SetTrigger("getGem");
    gemAmountOld = gemAmountSmooth + 1;
  }
}

void PlayerUI::UpdateBars(float dt) {
  auto* hero = NewPlayer::Instance();
  if (!hero) return;
  UpdateBar(healthBar.get(), healthBarWidth, healthBarWidthSmooth,
            BarFraction(static_cast<float>(hero->health), hero->maxHealth), healthBarWidthEase, dt);
  UpdateBar(ammoBar.get(), ammoBarWidth, ammoBarWidthSmooth, BarFraction(hero->ammo, hero->maxAmmo),
            ammoBarWidthEase, dt);
}

// The bar's local x scale is the displayed fraction.
void PlayerUI::UpdateBar(GameObject* bar, float& width, float& smooth, float fraction, float ease,
                         float dt) const {
  width = fraction;
  Glide(smooth, width, dt, ease);
  if (bar) bar->transform().SetLocalScale({smooth, transform().localScale().y, 0});
}

void PlayerUI::HealthBarHurt() {
  if (animator) animator->SetTrigger("hurt");
}

void PlayerUI::SetInventoryImage(std::shared_ptr<Sprite> image) {
  if (inventoryItemGraphic) inventoryItemGraphic->sprite = std::move(image);
}

// The title card's animation calls this when it has played, so the next arrival of the
// hero in a title zone shows it again.
void PlayerUI::TitleShown() {
  if (animator) animator->SetBool("showTitle", false);
}

void PlayerUI::ResetScene() {
  auto* manager = GameManager::Instance();
  // With the checkpoint marker the hero is revived in place instead of a reload.
  if (manager && manager->HasItem("reachedCheckpoint")) {
    if (NewPlayer* hero = NewPlayer::Instance()) hero->ResetLevel();
    return;
  }
  Engine::Get().LoadScene(loadSceneName);
}
