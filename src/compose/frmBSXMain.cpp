// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/frmBSXMain.h"

#include "core/Translated.h"

#include "compose/BuiltInArt.h"
#include "compose/MainWindowHooks.h"
#include "compose/PictureBox.h"
#include "compose/WindowLook.h"
#include "core/ErrorReport.h"
#include "core/Folders.h"
#include "core/Globals.h"
#include "core/ProgramTitle.h"
#include "library/EngineCheck.h"
#include "library/ItemImages.h"
#include "library/LibraryTables.h"
#include "model/ComposeGlobals.h"
#include "model/CompositionState.h"
#include "paint/PaintState.h"
#include "paint/Repaint.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>

namespace {
// The first window constructed, until it is destroyed. It is not owned here: the destructor clears
// it.
frmBSXMain* g_instance = nullptr;

// Qt reads "[*]" in a title as the modified marker; doubled it shows as itself.
QString caption(const QString& pictureName) {
  // Works on a copy, so the name the caller keeps stays without the doubled markers.
  QString name = pictureName;
  name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  return QStringLiteral("%1 (%2)").arg(kProgramTitle, name);
}
}  // namespace

// The black client area. Frames are painted on it, under the controls.
class frmBSXMain::Surface : public QWidget {
 public:
  // The form is both parent and owner, so form_ stays a plain pointer back to it.
  explicit Surface(frmBSXMain* form) : QWidget(form), form_(form) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    // Without tracking, Qt sends move events only while a button is held, and Form_MouseMove would
    // miss plain hovering.
    setMouseTracking(true);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // The first set's border is black; the others take the system's window-text
    // colour (black in the standard scheme), as the window was designed.
    const auto& sets = form_->frameSets();
    // frameSets_[0] surrounds the first group button. This widget paints before its children, so
    // the controls cover any part of a frame that lies beneath them.
    sets[0].paint(painter, Qt::black);
    paintFrameSets(painter, std::span(sets).subspan(1), palette().color(QPalette::WindowText));
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    form_->Form_MouseMove();
    QWidget::mouseMoveEvent(event);
  }

 private:
  frmBSXMain* form_;
};

namespace {
// The status line's single black border, drawn as filled one-pixel strips: a
// frame line is thinner than a pixel and off by half a pixel at other screen
// scales.
class MsgLine : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  // The label paints its background and text first; the border goes on top and would otherwise be
  // covered by the background.
  void paintEvent(QPaintEvent* event) override {
    QLabel::paintEvent(event);
    QPainter painter(this);
    const QColor line = palette().color(QPalette::WindowText);
    const int w = width(), h = height();
    painter.fillRect(QRect(0, 0, w, 1), line);
    painter.fillRect(QRect(0, h - 1, w, 1), line);
    // The side strips leave out the first and last rows, which the horizontal strips already
    // cover.
    painter.fillRect(QRect(0, 1, 1, h - 2), line);
    painter.fillRect(QRect(w - 1, 1, 1, h - 2), line);
  }
};
}  // namespace

// Only the first window registers itself as the instance and the current view; a later one leaves
// both alone. The controls must exist before loadArtwork puts pictures into them. The tables and
// the template are not touched here: Form_Load does that, and loadMainWindow calls it once
// construction is complete.
frmBSXMain::frmBSXMain(QWidget* parent) : QMainWindow(parent) {
  if (!g_instance) {
    g_instance = this;
    model::setCurrentView(this);
  }
  setObjectName(QStringLiteral("frmBSXMain"));
  // A fixed single border: no maximise button, no resizing.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFont(compose::windowFont());
  setWindowTitle(kProgramTitle);
  buildControls();
  buildMenus();
  loadArtwork();
  connectEvents();
}

frmBSXMain::~frmBSXMain() {
  // A second window must not unregister the first one when it goes away.
  if (g_instance == this) {
    g_instance = nullptr;
    model::setCurrentView(nullptr);
  }
}

frmBSXMain* frmBSXMain::instance() { return g_instance; }

frmBSXMain& frmBSXMain::requireInstance() {
  // The dereference below relies on raiseError not returning.
  if (!g_instance) raiseError(err::ObjectNotSet);
  return *g_instance;
}

