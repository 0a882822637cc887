// SPDX-License-Identifier: GPL-3.0-or-later
// The program's music: one synthesizer for every window's tune, loaded in the
// background from the start unless the user has switched the music off, and
// the Options > Music switch that keeps the choice in the user's settings.
#pragma once

#include "core/UserSettings.h"

#include <QString>

#include <memory>

class SharedSynth;

namespace BSXModule {

// Tells the synthesizer what the program plays, before it loads: the tunes
// of the data folder (splash screen, demo, About box) and the sounds, so that
// it holds only those presets and zones of the soundfont.
void tellWhatIsPlayed(SharedSynth& synth, const QString& dataFolder);

// Loads the synthesizer in the background when the user's music is on; off,
// nothing is loaded at all.
void startMusic(SharedSynth& synth, const UserSettings& settings);

// Plugs Options > Music into the main window: its check mark shows the
// setting; switching it saves the setting and loads the synthesizer or lets
// it go (the tunes fall silent at once, and come back from their beginning).
void installMusicSwitch(std::shared_ptr<SharedSynth> synth, const UserSettings& settings);

}  // namespace BSXModule
