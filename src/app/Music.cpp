// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Music.h"

#include "compose/MainWindowHooks.h"
#include "core/SharedSynth.h"

namespace BSXModule {

void startMusic(SharedSynth& synth, const UserSettings& settings) {
  if (settings.music()) synth.load();
}

void installMusicSwitch(std::shared_ptr<SharedSynth> synth, const UserSettings& settings) {
  MainWindowHooks& hooks = mainWindowHooks();
  hooks.musicOn = [settings] { return settings.music(); };
  hooks.setMusicOn = [synth = std::move(synth), settings](bool on) {
    UserSettings(settings).setMusic(on);
    if (on)
      synth->load();
    else
      synth->unload();
  };
}

}  // namespace BSXModule
