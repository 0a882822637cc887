// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' short sounds and the Options > Sounds switch that keeps the
// choice in the user's settings. On, they want the shared synthesizer even
// with the music off, so a child hears them without a tune; off, they let it
// go unless the music holds it.
#pragma once

#include "core/UserSettings.h"

#include <memory>

class SharedSynth;

namespace BSXModule {

// Has the synthesizer loaded in the background for the sounds when the
// user's sounds are on, with the music's start.
void startSounds(SharedSynth& synth, const UserSettings& settings);

// Plugs Options > Sounds and the sounds into the main window: its check mark
// shows the setting; switching it saves the setting, and the sounds play only
// while it is on.
void installSoundSwitch(std::shared_ptr<SharedSynth> synth, const UserSettings& settings);

}  // namespace BSXModule
