#include "screens/LoaddingPanel.h"

#include "ads/OpenAdsManager.h"
#include "platform/Tween.h"
#include "screens/UIManager.h"

void LoaddingPanel::OnEnable() {
    platform::UiImage* cup = iconCup.get();
    if (cup == nullptr) return;
    const platform::Ref<LoaddingPanel> self = platform::RefTo(*this);
    // On the real-time clock: the loading screen must finish even while the game's time is
    // stopped. The ease is the library's default.
    scene().tweens().FillAmount(*cup, 1.0f, FILL_SECONDS).SetUpdate(true).OnComplete([self] {
        if (self.get() == nullptr) return;
        OpenAdsManager* openAds = OpenAdsManager::Instance();
        if (openAds == nullptr) return;
        // The menu waits behind the app-open ad, or opens at once when none may show.
        openAds->ShowAdIfAvailable([self] {
            if (LoaddingPanel* panel = self.get()) panel->OnLoadingDone();
        });
    });
}

void LoaddingPanel::OnLoadingDone() {
    if (UIManager* ui = UIManager::Instance()) ui->ActiveMainPanel();
    gameObject().SetActive(false);
    // Only now may leaving and re-entering the game offer app-open ads: never over the loading.
    if (OpenAdsManager* openAds = OpenAdsManager::Instance()) openAds->canShowOpenAdsPauseGame = true;
}
