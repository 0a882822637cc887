// SPDX-License-Identifier: GPL-3.0-or-later
#include "LibMgrControls.h"

#include "compose/PictureBox.h"
#include "compose/frmSelectionsSlot.h"

#include <QtGlobal>

namespace {

// Collects typed pointers to the controls of three windows by object name, once, at construction.
// Each constructor goes through find, which searches all descendants of the form and matches the
// class too, so a control with the right name but another class counts as missing. A null form or
// a missing control ends the process through qFatal, so a finished struct holds no null pointer.
// The structs do not own the controls: their pointers dangle once the window is deleted.
template <class T>
T* find(const QObject* form, const QString& name) {
  // findChild is a const method that returns a non-const T*, so even a const form yields controls
  // a test can click and change.
  T* control = form ? form->findChild<T*>(name) : nullptr;
  if (!control) qFatal("control %s not found", qPrintable(name));
  return control;
}

}  // namespace

LibMgrControls::LibMgrControls(const frmLibMgr* form) {
  lblItem = find<QLabel>(form, QStringLiteral("lblItem"));
  lstItem = find<QListWidget>(form, QStringLiteral("lstItem"));
  lblGroup1 = find<QLabel>(form, QStringLiteral("lblGroup1"));
  cmbGroup = find<QComboBox>(form, QStringLiteral("cmbGroup"));
  lblImageName = find<QLabel>(form, QStringLiteral("lblImageName"));
  fldImageName = find<QLabel>(form, QStringLiteral("fldImageName"));
  // findChild needs the complete class for its meta-object, and the header only forward-declares
  // PictureBox, hence the compose includes above.
  picSample = find<PictureBox>(form, QStringLiteral("picSample"));
  Label1 = find<QLabel>(form, QStringLiteral("Label1"));
  btnAdd = find<QPushButton>(form, QStringLiteral("btnAdd"));
  btnChange = find<QPushButton>(form, QStringLiteral("btnChange"));
  btnDelete = find<QPushButton>(form, QStringLiteral("btnDelete"));
  btnExit = find<QPushButton>(form, QStringLiteral("btnExit"));
  LIBRARYMAIN = find<QMenu>(form, QStringLiteral("LIBRARYMAIN"));
  LIBRARYEXIT = find<QAction>(form, QStringLiteral("LIBRARYEXIT"));
}

EditorControls::EditorControls(const frmSelectImage* form) {
  picTemplate = find<PictureBox>(form, QStringLiteral("picTemplate"));
  picOption = find<PictureBox>(form, QStringLiteral("picOption"));
  picSave = find<PictureBox>(form, QStringLiteral("picSave"));
  picScaled = find<PictureBox>(form, QStringLiteral("picScaled"));
  lblImageName = find<QLabel>(form, QStringLiteral("lblImageName"));
  fldImageName = find<QLineEdit>(form, QStringLiteral("fldImageName"));
  lblItemNbr = find<QLabel>(form, QStringLiteral("lblItemNbr"));
  fldItemNbr = find<QLabel>(form, QStringLiteral("fldItemNbr"));
  lblGroupName = find<QLabel>(form, QStringLiteral("lblGroupName"));
  fldGroupName = find<QLabel>(form, QStringLiteral("fldGroupName"));
  lblImageFile = find<QLabel>(form, QStringLiteral("lblImageFile"));
  fldImageFile = find<QLabel>(form, QStringLiteral("fldImageFile"));
  Label1 = find<QLabel>(form, QStringLiteral("Label1"));
  chkSqueeze = find<QCheckBox>(form, QStringLiteral("chkSqueeze"));
  chkEnhance = find<QCheckBox>(form, QStringLiteral("chkEnhance"));
  btnLoad = find<QPushButton>(form, QStringLiteral("btnLoad"));
  btnSave = find<QPushButton>(form, QStringLiteral("btnSave"));
  btnExit = find<QPushButton>(form, QStringLiteral("btnExit"));
  fldMessage = find<QLabel>(form, QStringLiteral("fldMessage"));
}

SelectionsControls::SelectionsControls(const frmSelections* form) {
  // Slots are named by index: s = 0 looks up picSelection0 and stores it in element 0, so array
  // position and name suffix agree.
  for (int s = 0; s < frmSelections::SlotCount; ++s)
    picSelection[static_cast<size_t>(s)] = find<frmSelectionsSlot>(form, QStringLiteral("picSelection%1").arg(s));
  vsbScrollBar = find<QScrollBar>(form, QStringLiteral("vsbScrollBar"));
  btnSelect = find<QPushButton>(form, QStringLiteral("btnSelect"));
  btnCancel = find<QPushButton>(form, QStringLiteral("btnCancel"));
}