frmBSXMain* frmBSXMain::loadMainWindow() {
  auto* form = new frmBSXMain;
  // The window deletes itself once a close is accepted, so callers must not delete it or keep the
  // pointer beyond that. The destructor then clears the instance, and the next showMainWindow
  // builds a new window.
  form->setAttribute(Qt::WA_DeleteOnClose);
  form->Form_Load();
  return form;
}

frmBSXMain* frmBSXMain::showMainWindow() {
  // A window that is already open is only brought to the front; Form_Load does not run again, so
  // its picture and items are kept.
  frmBSXMain* form = instance() ? instance() : loadMainWindow();
  form->show();
  form->raise();
  form->activateWindow();
  return form;
}

// Hands out the live image, not a copy: whoever draws into it calls refreshPicture() afterwards to
// make the change visible.
QImage& frmBSXMain::pictureImage() { return picImageWindow->image(); }

// Goes back to the picture set by subLoadRunTimeTemplate, or to the background colour when there
// is none.
void frmBSXMain::clearPicture() { picImageWindow->cls(); }

void frmBSXMain::refreshPicture() { picImageWindow->refresh(); }

QImage frmBSXMain::templatePicture() const { return picImageWindow->picture(); }

// group runs from 0 to GroupCount - 1; it is used as an index here without a range check.
QImage frmBSXMain::itemImage(int group) const { return picCurrPics[static_cast<size_t>(group)]->picture(); }

// The holder sizes itself to the image. This changes neither the group's button nor the composed
// picture; setButtonPicture and a redraw do that.
void frmBSXMain::setItemImage(int group, const QImage& image) {
  picCurrPics[static_cast<size_t>(group)]->setPicture(image);
}

void frmBSXMain::setButtonPicture(int group, const QImage& picture) {
  picOptionButton[static_cast<size_t>(group)]->setPicture(picture);
}

QImage frmBSXMain::logoPicture() const { return picLogo->picture(); }

void frmBSXMain::setCaption(const QString& pictureName) { subSetPictureName(pictureName); }

void frmBSXMain::setStatusLine(const QString& text) { fldMsgLine->setText(text); }

QString frmBSXMain::statusLine() const { return fldMsgLine->text(); }

QWidget* frmBSXMain::dialogParent() { return this; }

void frmBSXMain::showWindow() { show(); }

void frmBSXMain::redrawPicture() { Globals::subRedraw(); }

void frmBSXMain::repaintPicture() { Globals::subRepaint(); }

// Repeats the steps of Form_Load that belong to a picture rather than to the window. Setting the
// template also wipes the persistent image back to it. When the control table names no template,
// the present background stays.
void frmBSXMain::newPicture() {
  InitCurrItems();
  subInitColorVars();
  subLoadRunTimeTemplate();
  subInitButtonPics();
}

// Unlike newPicture, does not load the template again, so the background picture stays as it is.
void frmBSXMain::resetPicture() {
  subInitButtonPics();
  InitCurrItems();
  subInitColorVars();
}

void frmBSXMain::recountItems() {
  // The counts are renewed before the hook runs, so a listener that asks for itemCount() gets the
  // new numbers.
  groupTables_.InitItemCount();
  if (mainWindowHooks().libraryChanged) mainWindowHooks().libraryChanged(*this);
}

short frmBSXMain::itemCount(int group) const { return groupTables_.fncGetItemCount(group); }

void frmBSXMain::startDemoTimer(int intervalMs) {
  tmrDemoTimer->setInterval(intervalMs);
  tmrDemoTimer->start();
}

void frmBSXMain::stopDemoTimer() { tmrDemoTimer->stop(); }

