// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Sounds.h"

#include "compose/MainWindowHooks.h"
#include "core/Platform.h"
#include "core/SharedSynth.h"

namespace BSXModule {

void startSounds(SharedSynth& synth, const UserSettings& settings) { synth.setSoundsWanted(settings.sounds()); }

void installSoundSwitch(std::shared_ptr<SharedSynth> synth, const UserSettings& settings) {
  // Read once: a sound on every click does not read the file each time.
  auto on = std::make_shared<bool>(settings.sounds());
  MainWindowHooks& hooks = mainWindowHooks();
  hooks.soundsOn = [on] { return *on; };
  hooks.setSoundsOn = [on, synth = std::move(synth), settings](bool wanted) {
    *on = wanted;
    UserSettings(settings).setSounds(wanted);
    synth->setSoundsWanted(wanted);
  };
  hooks.playSound = [on](Sound sound) {
    if (*on) platform().playSound(sound);
  };
}

}  // namespace BSXModule
