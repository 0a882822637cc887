// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FluidMusicPlayer.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <fluidsynth.h>

#include <atomic>
#include <climits>

namespace {

quint32 bigEndian32(const QByteArray& bytes, qsizetype at) {
  return qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(bytes.constData() + at));
}

// A track's events as a Standard MIDI File lays them out, read far enough to
// see which channels sound a note.
class TrackReader {
 public:
  TrackReader(const QByteArray& bytes, qsizetype from, qsizetype to) : bytes_(bytes), at_(from), end_(to) {}

  // Adds the channels of the track's note-ons to played; false when the track
  // cannot be read to its end.
  bool addPlayedChannels(quint16& played) {
    int status = 0;
    while (at_ < end_) {
      if (!skipNumber()) return false;
      int byte = next();
      if (byte < 0) return false;
      if (byte & 0x80) {
        status = byte;
        byte = -1;
      }
      if (status == 0xff) {
        if (next() < 0 || !skipData()) return false;
        status = 0;  // running status ends at a meta event or a system exclusive
      } else if (status == 0xf0 || status == 0xf7) {
        if (!skipData()) return false;
        status = 0;
      } else if (status >= 0x80 && status < 0xf0) {
        const int first = byte >= 0 ? byte : next();
        const int kind = status & 0xf0;
        const int second = kind == 0xc0 || kind == 0xd0 ? 0 : next();
        if (first < 0 || second < 0 || ((first | second) & 0x80)) return false;
        if (kind == 0x90 && second > 0) played |= static_cast<quint16>(1u << (status & 0x0f));
      } else {
        return false;
      }
    }
    return true;
  }

 private:
  int next() { return at_ < end_ ? static_cast<uchar>(bytes_[at_++]) : -1; }
  bool readNumber(quint32& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
      const int byte = next();
      if (byte < 0) return false;
      value = (value << 7) | static_cast<quint32>(byte & 0x7f);
      if (!(byte & 0x80)) return true;
    }
    return false;
  }
  bool skipNumber() {
    quint32 ignored = 0;
    return readNumber(ignored);
  }
  bool skipData() {
    quint32 length = 0;
    if (!readNumber(length) || length > static_cast<quint64>(end_ - at_)) return false;
    at_ += static_cast<qsizetype>(length);
    return true;
  }

  const QByteArray& bytes_;
  qsizetype at_;
  qsizetype end_;
};

}  // namespace

// Where the player's events go: its own block of the synthesizer's channels.
// Read by FluidSynth's thread while the fluid player lives.
struct FluidMusicPlayer::Route {
  fluid_synth_t* synth = nullptr;
  int firstChannel = -1;
  std::atomic<bool> heard{false};

  static int forward(void* data, fluid_midi_event_t* event) {
    const auto* r = static_cast<const Route*>(data);
    const int channel = r->firstChannel + (fluid_midi_event_get_channel(event) & 0x0f);
    const int key = fluid_midi_event_get_key(event);
    switch (fluid_midi_event_get_type(event)) {
      case 0x80:
        return fluid_synth_noteoff(r->synth, channel, key);
      case 0x90:
        if (fluid_midi_event_get_velocity(event) == 0) return fluid_synth_noteoff(r->synth, channel, key);
        // A player that is not heard keeps its channels' state, never a note.
        return r->heard ? fluid_synth_noteon(r->synth, channel, key, fluid_midi_event_get_velocity(event)) : FLUID_OK;
      case 0xa0:
        return fluid_synth_key_pressure(r->synth, channel, key, fluid_midi_event_get_value(event));
      case 0xb0:
        return fluid_synth_cc(r->synth, channel, fluid_midi_event_get_control(event),
                              fluid_midi_event_get_value(event));
      case 0xc0:
        return fluid_synth_program_change(r->synth, channel, fluid_midi_event_get_program(event));
      case 0xd0:
        return fluid_synth_channel_pressure(r->synth, channel, fluid_midi_event_get_program(event));
      case 0xe0:
        return fluid_synth_pitch_bend(r->synth, channel, fluid_midi_event_get_pitch(event));
      default:
        return FLUID_OK;  // a system message would reach the other players' channels
    }
  }
};

