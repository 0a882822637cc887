// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo of the picture. A step is the picture as its file holds it
// (seven item numbers and the paint points), so going back is the same
// redraw and replay as opening that file: exact to the pixel, and a save
// afterwards writes the earlier picture's bytes.
#pragma once

#include "raster/BsnFormat.h"

#include <QString>

#include <deque>
#include <vector>

class PictureView;

namespace files {

class PictureHistory {
 public:
  // The steps' file sizes together stay below this; the oldest go first.
  static constexpr qsizetype MaxBytes = 4 * 1024 * 1024;

  // A picture and the name the caption gave it then.
  struct Step {
    raster::bsn::Picture picture;
    QString pictureName;
  };

  // Forgets every step; picture is where undo stops.
  void reset(const raster::bsn::Picture& picture, const QString& pictureName = {});
  // picture becomes a new step when it differs from the current one; the
  // steps redo would have brought back are dropped. False when unchanged
  // (the current step then takes the name).
  bool record(const raster::bsn::Picture& picture, const QString& pictureName = {});
  // The step to show, or nullptr when there is no step to go to.
  const Step* undo();
  const Step* redo();
  PictureHistory() { reset(raster::bsn::Picture{}); }

  // The steps' pictures from the oldest kept to the current one.
  std::vector<raster::bsn::Picture> stepsToHere() const;

  bool canUndo() const { return at_ > 0; }
  bool canRedo() const { return at_ + 1 < steps_.size(); }
  qsizetype bytes() const { return bytes_; }

 private:
  std::deque<Step> steps_;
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
