#include "core/FluidMusicPlayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <fluidsynth.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// FluidSynth writes its own errors to stderr, several lines for one missing
// device; it is kept quiet and its last word goes into our one line instead.
std::mutex logMutex;
QString lastFluidMessage;

void keepFluidMessage(int, const char* message, void*) {
  const std::lock_guard lock(logMutex);
  lastFluidMessage = QString::fromLocal8Bit(message);
}

QString takeFluidMessage() {
  const std::lock_guard lock(logMutex);
  return std::exchange(lastFluidMessage, QString());
}

void quietFluidSynth() {
  static const bool done = [] {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
      fluid_set_log_function(level, keepFluidMessage, nullptr);
    return true;
  }();
  (void)done;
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

// The players with a file open, oldest first. User-interface thread only.
std::vector<const FluidMusicPlayer*>& openPlayers() {
  static std::vector<const FluidMusicPlayer*> players;
  return players;
}

quint32 bigEndian32(const QByteArray& bytes, qsizetype at) {
  return qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(bytes.constData() + at));
}

}  // namespace

struct FluidMusicPlayer::Synth {
  struct Deleter {
    void operator()(fluid_settings_t* p) const { delete_fluid_settings(p); }
    void operator()(fluid_synth_t* p) const { delete_fluid_synth(p); }
    void operator()(fluid_audio_driver_t* p) const { delete_fluid_audio_driver(p); }
    void operator()(fluid_player_t* p) const { delete_fluid_player(p); }
  };
  // Declared so that they go in reverse: player, driver, synth, settings.
  std::unique_ptr<fluid_settings_t, Deleter> settings;
  std::unique_ptr<fluid_synth_t, Deleter> synth;
  std::unique_ptr<fluid_audio_driver_t, Deleter> driver;
  std::unique_ptr<fluid_player_t, Deleter> player;
  int sampleRate = 44100;
  float gain = 0.2f;  // the synthesizer's own, while it is heard
};

FluidMusicPlayer::FluidMusicPlayer() : FluidMusicPlayer(Options{}) {}

FluidMusicPlayer::FluidMusicPlayer(Options options) : options_(std::move(options)) {
  quietFluidSynth();
  noticeTimer_.setSingleShot(true);
  noticeTimer_.setInterval(0);
  QObject::connect(&noticeTimer_, &QTimer::timeout, [this] { notifyDone(); });
  statusTimer_.setInterval(options_.statusPollMs);
  QObject::connect(&statusTimer_, &QTimer::timeout, [this] { watchStatus(); });
}

FluidMusicPlayer::~FluidMusicPlayer() { close(); }

QStringList FluidMusicPlayer::soundfontCandidates() {
  const QString dir = QStringLiteral("/usr/share/sounds/sf2/");
  return {dir + QStringLiteral("default-GM.sf2"), dir + QStringLiteral("TimGM6mb.sf2"),
          dir + QStringLiteral("FluidR3_GM.sf2")};
}

QString FluidMusicPlayer::midiFileFault(const QByteArray& bytes) {
  if (bytes.size() < 14 || !bytes.startsWith("MThd") || bigEndian32(bytes, 4) != 6)
    return QStringLiteral("not a Standard MIDI File");
  const int tracks = qFromBigEndian<quint16>(reinterpret_cast<const uchar*>(bytes.constData() + 10));
  if (tracks == 0) return QStringLiteral("no tracks");
  qsizetype at = 14;
  for (int t = 0; t < tracks; ++t) {
    if (bytes.size() - at < 8 || bytes.mid(at, 4) != "MTrk") return QStringLiteral("track %1 is missing").arg(t + 1);
    const quint32 length = bigEndian32(bytes, at + 4);
    if (length > static_cast<quint64>(bytes.size() - at - 8)) return QStringLiteral("track %1 is cut short").arg(t + 1);
    at += 8 + static_cast<qsizetype>(length);
  }
  return {};
}

void FluidMusicPlayer::fail(const QString& path, const QString& reason) {
  const QString detail = takeFluidMessage();
  qWarning("Bumblesnoot: the music stays silent: %s: %s%s", qUtf8Printable(QDir::toNativeSeparators(path)),
           qUtf8Printable(reason),
           detail.isEmpty() ? "" : qUtf8Printable(QStringLiteral(" (") + detail + QLatin1Char(')')));
  synth_.reset();
}

FluidMusicPlayer::Loaded FluidMusicPlayer::loadSynth(const Options& options, const QString& soundfont) {
  auto s = std::make_unique<Synth>();
  s->settings.reset(new_fluid_settings());
  if (!s->settings) return {nullptr, QStringLiteral("FluidSynth could not start")};
  if (options.renderOnly) fluid_settings_setstr(s->settings.get(), "player.timing-source", "sample");
  s->synth.reset(new_fluid_synth(s->settings.get()));
  if (!s->synth) return {nullptr, QStringLiteral("FluidSynth could not start")};
  if (fluid_synth_sfload(s->synth.get(), QFile::encodeName(soundfont).constData(), 1) == FLUID_FAILED)
    return {nullptr, QStringLiteral("the soundfont %1 could not be loaded").arg(soundfont)};
  double rate = 44100;
  fluid_settings_getnum(s->settings.get(), "synth.sample-rate", &rate);
  s->sampleRate = static_cast<int>(rate);
  s->gain = fluid_synth_get_gain(s->synth.get());

  if (!options.renderOnly) {
    for (const QString& name : options.audioDrivers) {
      if (name == QLatin1String("alsa") && !alsaHasPlaybackDevice()) continue;
      fluid_settings_setstr(s->settings.get(), "audio.driver", name.toLatin1().constData());
      s->driver.reset(new_fluid_audio_driver(s->settings.get(), s->synth.get()));
      if (s->driver) break;
    }
    if (!s->driver) return {nullptr, QStringLiteral("no audio device")};
  }
  takeFluidMessage();  // the drivers that were tried before one worked
  return {std::move(s), QString()};
}

