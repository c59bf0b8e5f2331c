#include "screens/UIManager.h"

#include "gameplay/ShakePanel.h"
#include "platform/Device.h"
#include "platform/host/SetActive.h"
#include "screens/DIYPanel.h"
#include "screens/ListWaterPanel.h"
#include "screens/MainPanel.h"
#include "screens/SelectDrinkPanel.h"

GameplayPanel* UIManager::Gameplay() {
    const UIManager* ui = Instance();
    return ui != nullptr ? ui->gameplayPanel.get() : nullptr;
}

void UIManager::ActiveMainPanel() {
    platform::SetActive(mainPanel, true);
}
void UIManager::ActiveSelectDrinkPanel() {
    platform::SetActive(selectDrinkPanel, true);
}
void UIManager::ActiveGameplayPanel() {
    platform::SetActive(gameplayPanel, true);
}
void UIManager::ActiveListWaterPanel(bool _active) {
    platform::SetActive(listWaterPanel, _active);
}
void UIManager::ActiveShakePanel() {
    platform::SetActive(shakePanel, true);
}

// No screen opens the DIY slots: they never hold a drink.
void UIManager::ActiveDIYPanel() {}

void UIManager::ChangeBGGameplay(const platform::SpriteRef& _sprite) {
    for (const auto& image : listBGGameplay)
        if (platform::UiImage* i = image.get()) i->sprite = _sprite;
    if (platform::SpriteRenderer* bg = bgGameplay.get()) bg->sprite = _sprite;
    Scale();
}

void UIManager::Fit(platform::SpriteRenderer& renderer) {
    // Nothing to fit without a picture, nor without a camera whose view it should cover.
    const platform::Camera* camera = scene().mainCamera();
    if (!renderer.sprite || camera == nullptr) return;
    const platform::Device& device = scene().device();
    const auto h = static_cast<float>(device.screenHeight());
    const auto w = static_cast<float>(device.screenWidth());
    const float o = camera->orthographicSize;
    const float sw = renderer.sprite->size.x;
    const float sh = renderer.sprite->size.y;
    // Exactly the view's height, and a hair more than its width so no seam shows at the sides.
    renderer.transform().SetLocalScale({(o / (h / w)) * 2.0f / sw + 0.001f, (o + o) / sh, 1.0f});
}

void UIManager::Scale() {
    if (platform::SpriteRenderer* bg = bgGameplay.get()) Fit(*bg);
}

void UIManager::Start() {
    Scale();
    if (platform::SpriteRenderer* overlay = steam.get()) Fit(*overlay);
}
