// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's event procedures: group buttons, Parts menu, status-line
// hints and the commands.
#include "compose/frmBSXMain.h"
#include "core/Translated.h"

#include "compose/MainWindowHooks.h"
#include "compose/PictureBox.h"
#include "core/ErrorReport.h"
#include "core/Platform.h"
#include "core/ProgramTitle.h"
#include "demo/DemoMode.h"
#include "model/CompositionState.h"

#include <QLabel>
#include <QTimer>

namespace {
// QT_TRANSLATE_NOOP only marks a text for collection and leaves it in the source language; the
// tr() at the place of use translates it. The context named here must stay the class name, or that
// tr() no longer finds the translation.
const char* const EmptyGroupText =
    QT_TRANSLATE_NOOP("frmBSXMain", "This group does not have any items that can be selected.");
const char* const EmptyGroupTitle = QT_TRANSLATE_NOOP("frmBSXMain", "Attention");
const char* const PaintHint = QT_TRANSLATE_NOOP("frmBSXMain", "Click Here To Select A Paint Color");
const char* const PictureHint = QT_TRANSLATE_NOOP("frmBSXMain", "Select A Color And Click Here To Paint Picture");

// The name goes in after translation, so a translator is free to move %1: a group named "Hats"
// gives "Click Here To Display Hats Selections".
QString groupHint(const QString& groupName) {
  return frmBSXMain::tr("Click Here To Display %1 Selections").arg(groupName);
}

// A hook nobody has installed turns its command into a silent no-op, so the window also works
// without the part behind it.
void runHook(const MainWindowHooks::Command& hook, frmBSXMain& form) {
  if (hook) hook(form);
}

// Tab walks the left column down, the right column down, then the paint button.
void takeKeyboardFocus(const std::array<PictureBox*, frmBSXMain::GroupCount>& groups, PictureBox* paint) {
  // Null only for the first button, which has nothing before it. The seven groups then chain 0 to
  // 1, 1 to 2 and so on up to 5 to 6.
  QWidget* previous = nullptr;
  for (QWidget* button : groups) {
    button->setFocusPolicy(Qt::StrongFocus);
    if (previous) QWidget::setTabOrder(previous, button);
    previous = button;
  }
  paint->setFocusPolicy(Qt::StrongFocus);
  // After the loop this is the last group button, so the chain ends 6 to paint.
  QWidget::setTabOrder(previous, paint);
}
}  // namespace

void frmBSXMain::connectEvents() {
  for (int i = 0; i < GroupCount; ++i) {
    PictureBox* button = picOptionButton[static_cast<size_t>(i)];
    // The index is captured by value, since the loop variable is gone by the time a press arrives.
    connect(button, &PictureBox::mousePressed, this,
            [this, i](Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) { picOptionButton_MouseDown(i, b, m, p); });
    connect(button, &PictureBox::mouseMoved, this, [this, i] { picOptionButton_MouseMove(i); });
  }
  connect(picPaintButton, &PictureBox::clicked, this, &frmBSXMain::picPaintButton_Click);
  connect(picPaintButton, &PictureBox::mouseMoved, this, &frmBSXMain::picPaintButton_MouseMove);
  connect(picImageWindow, &PictureBox::mousePressed, this, &frmBSXMain::picImageWindow_MouseDown);
  connect(picImageWindow, &PictureBox::mouseMoved, this, &frmBSXMain::picImageWindow_MouseMove);
  // Connected after the commands, so it runs after each of them.
  for (PictureBox* button : picOptionButton)
    connect(button, &PictureBox::mousePressed, this, &frmBSXMain::afterCommand);
  connect(picPaintButton, &PictureBox::clicked, this, &frmBSXMain::afterCommand);
  connect(picImageWindow, &PictureBox::mousePressed, this, &frmBSXMain::afterCommand);
  // The hook is looked up at each tick, not at connection time, so one installed or replaced later
  // is the one that runs.
  connect(tmrDemoTimer, &QTimer::timeout, this, [this] { runHook(mainWindowHooks().tmrDemoTimer_Timer, *this); });

  // A press from the keyboard or assistive technology is a left click in the
  // middle of the box, the command after it included.
  const auto middle = [](const PictureBox* box) { return QRect(QPoint(), box->clientRect().size()).center(); };
  for (int i = 0; i < GroupCount; ++i) {
    PictureBox* button = picOptionButton[static_cast<size_t>(i)];
    button->setAccessibleRole(QAccessible::Button);
    // This path calls the procedure itself instead of going through the mousePressed connections,
    // so it has to add afterCommand by hand and in the same order.
    button->setPressAction([this, i, button, middle] {
      picOptionButton_MouseDown(i, Qt::LeftButton, Qt::NoModifier, middle(button));
      afterCommand();
    });
  }
  picPaintButton->setAccessibleRole(QAccessible::Button);
  picPaintButton->setPressAction([this] {
    picPaintButton_Click();
    afterCommand();
  });
  // The middle is worked out when the press happens, so it follows the box's size at that moment.
  // Unlike the other boxes, the picture window gets no button role here.
  picImageWindow->setPressAction([this, middle] {
    picImageWindow_MouseDown(Qt::LeftButton, Qt::NoModifier, middle(picImageWindow));
    afterCommand();
  });
  // The picture window is not part of this tab chain.
  takeKeyboardFocus(picOptionButton, picPaintButton);
}

