#include "gameplay/CupLid.h"

#include "gameplay/GameplayManager.h"
#include "platform/Physics2D.h"

// Only the drink controller's reset sets the gravity exactly straight down: its turn along a cup
// held upside down leaves a sliver sideways, as 180 degrees' half-angle cosine rounds to a tiny
// number rather than to 0, so the lid opens there too.
bool CupLid::ClosedUnder(platform::Vector2 gravity) {
    return gravity == platform::Vector2{0.0f, -GameplayManager::GRAVITY};
}

void CupLid::Update() {
    platform::SceneObject* cover = lid.get();
    if (cover == nullptr) return;
    const bool closed = ClosedUnder(scene().physics().gravity());
    if (cover->activeSelf() != closed) cover->SetActive(closed);
}
