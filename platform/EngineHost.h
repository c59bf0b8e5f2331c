#pragma once

// The engine as the game sees it: the scene, scene objects and components with their lifecycle,
// transforms, liveness-checked handles, timed sequences, time and the random generator.
#include "platform/host/Camera.h"
#include "platform/host/Component.h"
#include "platform/host/Quaternion.h"
#include "platform/host/Random.h"
#include "platform/host/Ref.h"
#include "platform/host/Routine.h"
#include "platform/host/Scene.h"
#include "platform/host/SceneObject.h"
#include "platform/host/SpriteRenderer.h"
#include "platform/host/Template.h"
#include "platform/host/Time.h"
#include "platform/host/Transform.h"
#include "platform/host/Vector2.h"
#include "platform/host/Vector3.h"
