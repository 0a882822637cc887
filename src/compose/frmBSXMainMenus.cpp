// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's menus: captions, access keys, shortcuts and their states.
#include "compose/frmBSXMain.h"

#include "compose/LockButtons.h"
#include "compose/MainWindowHooks.h"
#include "core/ErrorReport.h"
#include "demo/SurpriseFace.h"
#include "model/CompositionState.h"
#include "raster/PartsMenu.h"

#include <QApplication>
#include <QMenuBar>

namespace {
// The object name is separate from the caption and never translated, so code can find an entry by
// it in any language. An empty key sequence leaves the entry without a shortcut; the menu owns the
// action.
QAction* addCommand(QMenu* menu, const char* objectName, const QString& text, const QKeySequence& shortcut = {}) {
  QAction* action = menu->addAction(text);
  action->setObjectName(QString::fromLatin1(objectName));
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  return action;
}

// One source for the menu entry, the lock button and subSetPartsMenu. It carries no access key,
// because that is picked only once the group names have taken theirs.
QString surpriseCaption() { return frmBSXMain::tr("Surprise Me"); }

QAction* addSeparator(QMenu* menu, const char* objectName) {
  QAction* action = menu->addSeparator();
  action->setObjectName(QString::fromLatin1(objectName));
  return action;
}
}  // namespace

