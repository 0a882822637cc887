// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SharedSynth.h"

#include "core/MidiFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fluidsynth.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>

namespace {

// FluidSynth writes its own errors to stderr, several lines for one missing
// device; it is kept quiet and its last word goes into our one line instead.
std::mutex logMutex;
QString lastFluidMessage;

void keepFluidMessage(int, const char* message, void*) {
  const std::lock_guard lock(logMutex);
  lastFluidMessage = QString::fromLocal8Bit(message);
}

void quietFluidSynth() {
  static const bool done = [] {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
      fluid_set_log_function(level, keepFluidMessage, nullptr);
    return true;
  }();
  (void)done;
}

void configure(fluid_settings_t* settings, int channels) {
  fluid_settings_setint(settings, "synth.midi-channels", channels);
  // The samples of an instrument are read when a tune first chooses it: a
  // General MIDI soundfont is 6 to 140 MB, a tune uses a few of its presets.
  fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
  // Each voice costs about 10 KB; a tune of ours sounds at most 41 at once
  // (FluidR3's stereo pairs), with the sounds a few more.
  fluid_settings_setint(settings, "synth.polyphony", 96);
  // A player's start would reset every channel, the other players' too; each
  // resets its own block instead.
  fluid_settings_setint(settings, "player.reset-synth", 0);
  fluid_settings_setstr(settings, "player.timing-source", "sample");
}

// Every channel starts with no instrument: the load selected the piano and
// the drum kit everywhere, and their samples stay in memory while any
// channel holds them. A player selects what its tune plays.
void emptyChannels(fluid_synth_t* synth, int channels, int blockChannels) {
  for (int channel = 0; channel < channels; ++channel) {
    fluid_synth_set_channel_type(synth, channel,
                                 channel % blockChannels == 9 ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
    fluid_synth_unset_program(synth, channel);
  }
}

// ALSA without a card prints a page of noise before it fails; skip it then.
bool alsaHasPlaybackDevice() {
  const QStringList pcms = QDir(QStringLiteral("/dev/snd")).entryList({QStringLiteral("pcmC*p")}, QDir::System);
  return !pcms.isEmpty();
}

// FluidSynth hands a file that is no SoundFont to its other loaders, which
// complain on stderr in their own words; such a file is refused first.
bool looksLikeSoundfont(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray head = file.read(12);
  return head.size() == 12 && head.startsWith("RIFF") && head.endsWith("sfbk");
}

QString chosenSoundfont(const QString& named) {
  if (!named.isEmpty()) return QFileInfo::exists(named) ? named : QString();
  // A family or a measurement may prefer another of the installed soundfonts.
  if (const QString preferred = qEnvironmentVariable("BSX_SOUNDFONT"); !preferred.isEmpty())
    return QFileInfo::exists(preferred) ? preferred : QString();
  for (const QString& candidate : SharedSynth::soundfontCandidates())
    if (QFileInfo::exists(candidate)) return candidate;
  return {};
}

// A soundfont cut to what the program plays, served to FluidSynth's own
// loader under a name of its own: the tables from memory, the sample data
// from the whole file. With samples loaded on demand FluidSynth opens it again
// whenever a tune chooses an instrument, on any thread, for as long as the
// synthesizer lives.
class Served {
 public:
  Served(QString whole, SoundFontSubset subset) : whole_(std::move(whole)), subset_(std::move(subset)) {
    static std::atomic<int> count{0};
    name_ = "bumblesnoot-subset-" + std::to_string(++count) + ".sf2";
  }
  const std::string& name() const { return name_; }
  const SoundFontSubset& subset() const { return subset_; }

  struct Handle {
    std::shared_ptr<const Served> served;
    QFile whole;
    qint64 at = 0;
  };

  static void add(const std::shared_ptr<const Served>& served) {
    const std::lock_guard lock(mutex);
    all()[served->name()] = served;
  }
  static void remove(const std::string& name) {
    const std::lock_guard lock(mutex);
    all().erase(name);
  }
  static void* open(const char* name) {
    std::shared_ptr<const Served> served;
    {
      const std::lock_guard lock(mutex);
      const auto found = all().find(name);
      if (found != all().end()) served = found->second.lock();
    }
    if (!served) return nullptr;  // another loader's file
    auto handle = std::make_unique<Handle>();
    handle->served = served;
    handle->whole.setFileName(served->whole_);
    if (!handle->whole.open(QIODevice::ReadOnly)) return nullptr;
    return handle.release();
  }
  static int read(void* buffer, fluid_long_long_t count, void* handle) {
    auto* h = static_cast<Handle*>(handle);
    if (!h->served->subset().read(h->whole, h->at, static_cast<char*>(buffer), count)) return FLUID_FAILED;
    h->at += count;
    return FLUID_OK;
  }
  static int seek(void* handle, fluid_long_long_t offset, int origin) {
    auto* h = static_cast<Handle*>(handle);
    const qint64 to = origin == SEEK_SET   ? offset
                      : origin == SEEK_CUR ? h->at + offset
                      : origin == SEEK_END ? h->served->subset().size() + offset
                                           : -1;
    if (to < 0 || to > h->served->subset().size()) return FLUID_FAILED;
    h->at = to;
    return FLUID_OK;
  }
  static fluid_long_long_t tell(void* handle) { return static_cast<Handle*>(handle)->at; }
  static int close(void* handle) {
    delete static_cast<Handle*>(handle);
    return FLUID_OK;
  }

 private:
  static inline std::mutex mutex;
  static std::map<std::string, std::weak_ptr<const Served>>& all() {
    static std::map<std::string, std::weak_ptr<const Served>> served;
    return served;
  }

  QString whole_;
  SoundFontSubset subset_;
  std::string name_;
};

// The soundfont cut to the tunes' and the sounds' notes; nothing when there
// are none or the file cannot be cut.
std::shared_ptr<const Served> cut(const QString& soundfont, const QStringList& tunes,
                                  std::vector<SoundFontSubset::Note> notes) {
  if (tunes.isEmpty() && notes.empty()) return nullptr;
  for (const QString& tune : tunes) {
    QFile file(tune);
    // One that cannot be read now is checked when a window opens it.
    if (!file.open(QIODevice::ReadOnly)) continue;
    if (const auto played = MidiFile::notes(file.readAll())) notes.insert(notes.end(), played->begin(), played->end());
  }
  QFile whole(soundfont);
  if (!whole.open(QIODevice::ReadOnly)) return nullptr;
  std::optional<SoundFontSubset> subset = SoundFontSubset::make(whole, std::move(notes));
  if (!subset) return nullptr;
  return std::make_shared<const Served>(soundfont, std::move(*subset));
}

}  // namespace

// FluidSynth adds and removes a player's timer on the list its rendering walks
// without a lock, so a player made or deleted while the audio thread renders
// can crash it: the rendering is ours, under a lock the players take.
struct SharedSynth::Rendering {
  fluid_synth_t* synth = nullptr;
  std::mutex mutex;

