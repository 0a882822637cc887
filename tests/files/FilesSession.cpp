// SPDX-License-Identifier: GPL-3.0-or-later
#include "FilesSession.h"
#include "MainWindowControls.h"

#include "app/BSXModule.h"
#include "app/CommandHooks.h"
#include "compose/MainWindowHooks.h"
#include "files/FileCommands.h"
#include "model/ComposeGlobals.h"
#include "model/CompositionState.h"
#include "paint/PaintCommands.h"
#include "paint/PaintState.h"
#include "paint/Repaint.h"

#include <QAction>

// Builds one run of the program for a test and then drives it as a user would. If the fixture
// fails to start, the constructor returns early and form stays null, so ok() has to be checked
// before any other call. The command hooks are installed before the main window loads. saveAs and
// open queue the dialog's answer first, because the triggered command asks for it before trigger()
// returns.
FilesSession::FilesSession(const FixtureOptions& options) : app(options) {
  if (!app.ok()) return;
  installFileCommands();
  installPaintCommands();
  files::setLastChosenPath(QString());
  form = frmBSXMain::loadMainWindow();
  form->show();
}

FilesSession::~FilesSession() {
  // The hooks and the demo flag outlive this object, so they are reset for the next session.
  // Members are destroyed after this body, so the window goes while app still exists.
  mainWindowHooks() = MainWindowHooks{};
  composition().demoRunning = 0;
  delete form.data();
}

QString FilesSession::pictures() const { return BSXModule::folders().pictures; }

void FilesSession::choose(std::initializer_list<std::pair<int, int>> groupItems) {
  for (const auto& [group, item] : groupItems) Globals::subLoadItem(group, item, true, true);
  Globals::subRedraw();
  Globals::subRepaint();
}

void FilesSession::paintAt(int x, int y, quint32 colour) {
  paintState().paintColor = colour;
  form->picImageWindow_MouseDown(Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
}

void FilesSession::saveAs(const QString& path) {
  fake.fileAnswers.enqueue(path);
  controls(form).FILESAVE->trigger();
}

void FilesSession::open(const QString& path) {
  fake.fileAnswers.enqueue(path);
  controls(form).FILEOPEN->trigger();
}

QStringList messageTexts(const FakePlatform& fake) {
  QStringList texts;
  for (const ShownMessage& m : fake.messages) texts << m.text;
  return texts;
}
