#include "screens/SelectDrinkPanel.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

#include "ads/IronSourceDemoScript.h"
#include "foundation/DataManager.h"
#include "gameplay/GameplayManager.h"
#include "platform/Resources.h"
#include "platform/Tween.h"
#include "screens/UIManager.h"
#include "telemetry/FirebaseManager.h"

namespace {

using Self = platform::Ref<SelectDrinkPanel>;
using Image = platform::Ref<platform::UiImage>;

constexpr float kScaleCentre = 2.0f;
constexpr float kScaleSide = 0.2f;

// The number of teas, read at every use: the catalogue belongs to the data manager.
int TeaCount() {
    const DataManager* data = DataManager::Instance();
    return data != nullptr ? data->max_water : 0;
}

// The tea the carousel opens on. The stored value comes from the remote configuration, which may
// name a tea this catalogue lacks; then the carousel opens on the default first tea, or on the
// last tea of a catalogue too small for it. The stored value is left as it is.
int FirstTea() {
    const int count = TeaCount();
    const int stored = DataManager::INDEX_FIRST_TEA();
    if (stored >= 0 && stored < count) return stored;
    return std::clamp(DataManager::DEFAULT_INDEX_FIRST_TEA, 0, std::max(count - 1, 0));
}

int PreviousTea(int index) {
    return index == 0 ? TeaCount() - 1 : index - 1;
}

int NextTea(int index) {
    return index == TeaCount() - 1 ? 0 : index + 1;
}

void ShowTea(const Image& image, int tea, platform::Scene& scene) {
    if (platform::UiImage* i = image.get())
        i->sprite = scene.resources().LoadSprite("Drink/Drink " + std::to_string(tea) + "/UI");
}

void FitToSprite(const Image& image) {
    if (platform::UiImage* i = image.get()) i->SetNativeSize();
}

platform::Vector3 WorldPosition(const Image& image, platform::Vector3 otherwise) {
    const platform::UiImage* i = image.get();
    return i != nullptr ? i->transform().position() : otherwise;
}

// Every carousel animation runs for the same time, evenly, and on the real-time clock so a
// slowed or paused game does not hold the carousel.
platform::Tween& Shape(platform::Tween& tween) {
    return tween.SetEase(platform::Ease::Linear).SetUpdate(true);
}

// Brings `incoming` to the centre and sends `outgoing` to `outgoingSlot`; `done` runs when the
// incoming image has reached its full size.
void Slide(platform::Scene& scene, platform::UiImage& incoming, platform::Vector3 centre,
           platform::UiImage& outgoing, platform::Vector3 outgoingSlot, std::function<void()> done) {
    platform::Tweens& tweens = scene.tweens();
    const float t = SelectDrinkPanel::TIME_TRANSITION;
    Shape(tweens.Move(incoming.transform(), centre, t));
    Shape(tweens.Scale(incoming.transform(), {kScaleCentre, kScaleCentre, kScaleCentre}, t))
        .OnComplete(std::move(done));
    Shape(tweens.Move(outgoing.transform(), outgoingSlot, t));
    Shape(tweens.Scale(outgoing.transform(), {kScaleSide, kScaleSide, kScaleSide}, t));
}

void RequestInterstitial(std::string_view placement) {
    if (IronSourceDemoScript* ads = IronSourceDemoScript::Instance()) ads->ShowInter(placement);
}

}  // namespace

void SelectDrinkPanel::Awake() {
    const Self self = platform::RefTo(*this);
    if (platform::UiButton* b = buttonDrink.get())
        b->onClick.Add([self] {
            if (SelectDrinkPanel* p = self.get()) p->OnClickButtonDrink();
        });
    if (platform::UiButton* b = buttonNext.get())
        b->onClick.Add([self] {
            if (SelectDrinkPanel* p = self.get()) p->OnClickButtonNext();
        });
    if (platform::UiButton* b = buttonBack.get())
        b->onClick.Add([self] {
            if (SelectDrinkPanel* p = self.get()) p->OnClickButtonBack();
        });
    if (platform::UiButton* b = buttonBackToMain.get())
        b->onClick.Add([self] {
            if (SelectDrinkPanel* p = self.get()) p->OnClickButtonBackToMain();
        });
    // Once per process: later showings keep the carousel where the player left it.
    indexCurrent = FirstTea();
}

