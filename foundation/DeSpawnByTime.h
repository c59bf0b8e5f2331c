#pragma once

#include "platform/EngineHost.h"

// Returns its own object to the pool `time` seconds after each activation. The wait restarts
// at every activation, since deactivating the object stops the one that was running.
class DeSpawnByTime final : public platform::Component {
public:
    float time = 1.0f;

protected:
    void OnEnable() override;

private:
    platform::Routine ReturnAfterTime();
};
