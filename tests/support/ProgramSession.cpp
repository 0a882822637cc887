// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramSession.h"

#include "app/CommandHooks.h"
#include "compose/MainWindowHooks.h"
#include "model/CompositionState.h"
#include "paint/PaintState.h"

#include <QApplication>
#include <QList>
#include <QPointer>

ProgramSession::ProgramSession(const FixtureOptions& options) : app(options) {
  if (!app.ok()) return;
  installPaintCommands();
  installFileCommands();
  installLibraryManager();
  installAboutCommand();
  installDemoMode();
  form = frmBSXMain::loadMainWindow();
  form->show();
}

ProgramSession::~ProgramSession() {
  mainWindowHooks() = MainWindowHooks{};
  composition().demoRunning = 0;
  paintState().reset();
  // The windows the run opened go before the tables close under them; the
  // client area the child lock shows in its scene is no window of its own
  // and goes with the main window (deleted alone, it takes its scene's focus
  // with it).
  QList<QPointer<QWidget>> windows;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (!window->parentWidget() && window != form.data() && !window->graphicsProxyWidget()) windows.append(window);
  for (const QPointer<QWidget>& window : windows) delete window.data();
  delete form.data();
}
