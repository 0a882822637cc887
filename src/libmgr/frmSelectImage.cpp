// SPDX-License-Identifier: GPL-3.0-or-later
#include "libmgr/frmSelectImage.h"

#include "core/Translated.h"

#include "compose/PictureBox.h"
#include "compose/WindowLook.h"
#include "core/ErrorReport.h"
#include "core/Folders.h"
#include "core/Globals.h"
#include "core/Platform.h"
#include "libmgr/GapCheck.h"
#include "libmgr/ItemEditorSeam.h"
#include "libmgr/ItemImage.h"
#include "libmgr/ItemNames.h"
#include "library/ItemImages.h"
#include "library/LibraryTables.h"
#include "raster/AndOverlay.h"
#include "raster/ItemDrag.h"
#include "raster/ItemScaling.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <functional>

// Lets the user load a picture, drag it into place over the template and see its scaled sample.
// Loading records the source, draws the image at the template's top left corner and computes the
// sample. A drag works with two positions: imagePosition_, where the image last came to rest, and
// drawnPosition_, where it is painted now; releasing the mouse makes them equal. picOption holds
// the loaded image and picSave the template pixels beneath it, which each move needs to restore
// the template. Leaving the editor runs Form_Unload, which rebuilds the item tags.
const QString frmSelectImage::LoadPrompt =
    QStringLiteral(QT_TRANSLATE_NOOP("frmSelectImage", "Click On [LOAD] To Select An Image To Be Loaded"));
// The constants hold the source text, and the macro only marks it for translation. tr() is applied
// when a prompt is shown.
const QString frmSelectImage::DragPrompt = QStringLiteral(
    QT_TRANSLATE_NOOP("frmSelectImage", "Drag The Image To The Position Where You Want It To Be Placed"));
const QString frmSelectImage::SavePrompt =
    QStringLiteral(QT_TRANSLATE_NOOP("frmSelectImage", "Change [Image Name] Or Click [SAVE] Button To Save Image"));

// The template box reports releases with their position too.
class frmSelectImage::TemplateBox : public PictureBox {
 public:
  using PictureBox::PictureBox;
  // Called after the base class has handled the release, with the position measured from the
  // client area's corner.
  std::function<void(QPoint)> released;
  // Rings over the picture, not in it: the drag restores the picture's pixels.
  std::vector<libmgr::Gap> gaps;
  // The image's position on the template; the gaps themselves are relative to the image.
  QPoint gapsAt;

 protected:
  void paintEvent(QPaintEvent* event) override {
    PictureBox::paintEvent(event);
    if (gaps.empty()) return;
    QPainter painter(this);
    // Adding the client area's corner turns picture coordinates into widget coordinates. With a
    // border of 2 pixels, an image at (10, 5) has its rings drawn from (12, 7).
    libmgr::markGaps(painter, gaps, gapsAt + clientRect().topLeft());
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    // The reverse step: the border is taken off, so a release at (52, 32) in a box with a 2-pixel
    // border is reported as (50, 30).
    const QPoint at = event->position().toPoint() - clientRect().topLeft();
    PictureBox::mouseReleaseEvent(event);
    if (released) released(at);
  }
};

namespace {

QLabel* caption(QWidget* parent, const char* name, const QString& text, QRect place) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setGeometry(place);
  compose::setWhiteText(label);
  return label;
}

// A bordered value box in the window-background colour; text from the tables shows as it is.
QLabel* valueBox(QWidget* parent, const char* name, QRect place, Qt::Alignment alignment) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setGeometry(place);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(alignment | Qt::AlignVCenter);
  label->setFrameStyle(QFrame::Box | QFrame::Plain);
  label->setLineWidth(1);
  // Without this the label would not paint its background, and the white set in the palette below
  // would not show.
  label->setAutoFillBackground(true);
  QPalette pal = label->palette();
  pal.setColor(QPalette::Window, Qt::white);
  pal.setColor(QPalette::WindowText, Qt::black);
  label->setPalette(pal);
  return label;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, QRect place, const QCursor& pointer) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(name));
  b->setGeometry(place);
  // Enter in the name field must not press a button.
  b->setAutoDefault(false);
  b->setCursor(pointer);
  return b;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& text, QRect place, const QCursor& pointer) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(QLatin1String(name));
  box->setGeometry(place);
  box->setCursor(pointer);
  compose::setWhiteText(box);
  return box;
}

}  // namespace

