// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program on the fixture library, as start-up wires it: fake
// platform, every command of the main window installed (paint, selection
// window, files, Library Manager, About box, demo mode), the main window
// loaded and shown, and everything put back when the session ends.
#pragma once

#include "FakePlatform.h"
#include "FixtureApp.h"

#include "compose/frmBSXMain.h"

#include <QPointer>

struct ProgramSession {
  explicit ProgramSession(const FixtureOptions& options = {});
  ~ProgramSession();
  ProgramSession(const ProgramSession&) = delete;
  ProgramSession& operator=(const ProgramSession&) = delete;

  bool ok() const { return app.ok() && form; }

  FakePlatform fake;
  FixtureApp app;
  QPointer<frmBSXMain> form;
};
