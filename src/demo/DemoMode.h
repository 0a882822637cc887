// SPDX-License-Identifier: GPL-3.0-or-later
// Demo mode: a new random face every three seconds to music until the user
// clicks. The draw of a face is pure (item counts and a generator); the
// procedures work on the composition model and the view, and report their
// own failures. The composition root puts them into the main window's hooks.
#pragma once

#include "core/MusicPlayer.h"
#include "library/LibrarySchema.h"

#include <QString>

#include <array>
#include <memory>
#include <random>

class PictureView;

namespace demo {

inline constexpr int FirstFaceMs = 10;
inline constexpr int NextFaceMs = 3000;
inline const QString StatusText = QStringLiteral(QT_TRANSLATE_NOOP("demo", "Click Mouse To Stop Demo"));
inline const QString Tune = QStringLiteral("qxtune2.mid");  // in the data folder

using Counts = std::array<short, schema::GroupCount>;
using Face = std::array<short, schema::GroupCount>;  // item number per group, -1 = none

// The generator of the faces: one for the program, seeded once at its first
// use. Tests seed it for a repeatable run.
std::mt19937& generator();

// One face: each group with n items draws its number uniformly from 0 to n-1;
// an empty group has none, and the hair and beard groups (0 and 6) leave out
// a number that is a multiple of 4.
Face drawFace(const Counts& counts, std::mt19937& random);

// The demo's tune, from its beginning again at every completion while the
// demo runs. The window the demo runs on holds it, so it goes with the window.
class DemoMusic {
 public:
  // A player of its own for the tune at path, in place of any before.
  void start(const QString& path);
  void stop();

 private:
  std::unique_ptr<MusicPlayer> player_;
};

// "frmBSXMain.subStartDemo()", "frmBSXMain.subStopDemo()", "frmBSXMain.tmrDemoTimer_Timer()".
// They work on the view's window: its demo timer, menus and item counts; the
// start plays the tune of dataFolder (ending in "/") on music, the stop ends it.
void subStartDemo(PictureView& view, DemoMusic& music, const QString& dataFolder);
void subStopDemo(PictureView& view, DemoMusic& music);
void tmrDemoTimer_Timer(PictureView& view);

}  // namespace demo
