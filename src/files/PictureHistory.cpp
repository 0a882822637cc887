// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/PictureHistory.h"

#include "core/ErrorReport.h"
#include "files/PictureFiles.h"
#include "model/CompositionState.h"
#include "model/PictureView.h"
#include "paint/PaintState.h"

namespace files {

namespace {

// Holds past pictures as whole copies in a deque, with at_ marking the one on show, and moves the
// window between them. An undo or redo click first records what the window shows now, then moves
// at_ and redraws from the step it lands on. bytes_ is a running total of this function over the
// kept steps, so each push and pop must adjust it by the same measure.
qsizetype sizeOf(const raster::bsn::Picture& picture) {
  return raster::bsn::HeaderSize + raster::bsn::PointSize * picture.points.size();
}

void show(PictureView& view, const PictureHistory::Step* step) {
  // undo and redo give nullptr at either end of the history, and the picture then stays as it is.
  if (!step) return;
  // A copy: applying the picture records nothing, but the step must not move under it.
  const PictureHistory::Step target = *step;
  // The crayon is not part of the picture: the child keeps the colour last chosen.
  const quint32 colour = paintState().paintColor;
  applyPicture(view, target.picture);
  paintState().paintColor = colour;
  if (!target.pictureName.isEmpty()) view.setCaption(target.pictureName);
}

QString shownName() {
  const PictureView* view = model::currentView();
  return view ? view->pictureName() : QString();
}

}  // namespace

void PictureHistory::reset(const raster::bsn::Picture& picture, const QString& pictureName) {
  steps_.assign(1, Step{picture, pictureName});
  at_ = 0;
  bytes_ = sizeOf(picture);
}

bool PictureHistory::record(const raster::bsn::Picture& picture, const QString& pictureName) {
  if (steps_.empty()) {
    reset(picture, pictureName);
    return false;
  }
  // An unchanged picture leaves the later steps in place, which lets the click handlers record
  // before a redo without losing the step it goes to.
  if (steps_[at_].picture == picture) {
    steps_[at_].pictureName = pictureName;
    return false;
  }
  // Cuts the steps after at_, so that back() below is the current step. With five steps and at_ 2,
  // steps 4 and 3 go.
  while (steps_.size() > at_ + 1) {
    bytes_ -= sizeOf(steps_.back().picture);
    steps_.pop_back();
  }
  Step step{picture, pictureName};
  // A part chosen leaves the paint as it was: those points are shared with
  // the step before rather than kept again.
  if (step.picture.points == steps_.back().picture.points) step.picture.points = steps_.back().picture.points;
  steps_.push_back(std::move(step));
  // Counted in full even when the points are shared, because a later removal subtracts the full
  // size.
  bytes_ += sizeOf(picture);
  ++at_;
  // Each step taken from the front shifts the indexes down by one, so at_ follows. The newest step
  // stays even if it alone exceeds MaxBytes.
  while (bytes_ > MaxBytes && steps_.size() > 1) {
    bytes_ -= sizeOf(steps_.front().picture);
    steps_.pop_front();
    --at_;
  }
  return true;
}

const PictureHistory::Step* PictureHistory::undo() {
  if (!canUndo()) return nullptr;
  // The pointer refers into steps_ and holds only until a later record or reset changes the deque.
  return &steps_[--at_];
}

const PictureHistory::Step* PictureHistory::redo() {
  if (!canRedo()) return nullptr;
  return &steps_[++at_];
}

std::vector<raster::bsn::Picture> PictureHistory::stepsToHere() const {
  std::vector<raster::bsn::Picture> pictures;
  for (size_t i = 0; i <= at_ && i < steps_.size(); ++i) pictures.push_back(steps_[i].picture);
  return pictures;
}

PictureHistory& pictureHistory() {
  static PictureHistory history;
  return history;
}

void recordPictureStep() {
  if (!composition().isDemoRunning()) pictureHistory().record(currentPicture(), shownName());
}

void resetPictureHistory() { pictureHistory().reset(currentPicture(), shownName()); }

void EDITUNDO_Click(PictureView& view) {
  guard("frmBSXMain.EDITUNDO_Click()", [&] {
    // Paint added since the last step becomes a step of its own first. With steps A and B and C
    // now on show, C is recorded, undo returns B, and redo can bring C back.
    recordPictureStep();
    show(view, pictureHistory().undo());
  });
}

void EDITREDO_Click(PictureView& view) {
  guard("frmBSXMain.EDITREDO_Click()", [&] {
    // If the picture was changed after an undo, this drops the steps ahead, and redo then finds
    // nothing to show.
    recordPictureStep();
    show(view, pictureHistory().redo());
  });
}

}  // namespace files