void SelectDrinkPanel::Start() {
    posWaterBackRoot = WorldPosition(imageWaterBack, posWaterBackRoot);
    posWaterRoot = WorldPosition(imageWater, posWaterRoot);
    posWaterNextRoot = WorldPosition(imageWaterNext, posWaterNextRoot);
    ChangeWater();
}

void SelectDrinkPanel::ChangeWater() {
    ShowTea(imageWaterBack, PreviousTea(indexCurrent), scene());
    ShowTea(imageWaterNext, NextTea(indexCurrent), scene());
    ShowTea(imageWater, indexCurrent, scene());
    FitToSprite(imageWater);
    FitToSprite(imageWaterBack);
    FitToSprite(imageWaterNext);
}

void SelectDrinkPanel::OnClickButtonNext() {
    // Asked on every press, also one that a running transition swallows.
    RequestInterstitial("ButtonNext");
    Turn(+1);
}

void SelectDrinkPanel::OnClickButtonBack() {
    RequestInterstitial("ButtonPrevious");
    Turn(-1);
}

// Next (+1) and Back (-1) mirror each other: the image ahead in the turn's direction comes to the
// centre, the centre image moves to the slot behind, and the image behind goes round at once to
// the slot ahead, at its size, where it takes the tea after the new centre one.
void SelectDrinkPanel::Turn(int step) {
    if (!canSwitch) return;
    const bool forward = step > 0;
    const Image ahead = forward ? imageWaterNext : imageWaterBack;
    const Image centre = imageWater;
    const Image behind = forward ? imageWaterBack : imageWaterNext;
    platform::UiImage* aheadImage = ahead.get();
    platform::UiImage* centreImage = centre.get();
    platform::UiImage* behindImage = behind.get();
    if (aheadImage == nullptr || centreImage == nullptr || behindImage == nullptr) return;
    canSwitch = false;

    const platform::Vector3 aheadSlot = forward ? posWaterNextRoot : posWaterBackRoot;
    const platform::Vector3 behindSlot = forward ? posWaterBackRoot : posWaterNextRoot;
    Slide(scene(), *aheadImage, posWaterRoot, *centreImage, behindSlot,
          [self = platform::RefTo(*this), forward, ahead, centre, behind] {
              SelectDrinkPanel* p = self.get();
              if (p == nullptr) return;
              (forward ? p->imageWaterNext : p->imageWaterBack) = behind;
              (forward ? p->imageWaterBack : p->imageWaterNext) = centre;
              p->imageWater = ahead;
              p->canSwitch = true;
              p->indexCurrent = forward ? NextTea(p->indexCurrent) : PreviousTea(p->indexCurrent);
              // Only the image that came round to the far side needs another tea.
              ShowTea(behind, forward ? NextTea(p->indexCurrent) : PreviousTea(p->indexCurrent), p->scene());
          });
    behindImage->transform().SetPosition(aheadSlot);
}

void SelectDrinkPanel::OnClickButtonDrink() {
    // Not held back by a running transition: the game takes the tea that was in the centre when
    // it began, and the transition finishes while the screen is hidden.
    if (UIManager* ui = UIManager::Instance()) ui->ActiveGameplayPanel();
    gameObject().SetActive(false);
    if (GameplayManager* gameplay = GameplayManager::Instance()) gameplay->StartGame(indexCurrent);
    FirebaseManager* firebase = FirebaseManager::Instance();
    if (firebase != nullptr) firebase->SetUserPropertyLastDrink(indexCurrent);
    DataManager::TOTAL_DRINK(DataManager::TOTAL_DRINK() + 1);
    if (firebase != nullptr) {
        firebase->Log_Make_Boba(ModePlay::Play, indexCurrent, "drink_button");
        firebase->SetUserPropertyTotalDrink(DataManager::TOTAL_DRINK());
    }
    RequestInterstitial("StartNormalMode");
    DataManager::LEVEL_START(DataManager::LEVEL_START() + 1);
    if (firebase != nullptr) firebase->LogLevelStart(DataManager::LEVEL_START());
    DataManager::LEVEL_START_PLAYMODE(DataManager::LEVEL_START_PLAYMODE() + 1);
    if (firebase != nullptr) firebase->LogLevelStartPlayMode(DataManager::LEVEL_START_PLAYMODE());
}

void SelectDrinkPanel::OnClickButtonBackToMain() {
    RequestInterstitial("ButtonBackToMain");
    if (UIManager* ui = UIManager::Instance()) ui->ActiveMainPanel();
    gameObject().SetActive(false);
}
