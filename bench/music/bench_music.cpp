// SPDX-License-Identifier: GPL-3.0-or-later
// How long a window waits for its tune: from "play" asked (the player's
// open(), its notice answered with play(0) as the windows do) to the first
// sample of sound that is not silence, on the clock up to the play and in
// sound time after it. On the one synthesizer loaded at start, against a
// synthesizer loaded for the window as every window did before.
//   bench_music --benchmark_repetitions=5
#include "MusicRender.h"

#include "../QtBenchmarkMain.h"
#include "core/FluidMusicPlayer.h"

#include <QFileInfo>

#include <benchmark/benchmark.h>

namespace {

const char* const Tunes[] = {"qxtune1.mid", "qxtune2.mid", "qxtune4.mid"};
const QString FluidR3 = QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2");

QString tune(const benchmark::State& state) {
  return QStringLiteral(BSXDATA_DIR "/") + QLatin1String(Tunes[state.range(0)]);
}

QString soundfontOf(const benchmark::State& state) { return state.range(1) == 0 ? musicrender::soundfont() : FluidR3; }

bool record(benchmark::State& state, const musicrender::FirstNote& note) {
  if (note.msToPlay < 0 || note.msOfSoundBeforeNote < 0) {
    state.SkipWithError("no note");
    return false;
  }
  state.SetIterationTime(note.total() / 1000.0);
  return true;
}

void BM_FirstNoteSharedSynth(benchmark::State& state) {
  if (!QFileInfo::exists(soundfontOf(state))) return state.SkipWithError("soundfont not installed");
  const std::shared_ptr<SharedSynth> synth = musicrender::loadedSynth(soundfontOf(state));
  if (!synth) return state.SkipWithError("the synthesizer did not load");
  for (auto _ : state) {
    FluidMusicPlayer player(synth);
    if (!record(state, musicrender::timeFirstNote(*synth, player, tune(state)))) return;
  }
}

// The anchor: the soundfont loaded when the window asks, as before.
void BM_FirstNoteOwnSynth(benchmark::State& state) {
  if (!QFileInfo::exists(soundfontOf(state))) return state.SkipWithError("soundfont not installed");
  for (auto _ : state) {
    SharedSynth::Options options;
    options.soundfont = soundfontOf(state);
    options.renderOnly = true;
    auto synth = std::make_shared<SharedSynth>(options);
    FluidMusicPlayer player(synth);
    synth->load();
    if (!record(state, musicrender::timeFirstNote(*synth, player, tune(state)))) return;
  }
}

void tunesAndSoundfonts(benchmark::internal::Benchmark* b) {
  b->ArgNames({"tune", "FluidR3"});
  for (int sf : {0, 1})
    for (int t = 0; t < 3; ++t) b->Args({t, sf});
  b->UseManualTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_FirstNoteSharedSynth)->Apply(tunesAndSoundfonts);
BENCHMARK(BM_FirstNoteOwnSynth)->Apply(tunesAndSoundfonts)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return runQtBenchmarks(argc, argv); }
