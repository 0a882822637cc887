// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FluidMusicPlayer.h"

#include "core/MidiFile.h"

#include <QDir>
#include <QFile>

#include <fluidsynth.h>

#include <atomic>
#include <climits>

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

QString FluidMusicPlayer::midiFileFault(const QByteArray& bytes) { return MidiFile::fault(bytes); }

quint16 FluidMusicPlayer::playedChannels(const QByteArray& bytes) {
  // A track read wrong could hide a note: every channel keeps its instrument.
  const std::optional<std::vector<MidiFile::Event>> events = MidiFile::channelEvents(bytes);
  if (!events) return 0xffff;
  quint16 played = 0;
  for (const MidiFile::Event& e : *events)
    if ((e.status & 0xf0) == 0x90 && e.second > 0) played |= static_cast<quint16>(1u << (e.status & 0x0f));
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
  synth_->cover(tune_);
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
