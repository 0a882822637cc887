// SPDX-License-Identifier: GPL-3.0-or-later
// The child lock's big buttons through the real locked main window: beside
// the picture, large and named, each doing what its menu entry does, and gone
// again without the lock.
#include "FindControl.h"
#include "MainWindowControls.h"
#include "ProgramSession.h"

#include "compose/ChildLock.h"
#include "compose/LockView.h"
#include "core/Folders.h"
#include "files/PictureHistory.h"
#include "model/CompositionState.h"

#include <QAbstractButton>
#include <QDir>
#include <QTest>

namespace {

// Puts the object name together from the prefix and the short name: "Undo" looks for
// "lockButtonUndo".
QAbstractButton* bigButton(frmBSXMain* form, const char* name) {
  return findControl<QAbstractButton>(form, QStringLiteral("lockButton") + QLatin1String(name));
}

// Lists the plain files in the pictures folder that match the pattern, without going into
// subfolders. The tests count them to see whether a save took place.
QStringList savedPictures() {
  return QDir(BSXModule::folders().pictures).entryList({QStringLiteral("Face *.bsn")}, QDir::Files);
}

}  // namespace

// Each test builds its own ProgramSession on the stack, so the window, its lock and the fake
// platform end with the test. The buttons exist only while the lock is on, which is why every test
// locks before it looks for one.
class TestComposeLockButtons : public QObject {
  Q_OBJECT

 private slots:
  void onlyUnderTheLock();
  void bigNamedAndBesideThePicture_data();
  void bigNamedAndBesideThePicture();
  void eachDoesWhatItsEntryDoes();
  void disabledWhileTheDemoRuns();
};

void TestComposeLockButtons::onlyUnderTheLock() {
  ProgramSession s;
  QVERIFY(s.ok());
  QVERIFY(!s.form->findChild<QWidget*>(QStringLiteral("lockButtons")));
  s.form->childLock().lock();
  QVERIFY(s.form->findChild<QWidget*>(QStringLiteral("lockButtons")));
  s.form->childLock().unlock();
  // Unlocking may finish later in the event loop, so the check is repeated until the buttons are
  // gone. The view is then checked once, as it must have gone by the same time.
  QTRY_VERIFY(!s.form->findChild<QWidget*>(QStringLiteral("lockButtons")));
  QVERIFY(!s.form->findChild<QWidget*>(QStringLiteral("childLockView")));
}

void TestComposeLockButtons::bigNamedAndBesideThePicture_data() {
  QTest::addColumn<QString>("object");
  QTest::addColumn<QString>("name");
  QTest::newRow("undo") << QStringLiteral("Undo") << QStringLiteral("Undo");
  QTest::newRow("surprise") << QStringLiteral("SurpriseMe") << QStringLiteral("Surprise Me");
  QTest::newRow("save") << QStringLiteral("SaveForMe") << QStringLiteral("Save For Me");
}

void TestComposeLockButtons::bigNamedAndBesideThePicture() {
  QFETCH(QString, object);
  QFETCH(QString, name);
  ProgramSession s;
  QVERIFY(s.ok());
  s.form->childLock().lock();
  auto* button = bigButton(s.form, qPrintable(object));
  // At least 96 pixels each way is the least size the test accepts.
  QVERIFY(button->width() >= 96 && button->height() >= 96);
  QCOMPARE(button->accessibleName(), name);
  QTRY_VERIFY(button->isVisible());
  // Beside the scaled picture, not over it, and on the screen.
  auto* view = findControl<QWidget>(s.form, QStringLiteral("childLockView"));
  // Button and view are children at different places, so both rectangles are first mapped to the
  // window's coordinates. Without that, the intersection test would compare positions with
  // different origins.
  const QRect buttonOnWindow(button->mapTo(s.form, QPoint()), button->size());
  const QRect viewOnWindow(view->mapTo(s.form, QPoint()), view->size());
  QVERIFY(!buttonOnWindow.intersects(viewOnWindow));
  QVERIFY(s.form->rect().contains(buttonOnWindow));
}

void TestComposeLockButtons::eachDoesWhatItsEntryDoes() {
  ProgramSession s;
  QVERIFY(s.ok());
  s.form->childLock().lock();
  // A deep copy, so that later drawing into the window's image cannot change what the clicks are
  // compared with.
  const QImage bare = s.form->pictureImage().copy();

  QTest::mouseClick(bigButton(s.form, "SurpriseMe"), Qt::LeftButton);
  const QImage face = s.form->pictureImage().copy();
  QVERIFY(face != bare);  // the fixture's middle groups always show a part
  QVERIFY(files::pictureHistory().canUndo());

  // The save must go through without a message, and exactly one file must appear.
  QTest::mouseClick(bigButton(s.form, "SaveForMe"), Qt::LeftButton);
  QCOMPARE(savedPictures().size(), 1);
  QCOMPARE(s.fake.messages.size(), 0);

  // One Undo returns to the bare picture although a save came in between, so saving did not count
  // as a step of its own.
  QTest::mouseClick(bigButton(s.form, "Undo"), Qt::LeftButton);
  QCOMPARE(s.form->pictureImage(), bare);
  QVERIFY(s.form->childLock().locked());
}

void TestComposeLockButtons::disabledWhileTheDemoRuns() {
  ProgramSession s;
  QVERIFY(s.ok());
  s.form->childLock().lock();
  // Sets the menu state alone, without starting a demo, so this shows that the buttons follow the
  // same switch as the menu entries.
  s.form->subSetMenuState(true);
  for (const char* name : {"SurpriseMe", "SaveForMe", "Undo"}) QVERIFY(!bigButton(s.form, name)->isEnabled());
  // A click on a disabled button must not reach the command, so the folder stays empty.
  QTest::mouseClick(bigButton(s.form, "SaveForMe"), Qt::LeftButton);
  QCOMPARE(savedPictures().size(), 0);
  s.form->subSetMenuState(false);
  for (const char* name : {"SurpriseMe", "SaveForMe", "Undo"}) QVERIFY(bigButton(s.form, name)->isEnabled());
}

QTEST_MAIN(TestComposeLockButtons)
#include "test_compose_lockbuttons.moc"
