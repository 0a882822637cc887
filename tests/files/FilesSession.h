// SPDX-License-Identifier: GPL-3.0-or-later
// One program run for the file and print tests: fake platform, fixture
// library, the loaded and shown main window with the file and paint commands
// installed.
#pragma once

#include "FakePlatform.h"
#include "FixtureApp.h"

#include "compose/frmBSXMain.h"

#include <QImage>
#include <QPointer>

struct FilesSession {
  explicit FilesSession(const FixtureOptions& options = {});
  ~FilesSession();
  FilesSession(const FilesSession&) = delete;
  FilesSession& operator=(const FilesSession&) = delete;

  bool ok() const { return app.ok() && form; }
  QString pictures() const;  // the pictures folder, ends in "/"
  QImage picture() const { return form->pictureImage().copy(); }

  // Makes items current and redraws, as the selection window does.
  void choose(std::initializer_list<std::pair<int, int>> groupItems);
  // A paint click with the given colour through the main window's procedure.
  void paintAt(int x, int y, quint32 colour);

  // The dialog answers, then the menu command.
  void saveAs(const QString& path);
  void open(const QString& path);

  FakePlatform fake;
  FixtureApp app;
  QPointer<frmBSXMain> form;
};

// Texts of the messages shown so far.
QStringList messageTexts(const FakePlatform& fake);
