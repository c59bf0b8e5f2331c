/*
 * Runs the controls over the cup. Awake wires the buttons and fills both lists from the counts and
 * unlock states in DataManager, and Start finds the rectangles that the lists slide by. From then
 * on clicks and the DIY steps go through ViewTopping and ViewBG, which record whether a list is
 * open and animate its height. OnEnable and OnDisable reset the controls, lists and hints around
 * each showing and swap the ad banner. Going back opens the next screen first, then hides this one
 * and ends the game.
 */
#include "screens/GameplayPanel.h"

#include <string>

#include "ads/IronSourceDemoScript.h"
#include "foundation/DataManager.h"
#include "gameplay/GameplayManager.h"
#include "platform/Input.h"
#include "platform/Resources.h"
#include "platform/Tween.h"
#include "platform/host/SetActive.h"
#include "screens/ButtonBGInGameplay.h"
#include "screens/ButtonToppingGameplay.h"
#include "screens/UIManager.h"

namespace {

// Click handlers of buttons that may outlive the screen hold it by handle.
void Attach(const platform::Ref<platform::UiButton>& button, const platform::Ref<GameplayPanel>& panel,
            void (GameplayPanel::*handler)()) {
    // A button the scene does not set is skipped, and the rest of the panel works without it.
    platform::UiButton* b = button.get();
    if (b == nullptr) return;
    b->onClick.Add([panel, handler] {
        if (GameplayPanel* p = panel.get()) (p->*handler)();
    });
}

void ShowInter(std::string_view placement) {
    if (IronSourceDemoScript* ads = IronSourceDemoScript::Instance()) ads->ShowInter(placement);
}

// A list button is placed by the list's layout: made at the origin, it joins the content where
// it lands, flat (no depth and no depth scale of its own).
platform::SceneObject* MakeListButton(platform::Scene& scene, const platform::TemplateRef& prefab,
                                      const platform::Ref<platform::Transform>& content) {
    // Without a prefab the callers get null and leave the entry for that id empty.
    if (!prefab) return nullptr;
    platform::SceneObject& button =
        scene.Instantiate(*prefab, platform::Vector3::zero(), platform::Quaternion::identity());
    platform::Transform& t = button.transform();
    t.SetParent(content.get(), true);
    t.SetLocalScale({1.0f, 1.0f, 0.0f});
    // Read after the reparenting, which keeps the world position and so changes the local one.
    const platform::Vector3 local = t.localPosition();
    t.SetLocalPosition({local.x, local.y, 0.0f});
    return &button;
}

// Only the height is animated, between 0 and the open height; the width is passed back as it is.
void AnimateHeight(platform::Scene& scene, platform::UiRect& rect, bool open) {
    const float height = open ? GameplayPanel::LIST_OPEN_HEIGHT : 0.0f;
    // The game's clock and the library's own ease: the lists pause with the game.
    scene.tweens().Size(rect, {rect.sizeDelta.x, height}, GameplayPanel::LIST_ANIMATION_SECONDS);
}

}  // namespace

// The lists are filled once, here. If DataManager has no instance yet, both stay empty, and
// nothing else in this class fills them.
void GameplayPanel::Awake() {
    const platform::Ref<GameplayPanel> self = platform::RefTo(*this);
    Attach(buttonSelectBG, self, &GameplayPanel::OnClickButtonSelectBG);
    Attach(buttonSelectTopping, self, &GameplayPanel::OnClickButtonSelectTopping);
    Attach(buttonBackToSelectLevel, self, &GameplayPanel::OnClickButtonBackToSelectLevel);
    CreateButtonTopping();
    CreateButtonBG();
}

