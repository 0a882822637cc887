// SPDX-License-Identifier: GPL-3.0-or-later
#include "FixtureApp.h"

#include "app/BSXModule.h"

#include <QDir>

// Builds the folder, makes it current and only then starts up. The old working folder is noted
// first, so the destructor can restore it after any early return, before the temporary folder is
// removed.
FixtureApp::FixtureApp(const FixtureOptions& options) : previous_(QDir::currentPath()) {
  if (!dir_.isValid()) {
    error_ = QStringLiteral("no temporary folder");
    return;
  }
  if (!FixtureLibrary::buildAppFolder(dir_.path(), options, &error_)) return;
  QDir::setCurrent(dir_.path());
  ok_ = BSXModule::startUp();
  if (!ok_) error_ = QStringLiteral("start-up failed");
}

FixtureApp::~FixtureApp() {
  if (BSXModule::engine()) BSXModule::subCloseDBMS();
  QDir::setCurrent(previous_);
}

QString FixtureApp::folder() const { return dir_.path() + QLatin1Char('/'); }
