/*
 * Words a refused show's message around the ad holding the screen, or "none" when it is free.
 */
#include "services/FullScreenAdSlot.h"

namespace services {

std::string FullScreenAdSlot::RefusalText() const {
    return "another full-screen ad is on screen (" + holder_.value_or("none") + ")";
}

}  // namespace services