// Makes one button per topping id. A second call would add a second set to the content, because
// the existing buttons are not removed.
void GameplayPanel::CreateButtonTopping() {
    const DataManager* data = DataManager::Instance();
    const int count = data != nullptr ? data->max_topping : 0;
    // Sized before the loop so that an id is also its index, even when some button could not be
    // made. The check keeps a negative count from turning into a huge unsigned size.
    listButtonToppings.assign(static_cast<std::size_t>(count > 0 ? count : 0), {});
    const platform::Resources& resources = scene().resources();
    for (int id = 0; id < count; ++id) {
        platform::SceneObject* object = MakeListButton(scene(), prefabButtonTopping, contentParrent);
        ButtonToppingGameplay* button =
            object != nullptr ? object->GetComponent<ButtonToppingGameplay>() : nullptr;
        if (button == nullptr) continue;
        button->id = id;
        // data is not null inside the loop: without it the count is 0 and the loop does not run.
        if (platform::UiImage* lock = button->iconLock.get())
            lock->enabled = !data->GetStateUnLockTopping(id);
        listButtonToppings[static_cast<std::size_t>(id)] = platform::RefTo(*button);
        const std::string base = "Topping/Topping " + std::to_string(id);
        button->toppingPrefab = resources.LoadTemplate(base + "/GameObject");
        if (platform::UiImage* image = button->imageTopping.get())
            image->sprite = resources.LoadSprite(base + "/UI");
        // ShowStep3 points the hand at this button.
        if (id == 0) cacheIce = platform::RefTo(*button);
    }
}

// Works like CreateButtonTopping, but with ids one above the index: with a max_bg of 5, entries 0
// to 4 hold ids 1 to 5 and the pictures BG/BG1 to BG/BG5.
void GameplayPanel::CreateButtonBG() {
    const DataManager* data = DataManager::Instance();
    const int count = data != nullptr ? data->max_bg : 0;
    listButtonBGs.assign(static_cast<std::size_t>(count > 0 ? count : 0), {});
    const platform::Resources& resources = scene().resources();
    for (int i = 0; i < count; ++i) {
        // Background ids start at 1.
        const int id = i + 1;
        platform::SceneObject* object = MakeListButton(scene(), prefabButtonBG, contentParrentBG);
        ButtonBGInGameplay* button = object != nullptr ? object->GetComponent<ButtonBGInGameplay>() : nullptr;
        if (button == nullptr) continue;
        button->sprite = resources.LoadSprite("BG/BG" + std::to_string(id));
        listButtonBGs[static_cast<std::size_t>(i)] = platform::RefTo(*button);
        if (platform::UiImage* lock = button->iconLock.get()) lock->enabled = !data->GetStateUnLockBG(id);
        button->id = id;
    }
}

// Until this has run the rectangle handles may be empty, and the view methods then animate
// nothing.
void GameplayPanel::Start() {
    if (platform::Transform* view = scrollviewTopping.get())
        rectTransScrollViewTopping = platform::RefOrNone(view->gameObject().GetComponent<platform::UiRect>());
    if (platform::Transform* view = scrollviewBG.get())
        rectTransScrollViewBG = platform::RefOrNone(view->gameObject().GetComponent<platform::UiRect>());
}

void GameplayPanel::OnEnable() {
    // A tap may have hidden the controls during the last showing, so they are brought back each
    // time.
    platform::SetActive(panelCanHide, true);
    if (IronSourceDemoScript* ads = IronSourceDemoScript::Instance()) {
        ads->ShowInter("GameplayPanel");
        // The banner would cover the cup.
        ads->HideBanner();
    }
}

// Leaves the screen as a fresh showing expects it: both lists closed, hints gone and the select
// buttons back, whatever step the player left from.
void GameplayPanel::OnDisable() {
    ViewTopping(false);
    ViewBG(false);
    platform::SetActive(shakeToFillImage, false);
    UnShowStep();
    if (IronSourceDemoScript* ads = IronSourceDemoScript::Instance()) ads->ShowBannerBottom();
}

void GameplayPanel::Update() {
    // Reacts only in the frame the press begins, so holding a finger down does not flicker the
    // controls. A press on a UI element is left to that element.
    if (!scene().input().GetMouseButtonDown(0) || IsPointerOverUIObject()) return;
    // While the player holds a finger down to pour, a touch is not a request for the controls.
    const GameplayManager* gameplay = GameplayManager::Instance();
    if (gameplay != nullptr && gameplay->isTouchAndFill) return;
    if (platform::SceneObject* group = panelCanHide.get()) group->SetActive(!group->activeInHierarchy());
}

bool GameplayPanel::IsPointerOverUIObject() {
    return platform::UiEventSystem::IsPointerOverUI(scene(), scene().input().mousePosition());
}

