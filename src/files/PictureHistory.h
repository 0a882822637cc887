// Undo and redo of the picture. A step is the picture as its file holds it
// (seven item numbers and the paint points), so going back is the same
// redraw and replay as opening that file: exact to the pixel, and a save
// afterwards writes the earlier picture's bytes.
#pragma once

#include "raster/BsnFormat.h"

#include <deque>
#include <vector>

class PictureView;

namespace files {

class PictureHistory {
 public:
  // The steps' file sizes together stay below this; the oldest go first.
  static constexpr qsizetype MaxBytes = 4 * 1024 * 1024;

  // Forgets every step; picture is where undo stops.
  void reset(const raster::bsn::Picture& picture);
  // picture becomes a new step when it differs from the current one; the
  // steps redo would have brought back are dropped. False when unchanged.
  bool record(const raster::bsn::Picture& picture);
  // The picture to show, or nullptr when there is no step to go to.
  const raster::bsn::Picture* undo();
  const raster::bsn::Picture* redo();
  PictureHistory() { reset(raster::bsn::Picture{}); }

  // The steps from the oldest kept to the current one.
  std::vector<raster::bsn::Picture> stepsToHere() const {
    return {steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(at_ + 1)};
  }

  bool canUndo() const { return at_ > 0; }
  bool canRedo() const { return at_ + 1 < steps_.size(); }
  qsizetype bytes() const { return bytes_; }

 private:
  std::deque<raster::bsn::Picture> steps_;
  size_t at_ = 0;
  qsizetype bytes_ = 0;
};

PictureHistory& pictureHistory();

// Takes the current picture as a step, except while the demo runs.
void recordPictureStep();
// Forgets the steps (item numbers of another library mean other parts).
void resetPictureHistory();

void EDITUNDO_Click(PictureView& view);
void EDITREDO_Click(PictureView& view);

}  // namespace files
