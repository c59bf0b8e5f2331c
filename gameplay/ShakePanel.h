#pragma once

#include "gameplay/ShakeDetector.h"
#include "links/FirebaseManagerLink.h"
#include "platform/Audio.h"
#include "platform/EngineHost.h"

// The DIY shake screen: shown over the cup when a DIY drink gets its 41st topping, it waits for
// a hard shake (its own detector, 5 g), plays the shaking sound and finishes the drink 4 s later.
class ShakePanel final : public ShakeDetector<platform::Component> {
public:
    static constexpr float SHAKE_THRESHOLD = 5.0f;
    static constexpr float FINISH_DELAY = 4.0f;

    ShakePanel() { shakeDetectionThreshold = SHAKE_THRESHOLD; }

    platform::AudioClipRef audioShake;
    // Where the drink total is reported, set by the scene: the analytics manager.
    platform::Ref<FirebaseManagerLink> firebaseManager;

    void ActiveShake();
    platform::Routine Shake();

protected:
    void Start() override;
    void OnEnable() override;
};
