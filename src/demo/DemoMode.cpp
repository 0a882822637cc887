#include "demo/DemoMode.h"

#include "core/ErrorReport.h"
#include "core/Folders.h"
#include "core/MusicPlayer.h"
#include "core/Platform.h"
#include "model/ComposeGlobals.h"
#include "model/CompositionState.h"
#include "model/PictureView.h"

#include <QWidget>

#include <memory>

namespace demo {

namespace {

class DemoMusic : public QObject {
  Q_OBJECT

 public:
  explicit DemoMusic(QObject* form) : QObject(form) {}
  std::unique_ptr<MusicPlayer> MMControl1;
};

// The window's music player: it goes with the window.
DemoMusic& music(PictureView& view) {
  QObject* window = view.dialogParent();
  auto* m = window->findChild<DemoMusic*>(QString(), Qt::FindDirectChildrenOnly);
  return m ? *m : *new DemoMusic(window);
}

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

void subStartDemo(PictureView& view) {
  guard("frmBSXMain.subStartDemo()", [&] {
    composition().demoRunning = -1;
    view.setStatusLine(StatusText);
    view.subSetMenuState(true);
    // The picture on screen goes without a question, its paint with it.
    view.newPicture();

    // Each completion restarts the tune from its beginning: the open's starts it.
    std::unique_ptr<MusicPlayer>& player = music(view).MMControl1;
    player = platform().createMusicPlayer();
    MusicPlayer* p = player.get();
    p->setDoneHandler([p] { p->play(0); });
    p->open(BSXModule::resolvePath(BSXModule::folders().app, Tune));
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

void subStopDemo(PictureView& view) {
  guard("frmBSXMain.subStopDemo()", [&] {
    view.stopDemoTimer();
    composition().demoRunning = 0;
    view.setStatusLine(QString());
    if (std::unique_ptr<MusicPlayer>& player = music(view).MMControl1) {
      player->close();
      player.reset();
    }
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

#include "DemoMode.moc"
