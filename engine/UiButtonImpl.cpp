/*
 * Raises the click event only while the button is interactable, active and enabled.
 */
#include "engine/UiButtonImpl.h"

namespace engine {

bool UiButtonImpl::Click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick.Raise();
    return true;
}

}  // namespace engine