// The host is kept by reference and must outlive the dialog. No table is read here; Form_Load does
// that.
frmSelectImage::frmSelectImage(libmgr::ItemEditorHost& host, QWidget* parent) : QDialog(parent), host_(host) {
  setObjectName(QStringLiteral("frmSelectImage"));
  // A fixed single border without a maximise button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setWindowTitle(tr("Library Manager - Add/Change Images"));
  setFont(compose::windowFont());
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  setPalette(pal);
  setAutoFillBackground(true);
  buildControls();
  connectEvents();
}

frmSelectImage::~frmSelectImage() = default;

void frmSelectImage::buildControls() {
  const QCursor pointer = compose::partPointer();
  auto* box = new TemplateBox(this);
  box->setObjectName(QStringLiteral("picTemplate"));
  box->setAutoSize(true);
  box->setGeometry(Layout::Template);
  box->setCursor(Qt::SizeAllCursor);
  // The release arrives through this callback; the press and move signals are connected in
  // connectEvents.
  box->released = [this](QPoint at) { picTemplate_MouseUp(at); };
  // Two pointers to one box: picTemplate for general use, templateBox_ for the gap members that
  // only the derived class has.
  picTemplate = templateBox_ = box;

  // Never shown: it keeps the loaded image, from which the overlay and the sample are drawn.
  picOption = new PictureBox(picTemplate);
  picOption->setObjectName(QStringLiteral("picOption"));
  picOption->setAutoSize(true);
  picOption->hide();
  // Also hidden: its drawing surface stores the template pixels that the image covers.
  picSave = new PictureBox(picTemplate);
  picSave->setObjectName(QStringLiteral("picSave"));
  picSave->hide();

  lblImageName = caption(this, "lblImageName", tr("Image Name"), Layout::LblImageName);
  fldImageName = new QLineEdit(this);
  fldImageName->setObjectName(QStringLiteral("fldImageName"));
  fldImageName->setGeometry(Layout::ImageName);
  compose::tieLabel(lblImageName, fldImageName);
  lblItemNbr = caption(this, "lblItemNbr", tr("Item Number"), Layout::LblItemNbr);
  fldItemNbr = valueBox(this, "fldItemNbr", Layout::ItemNbr, Qt::AlignHCenter);
  lblGroupName = caption(this, "lblGroupName", tr("Group Name"), Layout::LblGroupName);
  fldGroupName = valueBox(this, "fldGroupName", Layout::GroupName, Qt::AlignHCenter);
  lblImageFile = caption(this, "lblImageFile", tr("Image File"), Layout::LblImageFile);
  fldImageFile = valueBox(this, "fldImageFile", Layout::ImageFile, Qt::AlignLeft);
  Label1 = caption(this, "Label1", tr("Sample"), Layout::LblSample);
  Label1->setAlignment(Qt::AlignCenter);

  picScaled = new PictureBox(this);
  picScaled->setObjectName(QStringLiteral("picScaled"));
  picScaled->setBorder(PictureBox::Border::Sunken3D);
  picScaled->setGeometry(Layout::Scaled);
  picScaled->setEnabled(false);

  chkSqueeze = checkBox(this, "chkSqueeze", tr("Squeeze"), Layout::Squeeze, pointer);
  chkEnhance = checkBox(this, "chkEnhance", tr("Enhance"), Layout::Enhance, pointer);
  btnLoad = button(this, "btnLoad", tr("&Load"), Layout::Load, pointer);
  btnSave = button(this, "btnSave", tr("&Save"), Layout::Save, pointer);
  // Stays off until there is an image to save; btnLoad_Click turns it on.
  btnSave->setEnabled(false);
  btnExit = button(this, "btnExit", tr("E&xit"), Layout::Exit, pointer);
  fldMessage = valueBox(this, "fldMessage", Layout::Message, Qt::AlignHCenter);
}

