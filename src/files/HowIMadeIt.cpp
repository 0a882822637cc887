// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/HowIMadeIt.h"

#include "core/Translated.h"

#include "core/ErrorReport.h"
#include "core/Folders.h"
#include "files/PictureHistory.h"
#include "library/ItemImages.h"
#include "model/CompositionState.h"
#include "model/PictureView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>

namespace files {

// Plays a list of pictures in the picture window and then restores the image that was there. The
// constructor turns each picture into a recipe; starting saves the present image, shows the first
// recipe and lets a timer advance the rest. The last tick, a click, a key press or destruction all
// end in the same stop, which signals the end. The menu command waits for that signal in a local
// event loop.
PictureReplay::PictureReplay(PictureView& view, std::vector<raster::bsn::Picture> steps, int stepMs)
    : view_(view), canvas_(canvasOf(view)) {
  // The show starts from the bare template, even where the history starts later.
  if (steps.empty() || steps.front() != raster::bsn::Picture{}) steps.insert(steps.begin(), raster::bsn::Picture{});
  for (const raster::bsn::Picture& step : steps) recipes_.push_back(pictureRecipe(step));
  timer_.setInterval(stepMs);
  connect(&timer_, &QTimer::timeout, this, &PictureReplay::next);
}

PictureReplay::~PictureReplay() { stop(); }

void PictureReplay::start() {
  // Must come before showStep(0), which overwrites the view's image.
  present_ = view_.pictureImage().copy();
  running_ = true;
  QCoreApplication::instance()->installEventFilter(this);
  view_.setStatusLine(translated("files", ReplayStatusText));
  showStep(0);
  timer_.start();
}

void PictureReplay::stop() {
  // A second call, such as the destructor's after a finished show, does nothing, so finished() is
  // emitted once for each start.
  if (!running_) return;
  running_ = false;
  timer_.stop();
  QCoreApplication::instance()->removeEventFilter(this);
  view_.pictureImage() = present_;
  view_.refreshPicture();
  view_.setStatusLine(QString());
  emit finished();
}

void PictureReplay::showStep(size_t index) {
  shown_ = index;
  const QString images = BSXModule::folders().images;
  view_.pictureImage() = drawPicture(canvas_, recipes_[index], [&images](const QString& name) {
    try {
      return library::loadItemBitmap(images, name);
    } catch (const BsxError&) {
      return QImage();
    }
  });
  view_.refreshPicture();
}

void PictureReplay::next() {
  // With three recipes, the first shows at once, two ticks show the others and the third tick
  // stops, so the last picture also stays for a full interval.
  if (shown_ + 1 < recipes_.size())
    showStep(shown_ + 1);
  else
    stop();
}

bool PictureReplay::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
      // The press is used up here and does not reach the widget under it.
      stop();
      return true;
    // Eaten so that no shortcut runs a command under the show.
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyRelease:
      return true;
    default:
      return QObject::eventFilter(watched, event);
  }
}

bool canShowHowIMadeIt() { return !composition().isDemoRunning() && pictureHistory().stepsToHere().size() > 1; }

void EDITSHOWHOW_Click(PictureView& view, int stepMs) {
  guard("frmBSXMain.EDITSHOWHOW_Click()", [&] {
    recordPictureStep();
    if (!canShowHowIMadeIt()) return;
    PictureReplay replay(view, pictureHistory().stepsToHere(), stepMs);
    QEventLoop loop;
    // Connected before start() so that no end is missed. A quit() before exec() would have no
    // effect, hence the running() check before the loop is entered.
    QObject::connect(&replay, &PictureReplay::finished, &loop, &QEventLoop::quit);
    replay.start();
    if (replay.running()) loop.exec();
  });
}

}  // namespace files
