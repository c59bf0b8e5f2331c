/*
 * Declares a menu screen as a component: UI handles, public click handlers, engine callbacks and
 * two private methods for the on and off icons. The icons come in pairs, one pair for music and
 * one for vibration.
 */
#pragma once

#include "platform/Audio.h"
#include "platform/EngineHost.h"
#include "platform/Ui.h"

// The main menu: Play, DIY, music and sound together, and vibration.
class MainPanel final : public platform::Component {
public:
    // UI parts are held as handles, not owning members, so get() may yield null and needs a check
    // before use.
    platform::Ref<platform::UiButton> buttonPlay;
    platform::Ref<platform::UiButton> buttonDIY;
    platform::Ref<platform::UiButton> buttonMusic;
    platform::Ref<platform::UiButton> buttonVibration;
    platform::Ref<platform::UiImage> iconOnMusic;
    platform::Ref<platform::UiImage> iconOffMusic;
    platform::Ref<platform::UiImage> iconOnVibration;
    platform::Ref<platform::UiImage> iconOffVibration;
    platform::AudioMixerSnapshotRef snapDIY;
    platform::AudioMixerSnapshotRef snapPlay;
    platform::Ref<platform::AudioMixer> audioMixer;  // the mixer the snapshots belong to
    platform::Ref<platform::UiButton> buttonCheat;

    void OnClickButtonPlay();
    void OnClickButtonDIY();
    void OnClickButtonMusic();
    void OnClickButtonVibration();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;

private:
    void RefreshMusicIcons();
    void RefreshVibrationIcons();
};
