#pragma once

#include "foundation/SingletonDontDestroy.h"
#include "gameplay/ShakeDetector.h"

class ShakeDetectControll;

// The global shake detector: armed after a finished drink has drained, it reports one shake to
// its listeners (the drink controller remakes the drink) and disarms itself.
class ShakeDetectControll final : public ShakeDetector<SingletonDontDestroy<ShakeDetectControll>> {};