void FluidMusicPlayer::PlayerDeleter::operator()(fluid_player_t* p) const { delete_fluid_player(p); }

FluidMusicPlayer::FluidMusicPlayer(std::shared_ptr<SharedSynth> synth)
    : FluidMusicPlayer(std::move(synth), Options{}) {}

FluidMusicPlayer::FluidMusicPlayer(std::shared_ptr<SharedSynth> synth, Options options)
    : synth_(std::move(synth)), options_(options) {
  noticeTimer_.setSingleShot(true);
  noticeTimer_.setInterval(0);
  QObject::connect(&noticeTimer_, &QTimer::timeout, [this] { notifyDone(); });
  statusTimer_.setInterval(options_.statusPollMs);
  QObject::connect(&statusTimer_, &QTimer::timeout, [this] { watchStatus(); });
}

FluidMusicPlayer::~FluidMusicPlayer() { close(); }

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

quint16 FluidMusicPlayer::playedChannels(const QByteArray& bytes) {
  constexpr quint16 Every = 0xffff;
  if (!midiFileFault(bytes).isEmpty()) return Every;
  const int tracks = qFromBigEndian<quint16>(reinterpret_cast<const uchar*>(bytes.constData() + 10));
  quint16 played = 0;
  qsizetype at = 14;
  for (int t = 0; t < tracks; ++t) {
    const auto length = static_cast<qsizetype>(bigEndian32(bytes, at + 4));
    // A track read wrong could hide a note: every channel keeps its instrument.
    if (!TrackReader(bytes, at + 8, at + 8 + length).addPlayedChannels(played)) return Every;
    at += 8 + length;
  }
  return played;
}

void FluidMusicPlayer::fail(const QString& reason) {
  const QString detail = SharedSynth::takeFluidMessage();
  qWarning("Bumblesnoot: the music stays silent: %s: %s%s", qUtf8Printable(QDir::toNativeSeparators(path_)),
           qUtf8Printable(reason),
           detail.isEmpty() ? "" : qUtf8Printable(QStringLiteral(" (") + detail + QLatin1Char(')')));
  stop();
  wantedPlay_ = -1;
}

void FluidMusicPlayer::open(const QString& path) {
  close();
  path_ = path;
  // The notice comes whatever the outcome, so a window's loop simply finds
  // nothing to play: at once when the file is wrong, else once the
  // synthesizer is ready.
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    fail(file.errorString());
    return noticeTimer_.start();
  }
  tune_ = file.readAll();
  if (const QString fault = midiFileFault(tune_); !fault.isEmpty()) {
    fail(fault);
    return noticeTimer_.start();
  }
  open_ = true;
  played_ = playedChannels(tune_);
  route_ = std::make_unique<Route>();
  route_->firstChannel = synth_->attach(this);
  setHeard(synth_->isHeard(this));
  switch (synth_->state()) {
    case SharedSynth::State::Loading:
      noticeDue_ = true;
      return;
    case SharedSynth::State::Failed:
      fail(synth_->failure());
      break;
    case SharedSynth::State::Ready:
    case SharedSynth::State::Off:  // the user's choice: silent, and no word about it
      break;
  }
  noticeTimer_.start();
}

void FluidMusicPlayer::synthChanged() {
  switch (synth_->state()) {
    case SharedSynth::State::Loading:
      return;
    case SharedSynth::State::Ready:
      if (wantedPlay_ >= 0) start(wantedPlay_);
      break;
    case SharedSynth::State::Failed:
      fail(synth_->failure());
      break;
    case SharedSynth::State::Off:
      // Music back on starts the tune again from its beginning, its
      // instruments chosen again; a synthesizer kept for the sounds meanwhile
      // keeps none of them.
      if (wantedPlay_ >= 0) wantedPlay_ = 0;
      stop();
      releaseChannels();
      break;
  }
  if (std::exchange(noticeDue_, false)) noticeTimer_.start();
}

