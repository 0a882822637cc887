// SPDX-License-Identifier: GPL-3.0-or-later
// Show How I Made It: the picture's undo steps of this run shown again one
// after the other, from the bare template to the present picture, in the
// picture window. Only the window's image changes, and only for the show:
// the items, the paint, the history and the file bytes stay as they are,
// and the present picture's pixels come back exactly.
#pragma once

#include "files/PictureRender.h"

#include <QObject>
#include <QTimer>

#include <vector>

class PictureView;

namespace files {

inline const QString ReplayStatusText =
    QStringLiteral(QT_TRANSLATE_NOOP("files", "Watch how you made it: click to stop"));
inline constexpr int ReplayStepMs = 600;

class PictureReplay : public QObject {
  Q_OBJECT

 public:
  // steps: the pictures to show, the present one last.
  PictureReplay(PictureView& view, std::vector<raster::bsn::Picture> steps, int stepMs);
  ~PictureReplay() override;

  void start();
  // Puts the present picture back; a click or a key press anywhere does it.
  void stop();
  bool running() const { return running_; }
  // The step on show.
  size_t shown() const { return shown_; }

 signals:
  void finished();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showStep(size_t index);
  void next();

  PictureView& view_;
  std::vector<PictureRecipe> recipes_;
  PictureCanvas canvas_;
  QImage present_;
  QTimer timer_;
  size_t shown_ = 0;
  bool running_ = false;
};

// Whether there is anything to show: steps beyond the first, no demo running.
bool canShowHowIMadeIt();

// Runs the show to its end or its stop ("frmBSXMain.EDITSHOWHOW_Click()").
void EDITSHOWHOW_Click(PictureView& view, int stepMs = ReplayStepMs);

}  // namespace files
