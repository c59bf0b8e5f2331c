/*
 * Lets the player pick a liquid and starts a DIY game with it. Start numbers the liquid buttons,
 * gives them their pictures and routes their callbacks to SetChose, which moves the check mark and
 * remembers the index. OnClickButtonOk passes that index to the game and to the analytics, opens
 * the gameplay screen at step 2 and counts the start.
 */
#include "screens/ListWaterPanel.h"

#include <cstddef>
#include <string>

#include "ads/IronSourceDemoScript.h"
#include "foundation/DataManager.h"
#include "gameplay/GameplayManager.h"
#include "links/GameplayPanelLink.h"
#include "platform/Log.h"
#include "screens/UIManager.h"
#include "screens/WaterInListWater.h"
#include "telemetry/FirebaseManager.h"

namespace {

using Self = platform::Ref<ListWaterPanel>;

// The check mark of the liquid at `index`, or none when there is no such liquid button.
platform::UiImage* CheckMark(const std::vector<platform::Ref<WaterInListWater>>& liquids, int index) {
    // The sign is tested before the cast, since a negative index would become a huge unsigned
    // number. With 6 liquids, 0 to 5 pass and 6 gives no mark.
    if (index < 0 || static_cast<std::size_t>(index) >= liquids.size()) return nullptr;
    const WaterInListWater* liquid = liquids[static_cast<std::size_t>(index)].get();
    return liquid != nullptr ? liquid->iconV.get() : nullptr;
}

}  // namespace

void ListWaterPanel::Awake() {
    const Self self = platform::RefTo(*this);
    if (platform::UiButton* b = buttonBackToMain.get())
        b->onClick.Add([self] {
            if (ListWaterPanel* p = self.get()) p->OnClickButtonBackToMain();
        });
    if (platform::UiButton* b = buttonOk.get())
        b->onClick.Add([self] {
            if (ListWaterPanel* p = self.get()) p->OnClickButtonOk();
        });
}

void ListWaterPanel::Start() {
    const Self self = platform::RefTo(*this);
    for (std::size_t i = 0; i < waterInListWaters.size(); ++i) {
        WaterInListWater* liquid = waterInListWaters[i].get();
        // An empty entry is skipped but keeps its number, so the liquids after it still match
        // their pictures.
        if (liquid == nullptr) continue;
        // The list's order is the liquid index: the same pictures and liquids as the teas.
        liquid->id = static_cast<int>(i);
        if (platform::UiImage* icon = liquid->iconWater.get()) {
            icon->sprite = scene().resources().LoadSprite("Drink/Drink " + std::to_string(i) + "/UI");
            icon->SetNativeSize();
        }
        liquid->callBack = [self](int _index) {
            if (ListWaterPanel* p = self.get()) p->SetChose(_index);
        };
    }
    // Runs once per process, so a later showing offers the liquid chosen last time.
    indexChose = 0;
    // Without a first liquid only the mark is missing: the index stays 0, and OK would start a
    // game with it.
    if (waterInListWaters.empty() || !waterInListWaters.front()) {
        scene().log().Error("ListWaterPanel: the liquid list has no first liquid to mark");
        return;
    }
    if (platform::UiImage* mark = CheckMark(waterInListWaters, 0)) mark->enabled = true;
}

// The old mark goes off before the new one goes on, so choosing the same liquid twice leaves it
// marked: with 2 chosen, SetChose(2) clears mark 2 and sets it again. Pass a valid liquid index,
// because OK hands it on unchecked.
void ListWaterPanel::SetChose(int _index) {
    if (platform::UiImage* mark = CheckMark(waterInListWaters, indexChose)) mark->enabled = false;
    indexChose = _index;
    if (platform::UiImage* mark = CheckMark(waterInListWaters, indexChose)) mark->enabled = true;
}

void ListWaterPanel::OnClickButtonBackToMain() {
    if (UIManager* ui = UIManager::Instance()) ui->ActiveMainPanel();
    gameObject().SetActive(false);
}

// Each manager is optional: the step that needs a missing one is skipped and the others still run.
void ListWaterPanel::OnClickButtonOk() {
    if (IronSourceDemoScript* ads = IronSourceDemoScript::Instance()) ads->ShowInter("StartDIYMode");
    UIManager* ui = UIManager::Instance();
    if (ui != nullptr) ui->ActiveListWaterPanel(false);
    if (GameplayManager* gameplay = GameplayManager::Instance()) gameplay->StartGameDIY(indexChose);
    FirebaseManager* firebase = FirebaseManager::Instance();
    if (firebase != nullptr) {
        firebase->SetUserPropertyLastDrink(indexChose);
        firebase->Log_Make_Boba(ModePlay::Diy, indexChose, "drink_button");
    }
    if (ui != nullptr) {
        ui->ActiveGameplayPanel();
        // The hints go up once the gameplay screen has been opened.
        if (GameplayPanel* panel = UIManager::Gameplay()) panel->ShowStep2();
        // Every DIY drink is made in front of the same background.
        ui->ChangeBGGameplay(spriteBG5);
    }
    // The counter is raised before it is reported, so a stored 4 is logged as level start 5. It is
    // raised even when there is no analytics manager.
    DataManager::LEVEL_START(DataManager::LEVEL_START() + 1);
    if (firebase != nullptr) firebase->LogLevelStart(DataManager::LEVEL_START());
    // A DIY start counts twice, in the overall counter above and in this one for the DIY mode.
    DataManager::LEVEL_START_DIYMODE(DataManager::LEVEL_START_DIYMODE() + 1);
    if (firebase != nullptr) firebase->LogLevelStartDIYMode(DataManager::LEVEL_START_DIYMODE());
}
