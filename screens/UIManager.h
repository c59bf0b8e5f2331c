#pragma once

#include <vector>

#include "foundation/SingletonDontDestroy.h"
#include "links/UIManagerLink.h"
#include "platform/EngineHost.h"
#include "platform/Resources.h"
#include "platform/Ui.h"
#include "screens/GameplayPanel.h"

class MainPanel;
class SelectDrinkPanel;
class DIYPanel;
class ListWaterPanel;
class ShakePanel;

// Holds every screen and shows them on request, and owns the gameplay background: the world
// sprite behind the cup, the UI images that mirror it and the steam overlay, fitted to the display.
// A screen that asks for a switch hides itself; nothing here hides a screen.
class UIManager final : public SingletonDontDestroy<UIManager>, public UIManagerLink {
public:
    platform::Ref<MainPanel> mainPanel;
    platform::Ref<SelectDrinkPanel> selectDrinkPanel;
    platform::Ref<GameplayPanel> gameplayPanel;
    platform::Ref<DIYPanel> dIYPanel;
    platform::Ref<ListWaterPanel> listWaterPanel;
    platform::Ref<ShakePanel> shakePanel;
    std::vector<platform::Ref<platform::UiImage>> listBGGameplay;
    platform::Ref<platform::SpriteRenderer> bgGameplay;
    platform::Ref<platform::SpriteRenderer> steam;

    void ActiveMainPanel();
    void ActiveSelectDrinkPanel();
    void ActiveGameplayPanel();
    void ActiveListWaterPanel(bool _active);
    void ActiveShakePanel() override;
    void ActiveDIYPanel();
    void ChangeBGGameplay(const platform::SpriteRef& _sprite);
    void Scale();

    // The gameplay screen of the game's screen manager, or none: what the screens over it and
    // its own buttons reach it through.
    static GameplayPanel* Gameplay();

protected:
    void Start() override;

private:
    void Fit(platform::SpriteRenderer& renderer);
};
