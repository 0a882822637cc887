// SPDX-License-Identifier: GPL-3.0-or-later
// The About box's controls as a test reaches them: found by their object
// names, as the box builds them. The box keeps them private.
#pragma once

#include "present/frmInfo.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

struct AboutBoxControls {
  explicit AboutBoxControls(const frmInfo* box);

  QLabel* Image1 = nullptr;  // the figure
  QLabel* Image2 = nullptr;  // the heading
  PictureBox* picAbout = nullptr;
  QLabel* Label1_4 = nullptr;
  QPushButton* cmdAction0 = nullptr;
  QTimer* Timer1 = nullptr;
  QTimer* Timer2 = nullptr;
};

// Each control is looked up when called; a missing one aborts the test.
inline AboutBoxControls controls(const frmInfo* box) { return AboutBoxControls(box); }