void frmSelectImage::connectEvents() {
  connect(picTemplate, &PictureBox::mousePressed, this,
          [this](Qt::MouseButton, Qt::KeyboardModifiers, QPoint at) { picTemplate_MouseDown(at); });
  connect(picTemplate, &PictureBox::mouseMoved, this,
          [this](Qt::MouseButtons, Qt::KeyboardModifiers, QPoint at) { picTemplate_MouseMove(at); });
  // toggled also fires when code changes the box, so the sample follows those changes as well as
  // clicks.
  connect(chkSqueeze, &QCheckBox::toggled, this, &frmSelectImage::chkSqueeze_Click);
  connect(chkEnhance, &QCheckBox::toggled, this, &frmSelectImage::chkEnhance_Click);
  connect(btnLoad, &QPushButton::clicked, this, &frmSelectImage::btnLoad_Click);
  connect(btnSave, &QPushButton::clicked, this, &frmSelectImage::btnSave_Click);
  connect(btnExit, &QPushButton::clicked, this, &frmSelectImage::btnExit_Click);
}

void frmSelectImage::showModal(libmgr::ItemEditorHost& host, QWidget* parent) {
  // A guarded pointer, because load may return null and the window deletes itself on closing.
  QPointer<frmSelectImage> window = load(host, parent);
  if (window) window->exec();
}

QPointer<frmSelectImage> frmSelectImage::load(libmgr::ItemEditorHost& host, QWidget* parent) {
  auto* window = new frmSelectImage(host, parent);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowModality(Qt::ApplicationModal);
  window->Form_Load();
  // Loading can itself end in closeWindow(). As the window is not visible yet, that only unloads
  // it, so the object is deleted here and the caller gets null instead of running a finished
  // editor.
  if (window->unloaded_) {
    delete window;
    return nullptr;
  }
  return window;
}

// ---- load and unload -------------------------------------------------------------

void frmSelectImage::Form_Load() {
  guard("frmSelectImage.Form_Load()", [&] {
    subInitSelectImageForm();
    subSetSelectFrames();
    subLoadDesignTimeTemplate();
    dragging_ = false;
    // Limits typing to what the description field can hold. A width of 0 means the table or the
    // field is absent; passing it on would block all input, so the default limit stays.
    if (const int width = libmgr::descriptionWidth(BSXModule::groupDtl()); width > 0) fldImageName->setMaxLength(width);
    // The mode is read from the host and decides which preparation runs; with any other value the
    // editor stays as built.
    if (host_.editorMode() == libmgr::EditorModeAdd)
      subAddInit();
    else if (host_.editorMode() == libmgr::EditorModeChange)
      subChangeInit();
  });
}

void frmSelectImage::subInitSelectImageForm() {
  guard("frmSelectImage.subInitSelectImageForm()", [&] {
    // Fixed before centring, so the position is worked out for the final size.
    setFixedSize(Layout::Client);
    Globals::subCenterForm(this);
  });
}

void frmSelectImage::subSetSelectFrames() {
  guard("frmSelectImage.subSetSelectFrames()", [&] {
    const std::array<QWidget*, FrameSetCount> panels{picTemplate,  fldImageName, fldItemNbr, fldGroupName,
                                                     fldImageFile, picScaled,    fldMessage};
    // Measures each panel as it stands at this moment; the order of the array gives each set its
    // index in frameSets_.
    for (size_t i = 0; i < panels.size(); ++i)
      frameSets_[i] = FrameSet::around(panels[i]->geometry(), FrameStep, FrameBorderGrowth);
    update();
  });
}

void frmSelectImage::subLoadDesignTimeTemplate() {
  guard("frmSelectImage.subLoadDesignTimeTemplate()", [&] {
    const QString name = libmgr::designTemplateName(BSXModule::ctlFile());
    // Without a template name the box keeps what it has, and no file is looked for.
    if (name.isEmpty()) return;
    picTemplate->setPicture(library::loadLibraryBitmap(BSXModule::folders().images, name));
  });
}

