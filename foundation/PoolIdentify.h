#pragma once

#include <memory>

#include "platform/EngineHost.h"

class Pool;

// Marker on every pooled instance: the way back to the pool it belongs to. The pool is held
// weakly; an instance that outlives its pool's registry reads as belonging to none.
class PoolIdentify final : public platform::Component {
public:
    std::weak_ptr<Pool> pool;
};
