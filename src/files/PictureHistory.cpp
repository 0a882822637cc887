#include "files/PictureHistory.h"

#include "core/ErrorReport.h"
#include "files/PictureFiles.h"
#include "model/CompositionState.h"
#include "model/PictureView.h"
#include "paint/PaintState.h"

namespace files {

namespace {

qsizetype sizeOf(const raster::bsn::Picture& picture) {
  return raster::bsn::HeaderSize + raster::bsn::PointSize * picture.points.size();
}

void show(PictureView& view, const raster::bsn::Picture* picture) {
  if (!picture) return;
  // A copy: applying the picture records nothing, but the step must not move under it.
  const raster::bsn::Picture target = *picture;
  // The crayon is not part of the picture: the child keeps the colour last chosen.
  const quint32 colour = paintState().paintColor;
  applyPicture(view, target);
  paintState().paintColor = colour;
}

}  // namespace

void PictureHistory::reset(const raster::bsn::Picture& picture) {
  steps_.assign(1, picture);
  at_ = 0;
  bytes_ = sizeOf(picture);
}

bool PictureHistory::record(const raster::bsn::Picture& picture) {
  if (steps_.empty()) {
    reset(picture);
    return false;
  }
  if (steps_[at_] == picture) return false;
  while (steps_.size() > at_ + 1) {
    bytes_ -= sizeOf(steps_.back());
    steps_.pop_back();
  }
  steps_.push_back(picture);
  bytes_ += sizeOf(picture);
  ++at_;
  while (bytes_ > MaxBytes && steps_.size() > 1) {
    bytes_ -= sizeOf(steps_.front());
    steps_.pop_front();
    --at_;
  }
  return true;
}

const raster::bsn::Picture* PictureHistory::undo() {
  if (!canUndo()) return nullptr;
  return &steps_[--at_];
}

const raster::bsn::Picture* PictureHistory::redo() {
  if (!canRedo()) return nullptr;
  return &steps_[++at_];
}

PictureHistory& pictureHistory() {
  static PictureHistory history;
  return history;
}

void recordPictureStep() {
  if (!composition().isDemoRunning()) pictureHistory().record(currentPicture());
}

void resetPictureHistory() { pictureHistory().reset(currentPicture()); }

void EDITUNDO_Click(PictureView& view) {
  guard("frmBSXMain.EDITUNDO_Click()", [&] {
    recordPictureStep();
    show(view, pictureHistory().undo());
  });
}

void EDITREDO_Click(PictureView& view) {
  guard("frmBSXMain.EDITREDO_Click()", [&] {
    recordPictureStep();
    show(view, pictureHistory().redo());
  });
}

}  // namespace files
