#pragma once

#include "platform/EngineHost.h"

// Closes the glass over its rim while the drink is made and drunk: the lid, an object of the cup
// with a collider across the rim, is shown while the world's gravity pulls down the view as the
// drink controller leaves it at rest, so that whatever is dropped in stays in the glass however
// far the phone turns it or swings it. At the end of a drink the gravity turns along the cup to
// tip the toppings out: the lid opens in that frame, and closes again once the gravity is set back.
class CupLid final : public platform::Component {
public:
    platform::Ref<platform::SceneObject> lid;

    // Whether a world under this gravity keeps its glass closed.
    static bool ClosedUnder(platform::Vector2 gravity);

protected:
    void Update() override;
};
