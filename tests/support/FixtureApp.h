// SPDX-License-Identifier: GPL-3.0-or-later
// A fixture application folder, made the working folder and opened by
// BSXModule::startUp() for the lifetime of the object. Install a FakePlatform
// first: start-up reports its failures through platform().
#pragma once

#include "FixtureLibrary.h"

#include <QTemporaryDir>

class FixtureApp {
 public:
  explicit FixtureApp(const FixtureOptions& options = {});
  ~FixtureApp();  // closes the tables and restores the working folder
  FixtureApp(const FixtureApp&) = delete;
  FixtureApp& operator=(const FixtureApp&) = delete;

  // True when the folder was built and all four tables are open.
  bool ok() const { return ok_; }
  const QString& error() const { return error_; }
  QString folder() const;  // ends in "/"

 private:
  QTemporaryDir dir_;
  QString previous_;
  bool ok_ = false;
  QString error_;
};
