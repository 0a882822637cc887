// SPDX-License-Identifier: GPL-3.0-or-later
// One program run on the fixture library for the item editor's tests: fake
// platform, fixture folder, the loaded main window (whose group buttons the
// editor refreshes), and the values the Library Manager would hand over.
#pragma once

#include "DbfReader.h"
#include "FakePlatform.h"
#include "FixedEditorHost.h"
#include "FixtureApp.h"

#include "compose/frmBSXMain.h"
#include "libmgr/frmSelectImage.h"

#include <QPointer>
#include <QTemporaryDir>

namespace editortest {

struct Session {
  explicit Session(const FixtureOptions& fixture = {}) : options(fixture), app(fixture) {
    if (!app.ok()) return;
    form = frmBSXMain::loadMainWindow();
  }
  ~Session() {
    delete editor.data();
    delete form.data();
  }
  QString library() const { return app.folder() + QStringLiteral("BSXLIB/"); }
  QString images() const { return library() + QStringLiteral("IMAGES/"); }
  QString pics() const { return library() + QStringLiteral("PICS/"); }
  QString outside(const QString& name) const { return elsewhere.filePath(name); }

  // The host as the Library Manager sets it for Add on group (its list
  // selects entry 0 when the group has items) or for Change of item.
  void forAdd(int group) {
    host.mode = libmgr::EditorModeAdd;
    host.group = group;
    host.groupName = options.groupNames.value(group);
    host.entries = options.itemCounts[static_cast<size_t>(group)];
    host.selectedItem = host.entries > 0 ? 0 : -1;
  }
  void forChange(int group, int item) {
    forAdd(group);
    host.mode = libmgr::EditorModeChange;
    host.selectedItem = item;
  }
  // Loads and shows the editor (not modally: the test drives it).
  // The editor open to add to group; null when the fixture or the editor failed.
  frmSelectImage* openForAdd(int group) {
    if (!app.ok()) return nullptr;
    forAdd(group);
    return open();
  }
  frmSelectImage* open() {
    editor = frmSelectImage::load(host, form);
    if (editor) editor->show();
    return editor;
  }
  DbfTable groupDtl() const { return readDbf(library() + QStringLiteral("GROUPDTL.DBF")); }

  FixtureOptions options;
  FakePlatform fake;
  FixtureApp app;
  QTemporaryDir elsewhere;  // outside the library
  QPointer<frmBSXMain> form;
  FixedEditorHost host;
  QPointer<frmSelectImage> editor;
};

}  // namespace editortest