void frmBSXMain::buildMenus() {
  QMenuBar* bar = menuBar();
  // The menu bar belongs to the window on every desktop, so the client area
  // below it keeps its fixed size.
  bar->setNativeMenuBar(false);

  // The window's bold font is for its controls; the menus keep the desktop's.
  QFont menuFont = QApplication::font(bar);
  // A widget inherits from its parent those font properties not marked as set. Marking them all as
  // set keeps the window's bold out of the menu bar.
  menuFont.setResolveMask(QFont::AllPropertiesResolved);
  bar->setFont(menuFont);

  FILEMENU = bar->addMenu(tr("&File"));
  FILEMENU->setObjectName(QStringLiteral("FILEMENU"));
  // Ctrl+W starts a new picture here; it does not close the window as in many programs.
  FILENEW = addCommand(FILEMENU, "FILENEW", tr("&New"), QKeySequence(Qt::CTRL | Qt::Key_W));
  FILEOPEN = addCommand(FILEMENU, "FILEOPEN", tr("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O));
  FILESAVE = addCommand(FILEMENU, "FILESAVE", tr("&Save..."), QKeySequence(Qt::CTRL | Qt::Key_S));
  FILESEP1 = addSeparator(FILEMENU, "FILESEP1");
  FILEPRINT = addCommand(FILEMENU, "FILEPRINT", tr("&Print"), QKeySequence(Qt::CTRL | Qt::Key_P));
  FILEPRINTSETUP = addCommand(FILEMENU, "FILEPRINTSETUP", tr("P&rint Setup..."));
  FILESEP2 = addSeparator(FILEMENU, "FILESEP2");
  FILEEXIT = addCommand(FILEMENU, "FILEEXIT", tr("E&xit"), QKeySequence(Qt::Key_F3));

  EDITMENU = bar->addMenu(tr("&Edit"));
  EDITMENU->setObjectName(QStringLiteral("EDITMENU"));
  EDITCOPY = addCommand(EDITMENU, "EDITCOPY", tr("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_Insert));

  PARTSMENU = bar->addMenu(tr("&Parts"));
  PARTSMENU->setObjectName(QStringLiteral("PARTSMENU"));
  for (int i = 0; i < GroupCount; ++i) {
    // Captions "Parts1" to "Parts7" are placeholders until subSetPartsMenu puts in the group
    // names. Object names count from 0, so "Parts1" is PartsOption0.
    QAction* entry = PARTSMENU->addAction(QStringLiteral("Parts%1").arg(i + 1));
    entry->setObjectName(QStringLiteral("PartsOption%1").arg(i));
    // Relies on Qt's function key codes being consecutive: group 0 gets Shift+F1 and group 6 gets
    // Shift+F7.
    entry->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key(Qt::Key_F1 + i)));
    PartsOption[static_cast<size_t>(i)] = entry;
  }

  OPTIONS = bar->addMenu(tr("&Options"));
  OPTIONS->setObjectName(QStringLiteral("OPTIONS"));
  OPTIONSLIBRARYMANAGER =
      addCommand(OPTIONS, "OPTIONSLIBRARYMANAGER", tr("&Library Manager"), QKeySequence(Qt::CTRL | Qt::Key_L));
  OPTIONSDEMOMODE = addCommand(OPTIONS, "OPTIONSDEMOMODE", tr("&Demo Mode"), QKeySequence(Qt::CTRL | Qt::Key_D));
  OPTIONSDEMOMODE->setCheckable(true);

  HELP = bar->addMenu(tr("&Help"));
  HELP->setObjectName(QStringLiteral("HELP"));
  HELPABOUT = addCommand(HELP, "HELPABOUT", tr("&About Bumblesnoot..."), QKeySequence(Qt::CTRL | Qt::Key_A));

  // Checking happens in the demo procedures, not by the click itself.
  connect(OPTIONSDEMOMODE, &QAction::triggered, this, [this] {
    // Qt flips a checkable action before it emits triggered. With no demo running, a click has
    // already checked the entry; this puts it back to unchecked, and the mark then changes only
    // through subSetMenuState. setChecked does not emit triggered, so the handler does not call
    // itself.
    OPTIONSDEMOMODE->setChecked(composition().isDemoRunning());
    OPTIONSDEMOMODE_Click();
  });
  connect(FILENEW, &QAction::triggered, this, &frmBSXMain::FILENEW_Click);
  connect(FILEOPEN, &QAction::triggered, this, &frmBSXMain::FILEOPEN_Click);
  connect(FILESAVE, &QAction::triggered, this, &frmBSXMain::FILESAVE_Click);
  connect(FILEPRINT, &QAction::triggered, this, &frmBSXMain::FILEPRINT_Click);
  connect(FILEPRINTSETUP, &QAction::triggered, this, &frmBSXMain::FILEPRINTSETUP_Click);
  connect(FILEEXIT, &QAction::triggered, this, &frmBSXMain::FILEEXIT_Click);
  connect(EDITCOPY, &QAction::triggered, this, &frmBSXMain::EDITCOPY_Click);
  connect(OPTIONSLIBRARYMANAGER, &QAction::triggered, this, &frmBSXMain::OPTIONSLIBRARYMANAGER_Click);
  connect(HELPABOUT, &QAction::triggered, this, &frmBSXMain::HELPABOUT_Click);
  for (int i = 0; i < GroupCount; ++i)
    connect(PartsOption[static_cast<size_t>(i)], &QAction::triggered, this, [this, i] { PartsOption_Click(i); });
  // Has to come after the connections above, because it ends by connecting afterCommand, and Qt
  // calls slots in the order they were connected.
  buildExtraMenus();
}

void frmBSXMain::buildExtraMenus() {
  FILEMENU->addSeparator();
  FILEPRINTCOLOURINGPAGE = addCommand(FILEMENU, "FILEPRINTCOLOURINGPAGE", tr("Print &Colouring Page"));
  EDITMENU->addSeparator();
  EDITUNDO = addCommand(EDITMENU, "EDITUNDO", tr("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z));
  EDITREDO = addCommand(EDITMENU, "EDITREDO", tr("&Redo"), QKeySequence(Qt::CTRL | Qt::Key_Y));
  OPTIONS->addSeparator();
  OPTIONSCHILDLOCK = addCommand(OPTIONS, "OPTIONSCHILDLOCK", tr("&Child Lock"));
  OPTIONSCHILDLOCK->setCheckable(true);
  HELPCHILDLOCK = addCommand(HELP, "HELPCHILDLOCK", tr("&Child Lock..."));
  // These three add their entries before the closing loop reads each menu's actions; an entry
  // added after that loop would run without afterCommand.
  buildMusicEntry();
  buildFamilyEntries();
  buildChildEntries();

  // Created only here, so childLock() and the commands that ask for the lock need the menus to be
  // built first.
  childLock_ = std::make_unique<compose::WindowLock>(this);
  // The check mark follows the lock's own signal, so it is also right when the lock changes by
  // some way other than this entry.
  connect(childLock_.get(), &compose::WindowLock::changed, OPTIONSCHILDLOCK, &QAction::setChecked);
  // Hands over a function that makes the column, not a finished widget. The entries its buttons
  // stand for already exist at this point.
  childLock_->setSideColumn([this] { return makeLockButtons(); });
  connect(FILEPRINTCOLOURINGPAGE, &QAction::triggered, this, &frmBSXMain::FILEPRINTCOLOURINGPAGE_Click);
  connect(EDITUNDO, &QAction::triggered, this, &frmBSXMain::EDITUNDO_Click);
  connect(EDITREDO, &QAction::triggered, this, &frmBSXMain::EDITREDO_Click);
  connect(OPTIONSCHILDLOCK, &QAction::triggered, this, [this] {
    // Undoes Qt's own flip, as for Demo Mode: choosing the entry while locked would otherwise
    // clear the mark although the lock stays on.
    OPTIONSCHILDLOCK->setChecked(childLock_->locked());
    OPTIONSCHILDLOCK_Click();
  });
  connect(HELPCHILDLOCK, &QAction::triggered, this, &frmBSXMain::HELPCHILDLOCK_Click);
  // Connected last, so it runs after the command of every entry.
  for (QMenu* menu : {FILEMENU, EDITMENU, PARTSMENU, OPTIONS, HELP})
    for (QAction* action : menu->actions()) connect(action, &QAction::triggered, this, &frmBSXMain::afterCommand);
}

// After the child lock, Music then Sounds: M and S are the access keys of no
// other Options entry, and neither has a shortcut a child could hit by chance.
void frmBSXMain::buildMusicEntry() {
  OPTIONSMUSIC = addCommand(OPTIONS, "OPTIONSMUSIC", tr("&Music"));
  OPTIONSMUSIC->setCheckable(true);
  const auto& musicOn = mainWindowHooks().musicOn;
  // Without a hook to ask, music counts as on. The state is set before the connection is made, and
  // setChecked does not emit triggered, so building the menu does not write the setting back.
  OPTIONSMUSIC->setChecked(!musicOn || musicOn());
  connect(OPTIONSMUSIC, &QAction::triggered, this, &frmBSXMain::OPTIONSMUSIC_Click);
  OPTIONSSOUNDS = addCommand(OPTIONS, "OPTIONSSOUNDS", tr("&Sounds"));
  OPTIONSSOUNDS->setCheckable(true);
  const auto& soundsOn = mainWindowHooks().soundsOn;
  // Same default as for music: on when no hook answers.
  OPTIONSSOUNDS->setChecked(!soundsOn || soundsOn());
  connect(OPTIONSSOUNDS, &QAction::triggered, this, &frmBSXMain::OPTIONSSOUNDS_Click);
}

// By the time triggered arrives Qt has already flipped the mark, so isChecked() is the state the
// user now wants and can be passed on as it is.
void frmBSXMain::OPTIONSMUSIC_Click() {
  guard("frmBSXMain.OPTIONSMUSIC_Click()", [&] {
    if (const auto& setMusicOn = mainWindowHooks().setMusicOn) setMusicOn(OPTIONSMUSIC->isChecked());
  });
}

// The gallery and the replay, after the original entries of their menus.
void frmBSXMain::buildFamilyEntries() {
  FILEGALLERY = addCommand(FILEMENU, "FILEGALLERY", tr("&Gallery..."), QKeySequence(Qt::CTRL | Qt::Key_G));
  connect(FILEGALLERY, &QAction::triggered, this, &frmBSXMain::FILEGALLERY_Click);
  EDITSHOWHOW = addCommand(EDITMENU, "EDITSHOWHOW", tr("Show &How I Made It"), QKeySequence(Qt::CTRL | Qt::Key_H));
  connect(EDITSHOWHOW, &QAction::triggered, this, &frmBSXMain::EDITSHOWHOW_Click);
  // Whether a replay is possible can change between commands, so it is asked again each time the
  // menu opens. The shortcut does not open the menu, which is why afterCommand refreshes the state
  // too.
  connect(EDITMENU, &QMenu::aboutToShow, this, &frmBSXMain::updateShowHowState);
  // Gives the entry its first state; with no canShowHowIMadeIt hook installed it starts disabled.
  updateShowHowState();
}

// For a child alone, each after the entries of its menu, on keys no other
// entry uses: the quick save, the surprise face, the crayon box.
void frmBSXMain::buildChildEntries() {
  // Ctrl+Shift+S stands beside the Ctrl+S of the ordinary save.
  FILESAVEFORME =
      addCommand(FILEMENU, "FILESAVEFORME", tr("Save &For Me"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  connect(FILESAVEFORME, &QAction::triggered, this, &frmBSXMain::FILESAVEFORME_Click);
  PARTSMENU->addSeparator();
  // Shows the plain caption until subSetPartsMenu gives it an access key.
  PARTSSURPRISE = addCommand(PARTSMENU, "PARTSSURPRISE", surpriseCaption(), QKeySequence(Qt::CTRL | Qt::Key_R));
  connect(PARTSSURPRISE, &QAction::triggered, this, &frmBSXMain::PARTSSURPRISE_Click);
  OPTIONSCRAYONBOX = addCommand(OPTIONS, "OPTIONSCRAYONBOX", tr("C&rayon Box"));
  OPTIONSCRAYONBOX->setCheckable(true);
  const auto& crayonBoxOn = mainWindowHooks().crayonBoxOn;
  // The opposite default to music and sounds: without a hook the crayon box is off.
  OPTIONSCRAYONBOX->setChecked(crayonBoxOn && crayonBoxOn());
  connect(OPTIONSCRAYONBOX, &QAction::triggered, this, &frmBSXMain::OPTIONSCRAYONBOX_Click);
}

// The child lock's big buttons, each the menu entry a child alone would want.
QWidget* frmBSXMain::makeLockButtons() {
  using Picture = compose::LockButtons::Picture;
  // Returned without a parent, so whoever calls this has to take ownership of the column.
  auto* column = new compose::LockButtons;
  // Each button is handed the menu's own action, so the entries must have been built before the
  // column is made.
  column->addButton(EDITUNDO, QStringLiteral("Undo"), Picture::Undo);
  column->addButton(PARTSSURPRISE, surpriseCaption(), Picture::Surprise);
  column->addButton(FILESAVEFORME, QStringLiteral("Save For Me"), Picture::Save);
  column->addButton(FILEGALLERY, QStringLiteral("Gallery"), Picture::Gallery);
  return column;
}

void frmBSXMain::PARTSSURPRISE_Click() {
  // The entry is disabled during a demo, but this procedure is public and can be called directly,
  // so it asks again.
  if (composition().isDemoRunning()) return;
  demo::surpriseFace(*this);
  playSound(Sound::Surprise);
}

void frmBSXMain::OPTIONSCRAYONBOX_Click() {
  guard("frmBSXMain.OPTIONSCRAYONBOX_Click()", [&] {
    // The mark has already been flipped, as for music, and is passed on as the new setting.
    if (const auto& setOn = mainWindowHooks().setCrayonBoxOn) setOn(OPTIONSCRAYONBOX->isChecked());
  });
}

void frmBSXMain::OPTIONSSOUNDS_Click() {
  guard("frmBSXMain.OPTIONSSOUNDS_Click()", [&] {
    if (const auto& setSoundsOn = mainWindowHooks().setSoundsOn) setSoundsOn(OPTIONSSOUNDS->isChecked());
  });
}

void frmBSXMain::subSetPartsMenu() {
  guard("frmBSXMain.subSetPartsMenu()", [&] {
    // Carries the access keys already taken from one caption to the next. Order therefore matters:
    // group 0 chooses first, and the surprise entry, done last, must not be moved ahead of the
    // groups.
    QString used;
    for (int i = 0; i < GroupCount; ++i)
      PartsOption[static_cast<size_t>(i)]->setText(raster::partsCaption(groupTables_.groupName(i), used));
    // Its access key is one the group names have left.
    if (PARTSSURPRISE) PARTSSURPRISE->setText(raster::partsCaption(surpriseCaption(), used));
  });
}

// Dereferences the entries without testing them, so it may be called only after buildMenus. Child
// Lock, Music, Sounds and Crayon Box are not touched and keep their state during a demo.
void frmBSXMain::subSetMenuState(bool demo) {
  PARTSSURPRISE->setEnabled(!demo);
  // File entries are switched one by one instead of through the menu's title, because Exit must
  // stay within reach during a demo.
  for (QAction* action :
       {FILENEW, FILEOPEN, FILESAVE, FILEPRINT, FILEPRINTSETUP, FILEPRINTCOLOURINGPAGE, FILEGALLERY, FILESAVEFORME})
    action->setEnabled(!demo);
  // A whole menu goes: its title and, so that their shortcuts go too, its entries.
  EDITMENU->menuAction()->setEnabled(!demo);
  for (QAction* action : {EDITCOPY, EDITUNDO, EDITREDO}) action->setEnabled(!demo);
  // Not simply set to !demo: after a demo there may still be nothing to replay. It reads the demo
  // state from the composition and not from the parameter, so the composition must be up to date
  // before this procedure is called.
  updateShowHowState();
  PARTSMENU->menuAction()->setEnabled(!demo);
  // Disabling the title alone would leave Shift+F1 to Shift+F7 working.
  for (QAction* entry : PartsOption) entry->setEnabled(!demo);
  OPTIONSLIBRARYMANAGER->setEnabled(!demo);
  // Stays enabled during the demo because choosing it again is one of the ways to stop it.
  OPTIONSDEMOMODE->setEnabled(true);
  // Emits no triggered signal, so setting the mark here neither starts nor stops a demo.
  OPTIONSDEMOMODE->setChecked(demo);
  FILEEXIT->setEnabled(true);
  HELPABOUT->setEnabled(true);
}
