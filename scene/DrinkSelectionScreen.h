#pragma once

#include "platform/EngineHost.h"
#include "platform/Ui.h"
#include "scene/UiBuilder.h"

class SelectDrinkPanel;

// The drink carousel: the previous, current and next tea side by side, Back and Next under them,
// Drink at the bottom, and the current gameplay background behind them. The three tea images
// trade places as the carousel turns, so they are named A, B and C rather than by slot.
class DrinkSelectionScreen {
public:
    static constexpr float kSideScale = 0.2f;    // a tea beside the centre
    static constexpr float kCentreScale = 2.0f;  // the tea in the centre
    static constexpr float kTeaSpacing = 3.9f;   // from the centre tea to one beside it
    static constexpr float kTeaHeight = 1.5f;    // above the screen's centre

    // `backdrop` receives the image that mirrors the gameplay background.
    static SelectDrinkPanel& Build(UiBuilder& ui, platform::SceneObject& canvas,
                                   platform::Ref<platform::UiImage>& backdrop);
};
