#include "screens/WaterInListWater.h"

void WaterInListWater::Awake() {
    platform::UiButton* own = GetComponent<platform::UiButton>();
    button = platform::RefOrNone(own);
    if (own == nullptr) return;
    // The list hands out the index and the handler before its first frame, after this.
    const platform::Ref<WaterInListWater> self = platform::RefTo(*this);
    own->onClick.Add([self] {
        WaterInListWater* liquid = self.get();
        if (liquid != nullptr && liquid->callBack) liquid->callBack(liquid->id);
    });
}