// Names come from the group tables, so this must run after they are filled, and again if a group
// name changes.
void frmBSXMain::subSetAccessibleNames() {
  guard("frmBSXMain.subSetAccessibleNames()", [&] {
    for (int i = 0; i < GroupCount; ++i) {
      PictureBox* button = picOptionButton[static_cast<size_t>(i)];
      // The status line shows the name blank-padded, as the table holds it.
      const QString name = groupTables_.groupName(i).trimmed();
      button->setAccessibleName(name);
      button->setAccessibleDescription(groupHint(name));
    }
    picPaintButton->setAccessibleName(tr("Paint"));
    picPaintButton->setAccessibleDescription(tr(PaintHint));
    picImageWindow->setAccessibleName(tr("Picture"));
    picImageWindow->setAccessibleDescription(tr(PictureHint));
  });
}

// ---- group buttons and the Parts menu ---------------------------------------

// A group button and a Parts entry do the same: a demo only stops; otherwise
// the group's selection window opens, when the group has items.
void frmBSXMain::chooseGroup(int group) {
  // Checked before the index is narrowed to short and stored; valid groups are 0 to GroupCount -
  // 1, that is 0 to 6.
  requireIndex(group, GroupCount);
  // Stored first because the selections hook receives only the form and no group number. As a
  // result the current group also changes when the press merely stops a demo or meets an empty
  // group.
  composition().currentGroup = static_cast<short>(group);
  // The press is used up by stopping the demo; opening the selections takes a second one.
  if (composition().isDemoRunning()) {
    subStopDemo();
    return;
  }
  if (groupTables_.fncGetItemCount(group) == 0) {
    platform().messageBox(tr(EmptyGroupText), tr(EmptyGroupTitle));
    return;
  }
  runHook(mainWindowHooks().showSelections, *this);
}

// Button, modifiers and position are ignored, so a right click chooses the group just as a left
// click does.
void frmBSXMain::picOptionButton_MouseDown(int index, Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {
  guard("frmBSXMain.picOptionButton_MouseDown()", [&] { chooseGroup(index); });
}

void frmBSXMain::PartsOption_Click(int index) {
  // Puts the index into the name given to guard, for example "frmBSXMain.PartsOption_Click(3)".
  // The byte array must outlive the guard call, which holds only a pointer into it.
  const QByteArray name = "frmBSXMain.PartsOption_Click(" + QByteArray::number(index) + ")";
  guard(name.constData(), [&] { subDisplayParts(index); });
}

void frmBSXMain::subDisplayParts(int group) {
  guard("frmBSXMain.subDisplayParts()", [&] { chooseGroup(group); });
}

// ---- status-line hints ----------------------------------------------------------

void frmBSXMain::picOptionButton_MouseMove(int index) {
  guard("frmBSXMain.picOptionButton_MouseMove()", [&] {
    // While the demo runs, the hint procedures leave the status line alone, so moving the mouse
    // does not overwrite what it shows.
    if (composition().isDemoRunning()) return;
    const QString text = groupHint(groupTables_.groupName(index));
    // Moves arrive in quick succession over one button; the comparison skips setting a text that
    // is already there.
    if (fldMsgLine->text() != text) fldMsgLine->setText(text);
  });
}

void frmBSXMain::picPaintButton_MouseMove() {
  guard("frmBSXMain.picPaintButton_MouseMove()", [&] {
    if (!composition().isDemoRunning()) fldMsgLine->setText(tr(PaintHint));
  });
}

void frmBSXMain::picImageWindow_MouseMove() {
  guard("frmBSXMain.picImageWindow_MouseMove()", [&] {
    if (!composition().isDemoRunning()) fldMsgLine->setText(tr(PictureHint));
  });
}

// Takes away the last hint, which would otherwise stay after the pointer has left the boxes.
void frmBSXMain::Form_MouseMove() {
  guard("frmBSXMain.Form_MouseMove()", [&] {
    if (!composition().isDemoRunning()) fldMsgLine->clear();
  });
}

// ---- commands -------------------------------------------------------------------

void frmBSXMain::FILENEW_Click() {
  guard("frmBSXMain.FILENEW_Click()", [&] { newPicture(); });
}

void frmBSXMain::FILEOPEN_Click() {
  guard("frmBSXMain.FILEOPEN_Click()", [&] { runHook(mainWindowHooks().FILEOPEN_Click, *this); });
}

void frmBSXMain::FILESAVE_Click() {
  guard("frmBSXMain.FILESAVE_Click()", [&] { runHook(mainWindowHooks().FILESAVE_Click, *this); });
}

void frmBSXMain::FILEPRINT_Click() {
  guard("frmBSXMain.FILEPRINT_Click()", [&] { runHook(mainWindowHooks().FILEPRINT_Click, *this); });
}

void frmBSXMain::FILEPRINTSETUP_Click() {
  guard("frmBSXMain.FILEPRINTSETUP_Click()", [&] { runHook(mainWindowHooks().FILEPRINTSETUP_Click, *this); });
}

void frmBSXMain::FILEEXIT_Click() {
  // close() goes through closeEvent, so leaving by the menu takes the same route as the window's
  // own close button.
  guard("frmBSXMain.FILEEXIT_Click()", [&] { close(); });
}

void frmBSXMain::EDITCOPY_Click() {
  guard("frmBSXMain.EDITCOPY_Click()", [&] { runHook(mainWindowHooks().EDITCOPY_Click, *this); });
}

void frmBSXMain::OPTIONSLIBRARYMANAGER_Click() {
  guard("frmBSXMain.OPTIONSLIBRARYMANAGER_Click()", [&] {
    // The lock is tested before anything is hidden, so a locked window stays up and says why
    // nothing happened.
    if (childLock_->locked()) {
      setStatusLine(translated("compose", compose::LockedText));
      return;
    }
    // Without a Library Manager to show, hiding would leave the user with no window.
    if (!mainWindowHooks().OPTIONSLIBRARYMANAGER_Click) return;
    // The window is already hidden when the hook runs, and nothing in this procedure shows it
    // again.
    hide();
    mainWindowHooks().OPTIONSLIBRARYMANAGER_Click(*this);
  });
}

void frmBSXMain::OPTIONSDEMOMODE_Click() {
  guard("frmBSXMain.OPTIONSDEMOMODE_Click()", [&] {
    // One entry both starts and stops the demo; the composition's state decides which, not the
    // entry's check mark.
    if (composition().isDemoRunning())
      subStopDemo();
    else
      runHook(mainWindowHooks().subStartDemo, *this);
  });
}

void frmBSXMain::HELPABOUT_Click() {
  guard("frmBSXMain.HELPABOUT_Click()", [&] { runHook(mainWindowHooks().HELPABOUT_Click, *this); });
}

void frmBSXMain::picPaintButton_Click() {
  guard("frmBSXMain.picPaintButton_Click()", [&] {
    // As with the group buttons, a click during the demo only stops it and does not reach the
    // hook.
    if (composition().isDemoRunning()) {
      subStopDemo();
      return;
    }
    runHook(mainWindowHooks().picPaintButton_Click, *this);
  });
}

void frmBSXMain::picImageWindow_MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, QPoint position) {
  guard("frmBSXMain.picImageWindow_MouseDown()", [&] {
    if (composition().isDemoRunning()) {
      subStopDemo();
      return;
    }
    // Tested here rather than through runHook, which passes the form alone; this hook also needs
    // the position as x and y.
    if (mainWindowHooks().picImageWindow_MouseDown)
      mainWindowHooks().picImageWindow_MouseDown(*this, position.x(), position.y());
  });
}

