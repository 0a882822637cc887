// SPDX-License-Identifier: GPL-3.0-or-later
#include "AboutBoxControls.h"

#include "FindControl.h"

#include "compose/PictureBox.h"

// Fills the struct by looking up seven children of the box, each by type and object name. The
// pointers are borrowed: the box still owns the controls, so they hold only while it lives.
AboutBoxControls::AboutBoxControls(const frmInfo* box)
    : Image1(findControl<QLabel>(box, QStringLiteral("Image1"))),
      Image2(findControl<QLabel>(box, QStringLiteral("Image2"))),
      picAbout(findControl<PictureBox>(box, QStringLiteral("picAbout"))),
      Label1_4(findControl<QLabel>(box, QStringLiteral("Label1_4"))),
      cmdAction0(findControl<QPushButton>(box, QStringLiteral("cmdAction0"))),
      Timer1(findControl<QTimer>(box, QStringLiteral("Timer1"))),
      Timer2(findControl<QTimer>(box, QStringLiteral("Timer2"))) {}