void FluidMusicPlayer::play(qint64 position) {
  if (!open_) return;
  wantedPlay_ = qMax<qint64>(position, 0);
  if (synth_->state() == SharedSynth::State::Ready) start(wantedPlay_);
}

void FluidMusicPlayer::start(qint64 position) {
  stop();
  if (route_->firstChannel < 0) return;  // every channel taken: silent
  route_->synth = synth_->synth();
  resetChannels();
  bool started = false;
  {
    const auto hold = synth_->holdRendering();
    player_.reset(new_fluid_player(route_->synth));
    fluid_player_t* player = player_.get();
    started = player && fluid_player_set_playback_callback(player, &Route::forward, route_.get()) == FLUID_OK &&
              fluid_player_add_mem(player, tune_.constData(), static_cast<size_t>(tune_.size())) == FLUID_OK;
    if (started && position > 0) fluid_player_seek(player, static_cast<int>(qMin<qint64>(position, INT_MAX)));
    started = started && fluid_player_play(player) == FLUID_OK;
  }
  if (!started) return fail(QStringLiteral("FluidSynth could not play it"));
  playing_ = true;
  statusTimer_.start();
}

void FluidMusicPlayer::stop() {
  statusTimer_.stop();
  playing_ = false;
  if (player_) {
    const auto hold = synth_->holdRendering();
    player_.reset();
  }
  if (route_ && synth_->synth() && route_->firstChannel >= 0)
    for (int c = 0; c < SharedSynth::BlockChannels; ++c)
      fluid_synth_all_sounds_off(synth_->synth(), route_->firstChannel + c);
}

// The block as a new device has it, whatever the tune before left there; a
// channel the tune never plays a note on holds no instrument, so that none
// stays in memory for it.
void FluidMusicPlayer::resetChannels() {
  fluid_synth_t* synth = route_->synth;
  for (int c = 0; c < SharedSynth::BlockChannels; ++c) {
    const int channel = route_->firstChannel + c;
    fluid_synth_cc(synth, channel, 121, 0);  // reset all controllers
    fluid_synth_cc(synth, channel, 0, 0);    // bank select
    fluid_synth_cc(synth, channel, 32, 0);
    if (played_ & (1u << c))
      fluid_synth_program_change(synth, channel, 0);
    else
      fluid_synth_unset_program(synth, channel);
  }
}

// Its instruments' samples go once no other channel holds them.
void FluidMusicPlayer::releaseChannels() {
  if (!route_ || !synth_->synth() || route_->firstChannel < 0) return;
  for (int c = 0; c < SharedSynth::BlockChannels; ++c)
    fluid_synth_unset_program(synth_->synth(), route_->firstChannel + c);
  SharedSynth::releaseFreedMemory();
}

void FluidMusicPlayer::setHeard(bool heard) {
  if (!route_) return;
  route_->heard = heard;
  if (!heard && synth_->synth() && route_->firstChannel >= 0)
    for (int c = 0; c < SharedSynth::BlockChannels; ++c)
      fluid_synth_all_sounds_off(synth_->synth(), route_->firstChannel + c);
}

void FluidMusicPlayer::watchStatus() {
  fluid_player_t* player = player_.get();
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
  wantedPlay_ = -1;
  if (total <= 0) {
    // FluidSynth gave up on the file; answering the notice would spin on it.
    fail(QStringLiteral("FluidSynth could not read the tune"));
    return;
  }
  notifyDone();
}

void FluidMusicPlayer::close() {
  noticeTimer_.stop();
  stop();
  releaseChannels();
  synth_->detach(this);
  route_.reset();
  open_ = false;
  noticeDue_ = false;
  wantedPlay_ = -1;
  tune_.clear();
  played_ = 0;
  path_.clear();
}

bool FluidMusicPlayer::isHeard() const { return open_ && synth_->isHeard(this); }

bool FluidMusicPlayer::canSound() const {
  return open_ && route_->firstChannel >= 0 && synth_->state() == SharedSynth::State::Ready;
}

bool FluidMusicPlayer::isPlaying() const { return playing_; }
