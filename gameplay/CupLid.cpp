#include "gameplay/CupLid.h"

#include "gameplay/GameplayManager.h"
#include "platform/Physics2D.h"

bool CupLid::ClosedUnder(platform::Vector2 gravity) {
    return gravity == platform::Vector2{0.0f, -GameplayManager::GRAVITY};
}

void CupLid::Update() {
    platform::SceneObject* cover = lid.get();
    if (cover == nullptr) return;
    const bool closed = ClosedUnder(scene().physics().gravity());
    if (cover->activeSelf() != closed) cover->SetActive(closed);
}