// Every control is a child of surface_ or of the window, so Qt deletes them and the members are
// plain pointers. The group controls are stored by group number, which ties a button to its holder
// and to its frame.
void frmBSXMain::buildControls() {
  surface_ = new Surface(this);
  surface_->setObjectName(QStringLiteral("frmBSXMainSurface"));
  surface_->setFixedSize(Layout::Client);
  setCentralWidget(surface_);

  picImageWindow = new PictureBox(surface_);
  picImageWindow->setObjectName(QStringLiteral("picImageWindow"));
  picImageWindow->setAutoSize(true);
  picImageWindow->setGeometry(Layout::ImageWindow);

  for (int i = 0; i < GroupCount; ++i) {
    auto* button = new PictureBox(surface_);
    // Its picture changes with every pick: shared with the cache, and spread
    // into the button's image only when it is shown.
    button->setKeepsTwoColour(true);
    button->setObjectName(QStringLiteral("picOptionButton%1").arg(i));
    button->setBorder(PictureBox::Border::Sunken3D);
    button->setGeometry(QRect(Layout::OptionButtons[static_cast<size_t>(i)], Layout::ButtonSize));
    picOptionButton[static_cast<size_t>(i)] = button;

    auto* holder = new PictureBox(surface_);
    holder->setObjectName(QStringLiteral("picCurrPics%1").arg(i));
    holder->setAutoSize(true);
    holder->setKeepsTwoColour(true);
    // The holder serves as storage for the item image, not as something to look at, so it stays
    // hidden.
    holder->hide();
    picCurrPics[static_cast<size_t>(i)] = holder;
  }

  picPaintButton = new PictureBox(surface_);
  picPaintButton->setObjectName(QStringLiteral("picPaintButton"));
  picPaintButton->setBorder(PictureBox::Border::Sunken3D);
  picPaintButton->setGeometry(QRect(Layout::PaintButton, Layout::ButtonSize));

  picLogo = new PictureBox(surface_);
  picLogo->setObjectName(QStringLiteral("picLogo"));
  picLogo->setAutoSize(true);
  picLogo->hide();

  fldMsgLine = new MsgLine(surface_);
  fldMsgLine->setObjectName(QStringLiteral("fldMsgLine"));
  fldMsgLine->setGeometry(Layout::MsgLine);
  fldMsgLine->setAlignment(Qt::AlignCenter);
  fldMsgLine->setContentsMargins(1, 1, 1, 1);  // inside the border
  fldMsgLine->setAutoFillBackground(true);
  // Keeps move events coming over the status line without a button held, as on the surface around
  // it.
  fldMsgLine->setMouseTracking(true);
  QPalette pal = fldMsgLine->palette();
  pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  pal.setColor(QPalette::WindowText, Qt::black);
  fldMsgLine->setPalette(pal);

  tmrDemoTimer = new QTimer(this);
  tmrDemoTimer->setObjectName(QStringLiteral("tmrDemoTimer"));
  // A starting value only; startDemoTimer sets its own interval before each start.
  tmrDemoTimer->setInterval(10);
}

void frmBSXMain::loadArtwork() {
  // The window's own artwork from the data folder; built-in stand-ins when a
  // file is missing, so the window works before the data folder is laid out.
  auto load = [](const char* name) { return compose::dataFolderImage(QString::fromLatin1(name)); };

  // A null image stands for a missing data folder as well as for a missing file, so both lead to
  // the built-in logo.
  QImage logo = load("LOGO.BMP");
  picLogo->setPicture(logo.isNull() ? compose::builtinart::logo() : logo);
  QImage paint = load("PAINT.BMP");
  picPaintButton->setPicture(paint.isNull() ? compose::builtinart::paintButton() : paint);

  // Loaded once and shared by the eight buttons, rather than read from the file for each.
  const QCursor pointer = compose::partPointer();
  for (PictureBox* button : picOptionButton) button->setCursor(pointer);
  picPaintButton->setCursor(pointer);

  const QImage icon = load("BSX.PNG");
  setWindowIcon(QIcon(QPixmap::fromImage(icon.isNull() ? compose::builtinart::windowIcon() : icon)));
}

// ---- load -----------------------------------------------------------------

void frmBSXMain::Form_Load() {
  // The order matters: the frames are taken from the geometry set in buildControls, before the
  // template can resize the picture box. The current items and colours are reset before the button
  // pictures are set, and the caption comes last with the name of an untitled picture.
  guard("frmBSXMain.Form_Load()", [&] {
    subInitBSXMainForm();
    subSetMainFrames();
    subLoadRunTimeTemplate();
    InitCurrItems();
    groupTables_.InitItemCount();
    subInitColorVars();
    subInitButtonPics();
    groupTables_.subSetGroupNames();
    subSetPartsMenu();
    subSetAccessibleNames();
    subSetPictureName(UntitledName);
  });
}