void GameplayPanel::ViewTopping(bool _view) {
    // Before the first frame the rectangle is not known yet, and a closed list stays closed: the
    // main menu resets the hints of a screen that may never have been shown.
    platform::UiRect* rect = rectTransScrollViewTopping.get();
    if (rect == nullptr) return;
    isOpenViewTopping = _view;
    AnimateHeight(scene(), *rect, _view);
}

// The flag is recorded even when there is no rectangle yet; only the animation is skipped.
void GameplayPanel::ViewBG(bool _view) {
    isOpenViewBG = _view;
    if (platform::UiRect* rect = rectTransScrollViewBG.get()) AnimateHeight(scene(), *rect, _view);
}

void GameplayPanel::OnClickButtonSelectTopping() {
    ShowInter("SelectTopping");
    // The flag holds the state asked for, not the current height, so a click during the
    // half-second slide asks for the opposite one.
    ViewTopping(!isOpenViewTopping);
}

void GameplayPanel::OnClickButtonSelectBG() {
    ShowInter("SelectBG");
    ViewBG(!isOpenViewBG);
}

// Without a GameplayManager the player is taken to the liquid list, as after a DIY game.
void GameplayPanel::OnClickButtonBackToSelectLevel() {
    ShowInter("BackToSelectDrink");
    GameplayManager* gameplay = GameplayManager::Instance();
    if (UIManager* ui = UIManager::Instance()) {
        // Back leads to the screen the game was entered from.
        if (gameplay != nullptr && gameplay->normalBack)
            ui->ActiveSelectDrinkPanel();
        else
            ui->ActiveListWaterPanel(true);
    }
    // Hiding the panel runs OnDisable, which closes the lists and clears the hints.
    gameObject().SetActive(false);
    if (gameplay != nullptr) {
        gameplay->EndGame(false, false);
        // This is the image held by GameplayManager; the panel's own handle is dealt with in
        // OnDisable.
        platform::SetActive(gameplay->shakeToFillImage, false);
    }
}

// The select buttons are hidden for this step and stay so until ShowStep3 or UnShowStep brings
// them back.
void GameplayPanel::ShowStep2() {
    platform::SetActive(textStep2, true);
    platform::SetActive(buttonSelectBG, false);
    platform::SetActive(buttonSelectTopping, false);
    if (platform::SceneObject* h = hand.get()) {
        // The hand is placed before it is shown, so it does not appear at its old spot first.
        h->transform().SetPosition(transform().position());
        h->SetActive(true);
    }
}

// Undoes what ShowStep2 hid, and also shows the control group, which a tap may have switched off
// in the meantime.
void GameplayPanel::ShowStep3() {
    platform::SetActive(panelCanHide, true);
    platform::SetActive(textStep2, false);
    platform::SetActive(textStep3, true);
    platform::SetActive(buttonSelectBG, true);
    platform::SetActive(buttonSelectTopping, true);
    ViewTopping(true);
    ButtonToppingGameplay* first = cacheIce.get();
    // Without a button for topping 0 the hand stays where ShowStep2 put it, while the list still
    // opens.
    if (first == nullptr) return;
    // Scrolled back to its start, so topping 0 is in view under the hand.
    if (platform::Transform* content = first->transform().parent())
        if (auto* rect = content->gameObject().GetComponent<platform::UiRect>())
            rect->SetAnchoredPosition({0.0f, 0.0f});
    if (platform::SceneObject* h = hand.get()) {
        // Read after the content was scrolled back, because scrolling moves the button.
        h->transform().SetPosition(first->transform().position());
        h->SetActive(true);
    }
}

// Sets fixed states and toggles nothing, so it can be called at any step, and more than once.
void GameplayPanel::UnShowStep() {
    platform::SetActive(buttonSelectTopping, true);
    platform::SetActive(buttonSelectBG, true);
    platform::SetActive(textStep2, false);
    platform::SetActive(textStep3, false);
    ViewTopping(false);
}

void GameplayPanel::ActiveButtonSelectTopping(bool _active) {
    platform::SetActive(buttonSelectTopping, _active);
}

// Sets the same group that a tap toggles in Update, so the next tap flips whatever was set here.
void GameplayPanel::SetPanelCanHide(bool active) {
    platform::SetActive(panelCanHide, active);
}

// Hides only the hand. The step 3 text stays until UnShowStep, and calling this for every topping
// added does no harm.
void GameplayPanel::HideHand() {
    platform::SetActive(hand, false);
}