  static int render(void* data, int frames, int, float*[], int outputs, float* out[]) {
    auto* r = static_cast<Rendering*>(data);
    if (outputs < 2) return FLUID_FAILED;
    const std::lock_guard lock(r->mutex);
    // Reverb and chorus mixed into the dry sound, as FluidSynth's own drivers have it.
    float* effects[] = {out[0], out[1], out[0], out[1]};
    return fluid_synth_process(r->synth, frames, 4, effects, 2, out);
  }
};

struct SharedSynth::Loaded {
  // Served for as long as the synthesizer may read it: it goes after it.
  struct Registration {
    std::shared_ptr<const Served> served;
    Registration() = default;
    Registration(Registration&& other) noexcept : served(std::move(other.served)) {}
    Registration& operator=(Registration&&) = delete;
    ~Registration() { reset(); }
    void reset() {
      if (served) Served::remove(served->name());
      served.reset();
    }
  } registration;
  struct Deleter {
    void operator()(fluid_settings_t* p) const { delete_fluid_settings(p); }
    void operator()(fluid_synth_t* p) const { delete_fluid_synth(p); }
    void operator()(fluid_audio_driver_t* p) const { delete_fluid_audio_driver(p); }
    void operator()(fluid_sequencer_t* p) const { delete_fluid_sequencer(p); }
  };
  // Declared so that they go in reverse: driver, sequencer, synth, settings.
  std::unique_ptr<fluid_settings_t, Deleter> settings;
  std::unique_ptr<fluid_synth_t, Deleter> synth;
  std::unique_ptr<fluid_sequencer_t, Deleter> sequencer;  // the sounds', timed by the samples made
  fluid_seq_id_t destination = -1;
  std::unique_ptr<Rendering> rendering;  // outlives the driver that calls it
  std::unique_ptr<fluid_audio_driver_t, Deleter> driver;
  int sampleRate = 44100;
  QString failure;
};

SharedSynth::SharedSynth() : SharedSynth(Options{}) {}

SharedSynth::SharedSynth(Options options) : options_(std::move(options)) { quietFluidSynth(); }

SharedSynth::~SharedSynth() {
  if (worker_.joinable()) worker_.join();
}

QStringList SharedSynth::soundfontCandidates() {
  const QString dir = QStringLiteral("/usr/share/sounds/sf2/");
  return {dir + QStringLiteral("default-GM.sf2"), dir + QStringLiteral("TimGM6mb.sf2"),
          dir + QStringLiteral("FluidR3_GM.sf2")};
}

QString SharedSynth::takeFluidMessage() {
  const std::lock_guard lock(logMutex);
  return std::exchange(lastFluidMessage, QString());
}

// The cut when the tunes and sounds allow one and FluidSynth takes it, else the whole file.
bool SharedSynth::loadSoundfont(Loaded& s, const QString& soundfont, const Request& request) {
  std::vector<SoundFontSubset::Note> notes = request.options.notes;
  notes.insert(notes.end(), request.required.begin(), request.required.end());
  std::shared_ptr<const Served> served =
      request.whole ? nullptr : cut(soundfont, request.options.tunes, std::move(notes));
  if (served) {
    Served::add(served);
    s.registration.served = served;
    fluid_sfloader_t* loader = new_fluid_defsfloader(s.settings.get());
    if (loader && fluid_sfloader_set_callbacks(loader, Served::open, Served::read, Served::seek, Served::tell,
                                               Served::close) == FLUID_OK) {
      fluid_synth_add_sfloader(s.synth.get(), loader);  // the synthesizer's from now on
      if (fluid_synth_sfload(s.synth.get(), served->name().c_str(), 1) != FLUID_FAILED) return true;
    } else if (loader) {
      delete_fluid_sfloader(loader);
    }
    s.registration.reset();
  }
  return fluid_synth_sfload(s.synth.get(), QFile::encodeName(soundfont).constData(), 1) != FLUID_FAILED;
}

std::unique_ptr<SharedSynth::Loaded> SharedSynth::make(const Request& request) {
  const Options& options = request.options;
  auto s = std::make_unique<Loaded>();
  auto failed = [&](QString reason) {
    s->failure = std::move(reason);
    return std::move(s);
  };
  const QString soundfont = chosenSoundfont(options.soundfont);
  if (soundfont.isEmpty()) return failed(QStringLiteral("no General MIDI soundfont in /usr/share/sounds/sf2"));
  if (!looksLikeSoundfont(soundfont))
    return failed(QStringLiteral("the soundfont %1 could not be loaded").arg(soundfont));

  s->settings.reset(new_fluid_settings());
  if (!s->settings) return failed(QStringLiteral("FluidSynth could not start"));
  fluid_settings_t* settings = s->settings.get();
  configure(settings, BlockChannels * (Blocks + 1));
  s->synth.reset(new_fluid_synth(settings));
  if (!s->synth) return failed(QStringLiteral("FluidSynth could not start"));
  if (!loadSoundfont(*s, soundfont, request))
    return failed(QStringLiteral("the soundfont %1 could not be loaded").arg(soundfont));
  emptyChannels(s->synth.get(), BlockChannels * (Blocks + 1), BlockChannels);
  // Timed by the samples rendered, so the sounds keep time with the audio
  // whether a device or a test asks for it.
  s->sequencer.reset(new_fluid_sequencer2(0));
  if (!s->sequencer) return failed(QStringLiteral("FluidSynth could not start"));
  s->destination = fluid_sequencer_register_fluidsynth(s->sequencer.get(), s->synth.get());
  if (s->destination == FLUID_FAILED) return failed(QStringLiteral("FluidSynth could not start"));
  double rate = 44100;
  fluid_settings_getnum(settings, "synth.sample-rate", &rate);
  s->sampleRate = static_cast<int>(rate);

  s->rendering = std::make_unique<Rendering>();
  s->rendering->synth = s->synth.get();
  if (!options.renderOnly) {
    for (const QString& name : options.audioDrivers) {
      if (name == QLatin1String("alsa") && !alsaHasPlaybackDevice()) continue;
      fluid_settings_setstr(settings, "audio.driver", name.toLatin1().constData());
      s->driver.reset(new_fluid_audio_driver2(settings, &Rendering::render, s->rendering.get()));
      if (s->driver) break;
    }
    if (!s->driver) return failed(QStringLiteral("no audio device"));
  }
  takeFluidMessage();    // the drivers that were tried before one worked
  releaseFreedMemory();  // the parse's buffers, on this thread's own heap
  return s;
}

void SharedSynth::releaseFreedMemory() { malloc_trim(0); }

void SharedSynth::load() {
  wanted_ = true;
  startLoading();
  tellClients();
}

void SharedSynth::setSoundsWanted(bool wanted) {
  soundsWanted_ = wanted;
  if (wanted)
    startLoading();
  else
    letGoWhenUnwanted();
}

void SharedSynth::setPlayed(QStringList tunes, std::vector<SoundFontSubset::Note> notes) {
  options_.tunes = std::move(tunes);
  options_.notes = std::move(notes);
}

const SoundFontSubset* SharedSynth::subset() const {
  return loaded_ && loaded_->registration.served ? &loaded_->registration.served->subset() : nullptr;
}

void SharedSynth::cover(const QByteArray& tune) {
  if (const auto notes = MidiFile::notes(tune)) {
    required_.insert(required_.end(), notes->begin(), notes->end());
    std::ranges::sort(required_);
    required_.erase(std::unique(required_.begin(), required_.end()), required_.end());
  } else {
    requiredWhole_ = true;
  }
  reloadWhenUncovered();
}

// A load under way finishes first, and is checked in its turn.
void SharedSynth::reloadWhenUncovered() {
  const SoundFontSubset* cutTo = subset();
  if (loading_ || !cutTo || (!requiredWhole_ && cutTo->covers(required_))) return;
  startWorker();
}

void SharedSynth::startLoading() {
  if (loading_ || loaded_) return;
  startWorker();
}

void SharedSynth::startWorker() {
  if (worker_.joinable()) worker_.join();  // ended: its result has been taken
  loading_ = true;
  failure_.clear();
  // Loading the soundfont and reaching the sound server take a good part of a
  // second on a busy machine: off the user-interface thread, so the windows
  // show meanwhile; the result comes back as a queued call.
  worker_ = std::thread([this, request = Request{options_, required_, requiredWhole_}] {
    std::shared_ptr<Loaded> made = make(request);
    QMetaObject::invokeMethod(
        &context_, [this, made]() mutable { finishLoad(std::make_unique<Loaded>(std::move(*made))); },
        Qt::QueuedConnection);
  });
}

void SharedSynth::finishLoad(std::unique_ptr<Loaded> loaded) {
  loading_ = false;
  if (worker_.joinable()) worker_.join();  // it has posted this as its last act
  if (!wanted_ && !soundsWanted_) return;  // switched off meanwhile: it goes unused
  if (!loaded->failure.isEmpty() && loaded_) {
    // The one in place stays: a tune it lacks sounds in part, not at all,
    // and the load is not tried again for it.
    required_.clear();
    requiredWhole_ = false;
  } else if (loaded->failure.isEmpty()) {
    if (loaded_) {
      replaceLoaded(std::move(loaded));
    } else {
      loaded_ = std::move(loaded);
      sampleRate_ = loaded_->sampleRate;
    }
  } else {
    failure_ = loaded->failure;
  }
  tellClients();
  hearOnlyTheNewest();
  reloadWhenUncovered();
}

// The players let go of their fluid players on the one in place (told it is
// gone) before it goes; they start again once told of the new one.
void SharedSynth::replaceLoaded(std::unique_ptr<Loaded> loaded) {
  loaded_->driver.reset();
  std::unique_ptr<Loaded> going = std::move(loaded_);
  tellClients();
  loaded_ = std::move(loaded);
  sampleRate_ = loaded_->sampleRate;
  going.reset();
  releaseFreedMemory();
}

void SharedSynth::unload() {
  wanted_ = false;
  failure_.clear();
  // Kept for the sounds, the synthesizer is still there when the players
  // hear of it, so their notes stop on it.
  tellClients();
  letGoWhenUnwanted();
}

void SharedSynth::letGoWhenUnwanted() {
  if (wanted_ || soundsWanted_ || !loaded_) return;
  // The players' fluid players go before the synthesizer they play on, the
  // audio first, so nothing renders while they go.
  loaded_->driver.reset();
  std::unique_ptr<Loaded> going = std::move(loaded_);
  sampleRate_ = 0;
  tellClients();
  going.reset();
  releaseFreedMemory();
}

SharedSynth::State SharedSynth::state() const {
  if (!wanted_) return State::Off;
  if (loading_) return State::Loading;
  if (loaded_) return State::Ready;
  if (!failure_.isEmpty()) return State::Failed;
  return State::Off;
}

fluid_synth_t* SharedSynth::synth() const { return loaded_ ? loaded_->synth.get() : nullptr; }

fluid_sequencer_t* SharedSynth::soundSequencer() const {
  return loaded_ && soundsWanted_ ? loaded_->sequencer.get() : nullptr;
}

fluid_seq_id_t SharedSynth::soundDestination() const { return loaded_ ? loaded_->destination : -1; }

std::unique_lock<std::mutex> SharedSynth::holdRendering() const {
  return loaded_ ? std::unique_lock(loaded_->rendering->mutex) : std::unique_lock<std::mutex>();
}

bool SharedSynth::render(std::span<qint16> interleavedStereo) {
  if (!loaded_ || !options_.renderOnly) return false;
  const std::lock_guard lock(loaded_->rendering->mutex);
  const int frames = static_cast<int>(interleavedStereo.size() / 2);
  return fluid_synth_write_s16(loaded_->synth.get(), frames, interleavedStereo.data(), 0, 2, interleavedStereo.data(),
                               1, 2) == FLUID_OK;
}

void SharedSynth::tellClients() {
  // A client may detach itself when told; the others are told all the same.
  const std::vector<Attached> clients = attached_;
  for (const Attached& a : clients)
    if (std::any_of(attached_.begin(), attached_.end(), [&](const Attached& b) { return b.client == a.client; }))
      a.client->synthChanged();
}

int SharedSynth::attach(Client* client) {
  detach(client);
  int block = -1;
  for (int b = 0; b < Blocks && block < 0; ++b)
    if (std::none_of(attached_.begin(), attached_.end(), [&](const Attached& a) { return a.block == b; })) block = b;
  attached_.push_back({client, block});
  hearOnlyTheNewest();
  return block < 0 ? -1 : block * BlockChannels;
}

void SharedSynth::detach(Client* client) {
  const auto before = attached_.size();
  std::erase_if(attached_, [&](const Attached& a) { return a.client == client; });
  if (attached_.size() != before) hearOnlyTheNewest();
}

bool SharedSynth::isHeard(const Client* client) const {
  return !attached_.empty() && attached_.back().client == client && attached_.back().block >= 0;
}

void SharedSynth::hearOnlyTheNewest() {
  for (const Attached& a : attached_) a.client->setHeard(isHeard(a.client));
}