void frmBSXMain::subInitBSXMainForm() {
  guard("frmBSXMain.subInitBSXMainForm()", [&] {
    // The client area is fixed; the menu bar sits above it.
    const int menuHeight = menuBar()->sizeHint().height();
    // The menu's height is added so that the surface keeps its full size below it. buildMenus has
    // already run in the constructor, so the size hint covers the finished menu.
    setFixedSize(Layout::Client.width(), Layout::Client.height() + menuHeight);
    // Centring needs the final size, so it follows setFixedSize.
    Globals::subCenterForm(this);
  });
}

void frmBSXMain::subSetMainFrames() {
  guard("frmBSXMain.subSetMainFrames()", [&] {
    // Index order: the seven group buttons, the paint button, the picture window.
    for (int i = 0; i < GroupCount; ++i)
      frameSets_[static_cast<size_t>(i)] =
          FrameSet::around(picOptionButton[static_cast<size_t>(i)]->geometry(), FrameStep, FrameBorderGrowth);
    // Indexes 7 and 8 come straight after the group buttons, which relies on GroupCount being 7.
    // The frames are computed once from the present geometry; a control that is moved or resized
    // later needs this method again.
    frameSets_[7] = FrameSet::around(picPaintButton->geometry(), FrameStep, FrameBorderGrowth);
    frameSets_[8] = FrameSet::around(picImageWindow->geometry(), FrameStep, FrameBorderGrowth);
    surface_->update();
  });
}

void frmBSXMain::subLoadRunTimeTemplate() {
  guard("frmBSXMain.subLoadRunTimeTemplate()", [&] {
    xb::Table* table = library::requireTable(BSXModule::ctlFile());
    // Without a record there is no template to name, and the box keeps the picture it has.
    if (xb::d4recCount(table) < 1) return;
    // Moves to the first record, the one the template's name is read from.
    library::check(table, xb::d4top(table));
    const QString name = library::trimmedStr(library::field(table, "RT_IMAGE"));
    if (name.isEmpty()) return;
    const QImage image = library::loadLibraryBitmap(BSXModule::folders().images, name);
    // The box takes the size of the template, and anything drawn in the persistent image is
    // dropped. A null image would remove the background.
    picImageWindow->setPicture(image);
  });
}

void frmBSXMain::InitCurrItems() {
  // The current items live in the shared composition, not in this window, so other code that uses
  // composition() sees the reset too.
  guard("frmBSXMain.InitCurrItems()", [] { composition().resetCurrentItems(); });
}

void frmBSXMain::subInitColorVars() {
  // The paint colours are shared state in the same way.
  guard("frmBSXMain.subInitColorVars()", [] { paintState().reset(); });
}

void frmBSXMain::subInitButtonPics() {
  guard("frmBSXMain.subInitButtonPics()", [] {
    // Goes through all groups, since a reset of the current items concerns each button.
    for (int group = 0; group < GroupCount; ++group) Globals::subSetButtonPic(group);
  });
}

void frmBSXMain::subSetPictureName(const QString& name) {
  guard("frmBSXMain.subSetPictureName()", [&] {
    setWindowTitle(caption(name));
    // Keeps the name as given; only the title carries the doubled markers.
    pictureName_ = name;
  });
}

// ---- unload -----------------------------------------------------------------

void frmBSXMain::Form_Unload() {
  // A window can be closed more than once, and the database must be closed only the first time.
  // The flag is set before the work, so a call arriving in the middle returns as well.
  if (unloaded_) return;
  unloaded_ = true;
  // The timer stops before the database closes, so that no later demo tick finds the tables gone.
  tmrDemoTimer->stop();
  BSXModule::subCloseDBMS();
}

void frmBSXMain::closeEvent(QCloseEvent* event) {
  // Exit, F3, the close box and the window manager's close all come here.
  if (childLock_ && childLock_->locked()) {
    event->ignore();
    setStatusLine(translated("compose", compose::LockedText));
    return;
  }
  Form_Unload();
  // For a window made by loadMainWindow, accepting the close also leads to its deletion.
  event->accept();
}
