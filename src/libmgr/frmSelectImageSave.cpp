// SPDX-License-Identifier: GPL-3.0-or-later
// The item editor's two modes: their start and their save.
#include "libmgr/frmSelectImage.h"

#include "compose/PictureBox.h"
#include "core/ErrorReport.h"
#include "core/Folders.h"
#include "core/Platform.h"
#include "core/ProgramTitle.h"
#include "library/ItemImages.h"
#include "library/LibraryTables.h"
#include "model/ComposeGlobals.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Starts the item editor in add or change mode and writes its result to the library. The two init
// procedures fill the fields, the message line and the save button. btnSave_Click then picks the
// save by the host's mode, and both saves pass on the snapshot that draft() takes of the controls
// and the image state. An add leaves the window open and cleared for the next item, while a change
// closes it.
void showMessage(const QString& text, const QString& caption) {
  platform().messageBox(text, caption, Platform::Buttons::Ok, Platform::Icon::None);
}

// Empty text, text that is no number and a number too large for int all raise TypeMismatch. A
// blank field is therefore never taken for item 0, which is a real item.
int itemNumber(const QLabel* field) {
  bool ok = false;
  const int number = field->text().trimmed().toInt(&ok);
  if (!ok) raiseError(err::TypeMismatch);
  return number;
}

}  // namespace

void frmSelectImage::subAddInit() {
  guard("frmSelectImage.subAddInit()", [&] {
    imageLoaded_ = false;
    // Items count from 0, so the item count is the next number: items 0 to 4 give 5. This is for
    // display; the number stored is the one addItem() returns.
    const int next = host_.itemIndex() >= 0 ? host_.itemCount() : 0;
    fldGroupName->setText(host_.groupText());
    fldItemNbr->setText(QString::number(next));
    fldMessage->setText(tr(qUtf8Printable(LoadPrompt)));
    btnSave->setEnabled(false);
  });
}

void frmSelectImage::subChangeInit() {
  guard("frmSelectImage.subChangeInit()", [&] {
    const int item = host_.itemIndex();
    const std::optional<libmgr::ItemRecord> stored = libmgr::readItem(BSXModule::groupDtl(), host_.groupIndex(), item);
    if (!stored) {
      // Tested before any field is filled, so a missing record leaves the controls as they were.
      showMessage(tr("Unable to locate selected image"), tr("Attention"));
      closeWindow();
      return;
    }
    imageLoaded_ = true;
    btnSave->setEnabled(true);
    fldImageName->setText(stored->description);
    fldItemNbr->setText(QString::number(item));
    fldGroupName->setText(host_.groupText());
    fldImageFile->setText(stored->imageName);
    // Both positions hold the stored place before picOption_Change() and subScaleImage() run.
    imagePosition_ = drawnPosition_ = QPoint(stored->x, stored->y);
    const QString folder = BSXModule::folders().images;
    const QImage image = library::loadLibraryBitmap(folder, stored->imageName);
    source_ = {library::libraryPath(folder, stored->imageName), {}};
    picOption->setPicture(image);
    picOption_Change();
    subScaleImage();
    fldMessage->setText(tr(qUtf8Printable(DragPrompt)));
  });
}

void frmSelectImage::btnSave_Click() {
  guard("frmSelectImage.btnSave_Click()", [&] {
    if (host_.editorMode() != libmgr::EditorModeAdd)
      subChangeImage();
    else
      subAddImage();
  });
}

libmgr::ItemDraft frmSelectImage::draft() const {
  return {host_.groupIndex(),
          imagePosition_,
          picOption->picture().size(),
          fldImageName->text(),
          fldImageFile->text().trimmed(),
          source_,
          picScaled->image()};
}

void frmSelectImage::subAddImage() {
  guard("frmSelectImage.subAddImage()", [&] {
    const int group = host_.groupIndex();
    // The number and the names come from the library as it is now: another
    // editor may have added to the group since this one opened.
    const libmgr::AddedItem added =
        libmgr::addItem(BSXModule::groupDtl(), BSXModule::ctlFile(), BSXModule::folders(), draft());
    showMessage(tr("%1 added to library.").arg(fldImageName->text()), kProgramTitle);
    // Only a new item 0 calls for the group's button picture; adding item 3 leaves it alone.
    if (added.item == 0) Globals::subSetButtonPic(group);
    clearForNextItem(added.item + 1);
    host_.enableItemButtons();
    // Raised last because the item is already added: the form must be cleared and the host's
    // buttons enabled even when the index failed.
    if (added.indexError) raiseError(added.indexError->first, added.indexError->second);
  });
}

void frmSelectImage::clearForNextItem(int nextItem) {
  fldImageName->clear();
  fldImageName->setEnabled(false);
  fldImageFile->clear();
  imageLoaded_ = false;
  source_ = {};
  imagePosition_ = drawnPosition_ = QPoint(0, 0);
  picOption->setPicture(QImage());
  picOption_Change();
  picScaled->setPicture(QImage());
  picScaled->cls();
  picTemplate->cls();
  picTemplate->refresh();
  fldItemNbr->setText(QString::number(nextItem));
  fldMessage->setText(tr(qUtf8Printable(LoadPrompt)));
  btnSave->setEnabled(false);
}

void frmSelectImage::subChangeImage() {
  guard("frmSelectImage.subChangeImage()", [&] {
    // Read back from the field that subChangeInit() filled, not from the host's present selection.
    const int item = itemNumber(fldItemNbr);
    if (!libmgr::changeItem(BSXModule::groupDtl(), BSXModule::ctlFile(), BSXModule::folders(), item, draft())) {
      showMessage(tr("Unable to locate image record in library. Changes were unsuccessful."), tr("Attention!"));
      closeWindow();
      return;
    }
    showMessage(tr("%1 updated in library.").arg(fldImageName->text()), kProgramTitle);
    if (item == 0) Globals::subSetButtonPic(host_.groupIndex());
    closeWindow();
  });
}