// Sets up no guard itself: the procedures in this file that call it do so inside their own.
void frmBSXMain::subStopDemo() { demo::subStopDemo(*this, demoMusic_); }

// ---- beyond the specified menus -------------------------------------------------

void frmBSXMain::EDITUNDO_Click() {
  guard("frmBSXMain.EDITUNDO_Click()", [&] { runHook(mainWindowHooks().EDITUNDO_Click, *this); });
}

void frmBSXMain::FILESAVEFORME_Click() {
  guard("frmBSXMain.FILESAVEFORME_Click()", [&] { runHook(mainWindowHooks().FILESAVEFORME_Click, *this); });
}

void frmBSXMain::EDITREDO_Click() {
  guard("frmBSXMain.EDITREDO_Click()", [&] { runHook(mainWindowHooks().EDITREDO_Click, *this); });
}

void frmBSXMain::FILEPRINTCOLOURINGPAGE_Click() {
  guard("frmBSXMain.FILEPRINTCOLOURINGPAGE_Click()",
        [&] { runHook(mainWindowHooks().FILEPRINTCOLOURINGPAGE_Click, *this); });
}

void frmBSXMain::OPTIONSCHILDLOCK_Click() {
  // The entry can only put the lock on. Choosing it while locked changes nothing but the status
  // line.
  guard("frmBSXMain.OPTIONSCHILDLOCK_Click()", [&] {
    // Only the unlock word takes the lock off.
    if (childLock_->locked())
      setStatusLine(translated("compose", compose::LockedText));
    else
      childLock_->lock();
  });
}

void frmBSXMain::HELPCHILDLOCK_Click() {
  guard("frmBSXMain.HELPCHILDLOCK_Click()", [&] {
    // The unlock word is filled in after translation, so it is the same word in every language.
    platform().messageBox(tr(compose::ChildLockHelpSource).arg(compose::UnlockWord), kProgramTitle,
                          Platform::Buttons::Ok, Platform::Icon::Information);
  });
}

// Shared tail of mouse presses, key presses and menu commands. The hook comes first, so the state
// of the replay entry is worked out from whatever the hook has changed.
void frmBSXMain::afterCommand() {
  runHook(mainWindowHooks().afterCommand, *this);
  updateShowHowState();
}
