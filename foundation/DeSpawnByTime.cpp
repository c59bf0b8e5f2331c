/*
 * Starts a timed coroutine on enable that hands the object back to the SmartPool registry.
 */
#include "foundation/DeSpawnByTime.h"

#include "foundation/SmartPool.h"

void DeSpawnByTime::OnEnable() {
    StartCoroutine(ReturnAfterTime());
}

platform::Routine DeSpawnByTime::ReturnAfterTime() {
    co_await platform::WaitForSeconds(time);
    if (SmartPool* pool = SmartPool::Instance()) pool->Despawn(&gameObject());
}
