// SPDX-License-Identifier: GPL-3.0-or-later
// Under the child lock, a column of big picture buttons beside the picture,
// so that a child alone needs no menu. Each button runs a menu entry of the
// window, so it is enabled when the entry is and does exactly what it does.
#pragma once

#include <QWidget>

class QAction;

namespace compose {

class LockButtons : public QWidget {
  Q_OBJECT

 public:
  static constexpr int ButtonSize = 112;  // the white face, pixels
  static constexpr int FrameStep = 4;     // the window's frame bands, a little wider

  enum class Picture { Undo, Surprise, Save, Gallery };

  explicit LockButtons(QWidget* parent = nullptr);

  // One more button at the foot of the column; its object name is
  // "lockButton" + name without blanks.
  void addButton(QAction* action, const QString& name, Picture picture);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace compose
