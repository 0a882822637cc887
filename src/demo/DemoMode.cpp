// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo/DemoMode.h"

#include "core/Translated.h"

#include "core/ErrorReport.h"
#include "core/Folders.h"
#include "core/Platform.h"
#include "model/ComposeGlobals.h"
#include "model/CompositionState.h"
#include "model/PictureView.h"

namespace demo {

namespace {

bool skipsItem(int group, int item) { return (group == 0 || group == schema::GroupCount - 1) && item % 4 == 0; }

}  // namespace

std::mt19937& generator() {
  static std::mt19937 random{std::random_device{}()};
  return random;
}

Face drawFace(const Counts& counts, std::mt19937& random) {
  Face face{};
  for (int group = 0; group < schema::GroupCount; ++group) {
    const short n = counts[static_cast<size_t>(group)];
    short item = -1;
    if (n > 0) {
      const auto drawn = static_cast<short>(std::uniform_int_distribution<int>(0, n - 1)(random));
      if (!skipsItem(group, drawn)) item = drawn;
    }
    face[static_cast<size_t>(group)] = item;
  }
  return face;
}

void DemoMusic::start(const QString& path) {
  player_ = platform().createMusicPlayer();
  MusicPlayer* p = player_.get();
  // The open's completion starts the tune, each later one starts it again.
  p->setDoneHandler([p] { p->play(0); });
  p->open(path);
}

void DemoMusic::stop() {
  if (!player_) return;
  player_->close();
  player_.reset();
}

void subStartDemo(PictureView& view, DemoMusic& music, const QString& dataFolder) {
  guard("frmBSXMain.subStartDemo()", [&] {
    composition().demoRunning = -1;
    view.setStatusLine(translated("demo", StatusText));
    view.subSetMenuState(true);
    // The picture on screen goes without a question, its paint with it.
    view.newPicture();

    music.start(BSXModule::resolvePath(dataFolder, Tune));
    platform().processEvents();

    view.startDemoTimer(FirstFaceMs);
  });
}

void tmrDemoTimer_Timer(PictureView& view) {
  // Held while the face is built; a failed face still lets the next one come.
  view.stopDemoTimer();
  guard("frmBSXMain.tmrDemoTimer_Timer()", [&] {
    Counts counts{};
    for (int group = 0; group < schema::GroupCount; ++group) counts[static_cast<size_t>(group)] = view.itemCount(group);
    const Face face = drawFace(counts, generator());
    for (int group = 0; group < schema::GroupCount; ++group) {
      const short item = face[static_cast<size_t>(group)];
      if (item < 0)
        composition().currentItems[static_cast<size_t>(group)].item = -1;
      else
        Globals::subLoadItem(group, item, true, false);  // an item the library lacks keeps the last one
    }
    view.redrawPicture();
  });
  // A click during a failure's message may have stopped the demo meanwhile.
  if (composition().isDemoRunning()) {
    view.startDemoTimer(NextFaceMs);
  }
}

void subStopDemo(PictureView& view, DemoMusic& music) {
  guard("frmBSXMain.subStopDemo()", [&] {
    view.stopDemoTimer();
    composition().demoRunning = 0;
    view.setStatusLine(QString());
    music.stop();
    view.subSetMenuState(false);
    if (composition().startupDemo != 0) {
      // The first stop after start-up: the child starts from the bare template.
      composition().startupDemo = 0;
      composition().resetCurrentItems();
      view.clearPicture();
      return;
    }
    for (int group = 0; group < schema::GroupCount; ++group) {
      const short item = composition().currentItems[static_cast<size_t>(group)].item;
      if (item >= 0) Globals::subLoadItem(group, item, false, true);
    }
  });
}

}  // namespace demo
