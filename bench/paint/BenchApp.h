// SPDX-License-Identifier: GPL-3.0-or-later
// An application folder for the benchmarks that run the real windows: the
// standard library when it has been built (copied, so nothing is written into
// the build), else the fixture library. Made the working folder and opened
// by BSXModule::startUp() for the lifetime of the object.
#pragma once

#include "FakePlatform.h"
#include "FixtureApp.h"

#include "app/BSXModule.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace benchapp {

inline bool copyTree(const QString& from, const QString& to) {
  if (!QDir().mkpath(to)) return false;
  QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(path);
    if (it.fileInfo().isDir()) {
      if (!QDir().mkpath(target)) return false;
    } else if (!QFile::copy(path, target)) {
      return false;
    }
  }
  return true;
}

class StandardApp {
 public:
  // stdlib: the built standard library folder, ending in "/".
  explicit StandardApp(const QString& stdlib) : previous_(QDir::currentPath()) {
    if (!dir_.isValid() || !QFileInfo::exists(stdlib + QStringLiteral("GROUPDTL.DBF"))) return;
    const QString app = dir_.path() + QLatin1Char('/');
    if (!copyTree(stdlib, app + QStringLiteral("BSXLIB")) || !QDir().mkpath(app + QStringLiteral("BSXDATA")) ||
        !QDir().mkpath(app + QStringLiteral("PICTURES")))
      return;
    QFile ini(app + QStringLiteral("BSX.INI"));
    if (!ini.open(QIODevice::WriteOnly)) return;
    ini.write("[Bumblesnoot]\r\nImageLibrary=BSXLIB\r\nPictureDir=PICTURES\r\n");
    ini.close();
    QDir::setCurrent(app);
    ok_ = BSXModule::startUp();
  }
  ~StandardApp() {
    if (ok_ && BSXModule::engine()) BSXModule::subCloseDBMS();
    QDir::setCurrent(previous_);
  }
  bool ok() const { return ok_; }

 private:
  QTemporaryDir dir_;
  QString previous_;
  bool ok_ = false;
};

// The standard library if it is there (BSX_STDLIB overrides the folder), else the fixture.
struct AnyApp {
  explicit AnyApp(const QString& stdlib, const FixtureOptions& options = {}) {
    const QString folder = qEnvironmentVariableIsSet("BSX_STDLIB") ? qEnvironmentVariable("BSX_STDLIB") : stdlib;
    standard = std::make_unique<StandardApp>(folder);
    if (standard->ok()) {
      source = QStringLiteral("standard library");
      return;
    }
    standard.reset();
    fixture = std::make_unique<FixtureApp>(options);
    source = QStringLiteral("fixture library");
  }
  bool ok() const { return standard ? standard->ok() : fixture && fixture->ok(); }

  std::unique_ptr<StandardApp> standard;
  std::unique_ptr<FixtureApp> fixture;
  QString source;
};

}  // namespace benchapp