void frmSelectImage::Form_Unload() {
  guard("frmSelectImage.Form_Unload()", [&] {
    // Set before the tags are rebuilt: if that fails, done() must not start the unloading again.
    unloaded_ = true;
    libmgr::reindexItems(BSXModule::groupDtl());
  });
}

void frmSelectImage::done(int result) {
  // Every way out (Exit, the close box, a change-mode save) unloads once.
  if (!unloaded_) Form_Unload();
  // Comes after the unloading because it ends the dialog, and the window is set to delete itself
  // once closed.
  QDialog::done(result);
}

// A visible window leaves through done(), which unloads and ends the modal loop. One that is still
// loading has no loop to end, so it is only unloaded, and load() deletes it.
void frmSelectImage::closeWindow() {
  if (isVisible())
    done(QDialog::Accepted);
  else if (!unloaded_)
    Form_Unload();
}

void frmSelectImage::btnExit_Click() {
  guard("frmSelectImage.btnExit_Click()", [&] { closeWindow(); });
}

void frmSelectImage::keyPressEvent(QKeyEvent* event) {
  // Escape is no way out: it would throw away a placement without a word.
  if (event->key() == Qt::Key_Escape) {
    // Accepted so that the key goes no further; QDialog's own handler would reject the dialog.
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void frmSelectImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  paintFrameSets(painter, frameSets_);
}

// ---- loading and showing the image --------------------------------------------------

void frmSelectImage::btnLoad_Click() {
  guard("frmSelectImage.btnLoad_Click()", [&] {
    Platform::FileDialog dialog;
    dialog.caption = tr("Load Bitmap File");
    dialog.directory = BSXModule::folders().images;
    dialog.filter = libmgr::dialogFilter(libmgr::loadFilter(host_.groupText()));
    dialog.mustExist = true;
    const std::optional<QString> chosen = platform().openFileName(this, dialog);
    // Cancelling the file dialog changes nothing, so an image loaded earlier stays in place.
    if (!chosen) return;
    // Read whole before anything changes: a file that is no picture leaves the editor as it was.
    const libmgr::LoadedImage loaded = libmgr::loadItemImage(*chosen);

    imageLoaded_ = true;
    btnSave->setEnabled(true);
    fldImageName->setEnabled(true);
    const QString fileName = Globals::fncGetFileName(*chosen);
    // A converted picture is stored as a bitmap, so the field shows the bitmap's name instead of
    // the chosen file's.
    fldImageFile->setText(loaded.converted ? libmgr::bitmapName(fileName) : fileName);
    fldImageName->setText(libmgr::proposedName(fileName, fldItemNbr->text()));
    // Both positions start together at the corner, so the first drag begins from where the image
    // is really drawn.
    imagePosition_ = drawnPosition_ = QPoint(0, 0);
    // The path and the converted bytes are set together, so no bytes from an earlier load can
    // remain beside a new path.
    source_ = {*chosen, loaded.bytes};
    picOption->setPicture(loaded.image);
    // Replaced on every load, before the redraw; an empty result also removes the rings of the
    // previous image.
    templateBox_->gaps = libmgr::findGaps(loaded.image);
    picOption_Change();
    // A warning about gaps takes the place of the drag prompt, which then appears when a drag
    // starts.
    fldMessage->setText(templateBox_->gaps.empty() ? tr(qUtf8Printable(DragPrompt))
                                                   : translated("libmgr", libmgr::GapText));
    subScaleImage();
  });
}

void frmSelectImage::picOption_Change() {
  guard("frmSelectImage.picOption_Change()", [&] {
    // Removes the image drawn before, so the patch below is taken from the bare template.
    picTemplate->cls();
    picScaled->cls();
    const QImage& image = picOption->picture();
    // The patch has to match the image's size, as it stores exactly the area that the image will
    // cover.
    picSave->resize(image.size());
    picSave->cls();
    // Must come before the overlay. Taken afterwards, the patch would contain the image itself,
    // and every move would leave a copy behind.
    raster::itemdrag::takePatch(picSave->image(), picTemplate->image(), drawnPosition_);
    raster::andOverlay(picTemplate->image(), image, drawnPosition_);
    templateBox_->gapsAt = drawnPosition_;
    picTemplate->refresh();
  });
}

void frmSelectImage::moveImageTo(QPoint position) {
  const QImage& image = picOption->picture();
  const auto changed =
      raster::itemdrag::dragStep(picTemplate->image(), picSave->image(), image, drawnPosition_, position);
  // Updated only after dragStep, which needs the old position to know where the saved pixels
  // belong.
  drawnPosition_ = position;
  // The rings are painted over the picture and can reach beyond the changed rectangles, so the
  // whole box is repainted when there are any.
  if (!templateBox_->gaps.empty()) {
    templateBox_->gapsAt = position;
    picTemplate->update();
  }
  const QPoint offset = picTemplate->clientRect().topLeft();
  // The rectangles are in picture coordinates and are shifted by the border before the repaint;
  // empty ones are skipped.
  for (const QRect& rect : changed)
    if (!rect.isEmpty()) picTemplate->update(rect.translated(offset));
}

void frmSelectImage::picTemplate_MouseDown(QPoint position) {
  guard("frmSelectImage.picTemplate_MouseDown()", [&] {
    if (!imageLoaded_) return;
    // A press counts only if it passes this test against the image's resting place and size, so
    // pressing elsewhere on the template does not move the image.
    if (!raster::itemdrag::pressStartsDrag(imagePosition_, picOption->picture().size(), position)) return;
    dragging_ = true;
    dragOrigin_ = position;
    fldMessage->setText(tr(qUtf8Printable(DragPrompt)));
  });
}

void frmSelectImage::picTemplate_MouseMove(QPoint position) {
  guard("frmSelectImage.picTemplate_MouseMove()", [&] {
    if (!dragging_) return;
    // Worked out from the resting place and the press point, which both stay fixed during the
    // drag. Lost or merged mouse moves therefore add no error.
    moveImageTo(raster::itemdrag::dragPosition(imagePosition_, dragOrigin_, position));
  });
}

void frmSelectImage::picTemplate_MouseUp(QPoint position) {
  guard("frmSelectImage.picTemplate_MouseUp()", [&] {
    // Releases also arrive after presses that started no drag; those must not move the image or
    // change the message.
    if (!dragging_) return;
    dragging_ = false;
    // The release position is applied too, since the last move event may have come from a
    // different point.
    moveImageTo(raster::itemdrag::dragPosition(imagePosition_, dragOrigin_, position));
    // Takes the position as drawn for the new resting place, from which the next drag is measured.
    imagePosition_ = drawnPosition_;
    fldMessage->setText(tr(qUtf8Printable(SavePrompt)));
  });
}

// ---- the sample ---------------------------------------------------------------------------

void frmSelectImage::subScaleImage() {
  guard("frmSelectImage.subScaleImage()", [&] {
    // The old sample is blanked first, so a failure in scaling does not leave a sample that
    // belongs to another image or setting.
    picScaled->setPicture(QImage());
    picScaled->cls();
    picScaled->refresh();
    // Starts from the full loaded image each time, so switching the boxes back and forth does not
    // degrade the sample.
    const raster::scaling::ScaledItem scaled =
        raster::scaling::scaleItem(picOption->picture(), chkSqueeze->isChecked(), chkEnhance->isChecked());
    // Writes straight to the drawing surface instead of setting a picture, so the refresh after it
    // is needed to show the result.
    picScaled->image() = scaled.sample;
    picScaled->refresh();
  });
}

void frmSelectImage::chkSqueeze_Click() {
  guard("frmSelectImage.chkSqueeze_Click()", [&] {
    // Before the first load there is nothing to scale; the box keeps its state, and loading reads
    // it then.
    if (imageLoaded_) subScaleImage();
  });
}

void frmSelectImage::chkEnhance_Click() {
  guard("frmSelectImage.chkEnhance_Click()", [&] {
    // The same condition as for the other box: each change recomputes the sample with both
    // settings, once an image is loaded.
    if (imageLoaded_) subScaleImage();
  });
}
