// The item editor's two modes: their start and their save.
#include "libmgr/frmSelectImage.h"

#include "compose/PictureBox.h"
#include "core/ErrorReport.h"
#include "core/Folders.h"
#include "core/Platform.h"
#include "core/ProgramTitle.h"
#include "library/EngineCheck.h"
#include "library/ItemImages.h"
#include "library/LibraryTables.h"
#include "model/ComposeGlobals.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

void showMessage(const QString& text, const QString& caption) {
  platform().messageBox(text, caption, Platform::Buttons::Ok, Platform::Icon::None);
}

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
    const int next = host_.itemIndex() >= 0 ? host_.itemCount() : 0;
    fldGroupName->setText(host_.groupText());
    fldItemNbr->setText(QString::number(next));
    fldMessage->setText(LoadPrompt);
    btnSave->setEnabled(false);
  });
}

void frmSelectImage::subChangeInit() {
  guard("frmSelectImage.subChangeInit()", [&] {
    const int group = host_.groupIndex();
    const int item = host_.itemIndex();
    xb::Table* table = library::requireTable(BSXModule::groupDtl());
    if (!itemstore::seekItem(table, group, item)) {
      showMessage(QStringLiteral("Unable to locate selected image"), QStringLiteral("Attention"));
      closeWindow();
      return;
    }
    imageLoaded_ = true;
    btnSave->setEnabled(true);
    fldImageName->setText(library::trimmedStr(library::field(table, "IMAGE_DESC")));
    fldItemNbr->setText(QString::number(item));
    fldGroupName->setText(host_.groupText());
    const QString imageName = library::trimmedStr(library::field(table, "IMAGE_NAME"));
    fldImageFile->setText(imageName);
    imagePosition_ = drawnPosition_ =
        QPoint(xb::f4int(library::field(table, "X")), xb::f4int(library::field(table, "Y")));
    const QString folder = BSXModule::folders().images;
    const QImage image = compose::loadLibraryBitmap(folder, imageName);
    source_ = {compose::libraryPath(folder, imageName), {}};
    picOption->setPicture(image);
    picOption_Change();
    subScaleImage();
    fldMessage->setText(DragPrompt);
  });
}

void frmSelectImage::btnSave_Click() {
  guard("frmSelectImage.btnSave_Click()", [&] {
    if (host_.editorMode() != ItemEditorHost::Add)
      subChangeImage();
    else
      subAddImage();
  });
}

itemstore::ItemRecord frmSelectImage::record(int group, int item, const itemnames::ItemNames& names) const {
  const QSize size = picOption->picture().size();
  return {group,         item,        imagePosition_.x(), imagePosition_.y(),  size.width(),
          size.height(), names.image, names.pic,          fldImageName->text()};
}

void frmSelectImage::subAddImage() {
  guard("frmSelectImage.subAddImage()", [&] {
    const int group = host_.groupIndex();
    const int item = itemNumber(fldItemNbr);
    const BSXModule::Folders& folders = BSXModule::folders();
    xb::Table* table = library::requireTable(BSXModule::groupDtl());
    const itemnames::ItemNames names = itemstore::namesFor(source_, fldImageFile->text().trimmed(), table,
                                                           BSXModule::ctlFile(), folders.images, folders.pics, {});
    // Files first, the record last: a failure leaves no record without its files.
    itemstore::writeItemFiles(picScaled->image(), source_, names, folders.images, folders.pics);
    itemstore::appendItem(table, record(group, item, names));
    showMessage(fldImageName->text() + QStringLiteral(" added to library."), kProgramTitle);
    if (item == 0) Globals::subSetButtonPic(group);
    clearForNextItem(item + 1);
    host_.enableItemButtons();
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
  fldMessage->setText(LoadPrompt);
  btnSave->setEnabled(false);
}

void frmSelectImage::subChangeImage() {
  guard("frmSelectImage.subChangeImage()", [&] {
    const int group = host_.groupIndex();
    const int item = itemNumber(fldItemNbr);
    const BSXModule::Folders& folders = BSXModule::folders();
    xb::Table* table = library::requireTable(BSXModule::groupDtl());
    // The names first: finding them walks the table, and the record must stay current after its seek.
    const itemnames::ItemNames names =
        itemstore::namesFor(source_, fldImageFile->text().trimmed(), table, BSXModule::ctlFile(), folders.images,
                            folders.pics, std::pair(group, item));
    if (!itemstore::seekItem(table, group, item)) {
      showMessage(QStringLiteral("Unable to locate image record in library. Changes were unsuccessful."),
                  QStringLiteral("Attention!"));
      closeWindow();
      return;
    }
    itemstore::writeItemFiles(picScaled->image(), source_, names, folders.images, folders.pics);
    itemstore::changeCurrentItem(table, record(group, item, names));
    showMessage(fldImageName->text() + QStringLiteral(" updated in library."), kProgramTitle);
    if (item == 0) Globals::subSetButtonPic(group);
    closeWindow();
  });
}
