// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Music.h"

#include "compose/MainWindowHooks.h"
#include "core/FluidSoundPlayer.h"
#include "core/Folders.h"
#include "core/SharedSynth.h"
#include "demo/DemoMode.h"
#include "present/frmInfo.h"
#include "present/frmSplash.h"

namespace BSXModule {

// Ties the shared synthesizer to the user's music setting: it is first told the tunes and notes it
// will need, then loaded if the music is on, and later loaded or unloaded by the main window's
// switch.
void tellWhatIsPlayed(SharedSynth& synth, const QString& dataFolder) {
  QStringList tunes;
  for (const QString& tune : {frmSplash::TitleTune, demo::Tune, QString::fromLatin1(frmInfo::TuneFile)})
    tunes << resolvePath(dataFolder, tune);
  synth.setPlayed(tunes, FluidSoundPlayer::notesPlayed());
}

void startMusic(SharedSynth& synth, const UserSettings& settings) {
  if (settings.music()) synth.load();
}

void installMusicSwitch(std::shared_ptr<SharedSynth> synth, const UserSettings& settings) {
  MainWindowHooks& hooks = mainWindowHooks();
  hooks.musicOn = [settings] { return settings.music(); };
  // The hook shares ownership of the synthesizer, so it can still load it after the caller has let
  // go.
  hooks.setMusicOn = [synth = std::move(synth), settings](bool on) {
    // Captures are const in this lambda, so a temporary copy does the writing.
    UserSettings(settings).setMusic(on);
    if (on)
      synth->load();
    else
      synth->unload();
  };
}

}  // namespace BSXModule