void FluidMusicPlayer::open(const QString& path) {
  close();
  path_ = path;
  openPlayers().push_back(this);
  hearOnlyTheNewest();
  // The notice comes whatever the outcome, so a window's loop simply finds
  // nothing to play: at once when the file or the soundfont is wrong, else
  // once the synthesizer is ready.
  auto refuse = [&](const QString& reason) {
    fail(path, reason);
    noticeTimer_.start();
  };

  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return refuse(file.errorString());
  tune_ = file.readAll();
  if (const QString fault = midiFileFault(tune_); !fault.isEmpty()) return refuse(fault);

  QString soundfont = options_.soundfont;
  if (soundfont.isEmpty())
    for (const QString& candidate : soundfontCandidates())
      if (QFileInfo::exists(candidate)) {
        soundfont = candidate;
        break;
      }
  if (soundfont.isEmpty() || !QFileInfo::exists(soundfont))
    return refuse(QStringLiteral("no General MIDI soundfont in /usr/share/sounds/sf2"));
  if (!looksLikeSoundfont(soundfont))
    return refuse(QStringLiteral("the soundfont %1 could not be loaded").arg(soundfont));

  // Loading the soundfont and reaching the sound server take a good part of a
  // second on a busy machine: off the user-interface thread, so the windows
  // show meanwhile.
  loading_ = std::async(std::launch::async, [options = options_, soundfont] { return loadSynth(options, soundfont); });
  statusTimer_.setInterval(LoadPollMs);
  statusTimer_.start();
}

void FluidMusicPlayer::finishLoading() {
  Loaded loaded = loading_.get();
  statusTimer_.stop();
  statusTimer_.setInterval(options_.statusPollMs);
  if (loaded.synth)
    synth_ = std::move(loaded.synth);
  else
    fail(path_, loaded.failure);
  hearOnlyTheNewest();
  if (pendingPlay_ >= 0) play(std::exchange(pendingPlay_, -1));
  notifyDone();
}

void FluidMusicPlayer::play(qint64 position) {
  if (loading_.valid()) {
    pendingPlay_ = qMax<qint64>(position, 0);
    return;
  }
  if (!synth_) return;
  statusTimer_.stop();
  playing_ = false;
  synth_->player.reset();
  synth_->player.reset(new_fluid_player(synth_->synth.get()));
  fluid_player_t* player = synth_->player.get();
  if (!player || fluid_player_add_mem(player, tune_.constData(), static_cast<size_t>(tune_.size())) != FLUID_OK)
    return fail(path_, QStringLiteral("FluidSynth could not play it"));
  if (position > 0) fluid_player_seek(player, static_cast<int>(qMin<qint64>(position, INT_MAX)));
  if (fluid_player_play(player) != FLUID_OK) return fail(path_, QStringLiteral("FluidSynth could not play it"));
  playing_ = true;
  statusTimer_.start();
}

void FluidMusicPlayer::watchStatus() {
  if (loading_.valid()) {
    if (loading_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) finishLoading();
    return;
  }
  fluid_player_t* player = synth_ ? synth_->player.get() : nullptr;
  if (!player) {
    statusTimer_.stop();
    return;
  }
  // The tune has ended at its last tick; FluidSynth says "done" only once the
  // last notes have faded, seconds later, and the loop should not wait for that.
  const int total = fluid_player_get_total_ticks(player);
  const int tick = fluid_player_get_current_tick(player);
  const bool done = fluid_player_get_status(player) == FLUID_PLAYER_DONE;
  if (!done && (total <= 0 || tick < total)) return;

  statusTimer_.stop();
  playing_ = false;
  if (total <= 0) {
    // FluidSynth gave up on the file; answering the notice would spin on it.
    fail(path_, QStringLiteral("FluidSynth could not read the tune"));
    return;
  }
  notifyDone();
}

void FluidMusicPlayer::close() {
  if (loading_.valid()) loading_.wait();  // its synthesizer goes with it
  loading_ = {};
  pendingPlay_ = -1;
  noticeTimer_.stop();
  statusTimer_.stop();
  playing_ = false;
  synth_.reset();
  tune_.clear();
  path_.clear();
  std::erase(openPlayers(), this);
  hearOnlyTheNewest();
}

void FluidMusicPlayer::hearOnlyTheNewest() {
  for (const FluidMusicPlayer* p : openPlayers())
    if (p->synth_) fluid_synth_set_gain(p->synth_->synth.get(), p->isHeard() ? p->synth_->gain : 0.0f);
}

bool FluidMusicPlayer::isHeard() const { return !openPlayers().empty() && openPlayers().back() == this; }

bool FluidMusicPlayer::canSound() const { return synth_ != nullptr; }

bool FluidMusicPlayer::isPlaying() const { return playing_; }

bool FluidMusicPlayer::render(std::span<qint16> interleavedStereo) {
  if (!synth_ || !options_.renderOnly) return false;
  const int frames = static_cast<int>(interleavedStereo.size() / 2);
  return fluid_synth_write_s16(synth_->synth.get(), frames, interleavedStereo.data(), 0, 2, interleavedStereo.data(), 1,
                               2) == FLUID_OK;
}

int FluidMusicPlayer::sampleRate() const { return synth_ ? synth_->sampleRate : 0; }
