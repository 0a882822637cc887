// SPDX-License-Identifier: GPL-3.0-or-later
// The child lock through the real main window: what a dialog opened from the
// locked picture meets when a grown-up unlocks meanwhile, the status line's
// font, and the window filling the screen. Runs offscreen and again on a real
// window manager.
#include "MainWindowControls.h"
#include "ModalWindow.h"
#include "ProgramSession.h"

#include "compose/ChildLock.h"
#include "compose/LockView.h"
#include "compose/PictureBox.h"
#include "compose/WindowLook.h"
#include "paint/PaintState.h"

#include <QApplication>
#include <QGraphicsView>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace {

QGraphicsView* lockView(frmBSXMain* form) { return form->findChild<QGraphicsView*>(QStringLiteral("childLockView")); }

// Where a control of the client area shows in the lock's scaled view.
QPoint inView(QGraphicsView* view, QWidget* control) {
  return view->mapFromScene(QPointF(control->mapTo(control->window(), control->rect().center())));
}

// A grown-up's unlock, typed into the window that has the keyboard: a modal
// window while one is open, else the main window.
void typeUnlockWord(frmBSXMain* form) {
  QWidget* modal = QApplication::activeModalWidget();
  QWindow* keys = modal ? modal->windowHandle() : form->windowHandle();
  for (QChar ch : compose::UnlockWord)
    QTest::keyClick(keys, Qt::Key(Qt::Key_A + (ch.unicode() - u'a')), Qt::ControlModifier | Qt::ShiftModifier);
}

// Runs action inside the loop of the next modal window, once it shows.
struct FontLook {
  bool bold;
  qreal points;
  bool operator==(const FontLook&) const = default;
};

FontLook lookOf(const QFont& font) { return {font.bold(), font.pointSizeF()}; }

char* toString(const FontLook& look) {
  return QTest::toString(QStringLiteral("%1 %2 pt").arg(look.bold ? "bold" : "regular").arg(look.points));
}

QRect screenRect(const QWidget* window) { return window->screen()->geometry(); }

}  // namespace

class TestComposeChildLock : public QObject {
  Q_OBJECT

 private slots:
  void unlockWhileADialogOfThePictureIsOpen_data();
  void unlockWhileADialogOfThePictureIsOpen();
  void statusLineKeepsItsFont();
  void fillsTheScreenAndComesBack();
};

// The dialog runs inside the view's own mouse handler; the unlock waits for
// it to close instead of pulling the view out from under the handler.
void TestComposeChildLock::unlockWhileADialogOfThePictureIsOpen_data() {
  QTest::addColumn<QString>("control");
  QTest::newRow("colour dialog from the paint button") << QStringLiteral("picPaintButton");
  QTest::newRow("selection window from a group button") << QStringLiteral("picOptionButton0");
}

void TestComposeChildLock::unlockWhileADialogOfThePictureIsOpen() {
  QFETCH(QString, control);
  ProgramSession s;
  QVERIFY(s.ok());
  auto* target = s.form->findChild<PictureBox*>(control);
  QVERIFY(target);
  s.form->childLock().lock();
  QPointer<QGraphicsView> view = lockView(s.form);
  QVERIFY(view);

  bool opened = false;
  bool viewStayed = false;
  auto whileOpen = [&] {
    opened = true;
    typeUnlockWord(s.form);
    QTest::qWait(30);  // the dialog's own loop runs meanwhile
    viewStayed = !view.isNull();
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  };
  const QColor chosen(0x12, 0x34, 0x56);
  s.fake.colorAnswers.enqueue(chosen);
  s.fake.onChooseColor = whileOpen;
  // The selection window runs a loop of its own, where a timer gets its turn.
  if (control != QStringLiteral("picPaintButton")) whenModalShown([&](QWidget&) { whileOpen(); });
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, inView(view, target));

  QVERIFY(opened);
  QVERIFY2(viewStayed, "the view went while its handler was running");
  QTRY_VERIFY(!s.form->childLock().locked());
  QVERIFY(view.isNull());
  QCOMPARE(s.form->centralWidget()->objectName(), QStringLiteral("frmBSXMainSurface"));
  if (control == QStringLiteral("picPaintButton")) QCOMPARE(paintState().paintColor, 0x00563412u);
}

void TestComposeChildLock::statusLineKeepsItsFont() {
  ProgramSession s;
  QVERIFY(s.ok());
  const QLabel* line = controls(s.form).fldMsgLine;
  const FontLook bold8 = lookOf(compose::windowFont());
  QVERIFY(bold8.bold);
  QCOMPARE(lookOf(line->font()), bold8);
  s.form->childLock().lock();
  QCOMPARE(lookOf(line->font()), bold8);
  typeUnlockWord(s.form);
  QTRY_VERIFY(!s.form->childLock().locked());
  QCOMPARE(lookOf(line->font()), bold8);
}

void TestComposeChildLock::fillsTheScreenAndComesBack() {
  ProgramSession s;
  QVERIFY(s.ok());
  QVERIFY(QTest::qWaitForWindowExposed(s.form));
  const QSize normal = s.form->size();
  const QRect before = s.form->frameGeometry();
  s.form->childLock().lock();
  // A window manager on a busy machine can take a while to go full screen.
  QTRY_COMPARE_WITH_TIMEOUT(s.form->frameGeometry(), screenRect(s.form), 20000);
  QTRY_COMPARE(s.form->geometry(), screenRect(s.form));
  QGraphicsView* view = lockView(s.form);
  QVERIFY(view);
  // The picture is centred in the view at the largest whole scale that fits.
  const QSize client = frmBSXMain::Layout::Client;
  QTRY_COMPARE(s.form->childLock().scale(), compose::wholeScale(client, view->viewport()->size()));
  const QPoint middle = view->mapFromScene(QPointF(client.width() / 2.0, client.height() / 2.0));
  QVERIFY(qAbs(middle.x() - view->viewport()->width() / 2) <= 1);
  QVERIFY(qAbs(middle.y() - view->viewport()->height() / 2) <= 1);

  typeUnlockWord(s.form);
  QTRY_VERIFY(!s.form->childLock().locked());
  QTRY_COMPARE_WITH_TIMEOUT(s.form->size(), normal, 20000);
  QCOMPARE(s.form->minimumSize(), normal);
  QCOMPARE(s.form->maximumSize(), normal);
  // Back where it was, caption and close box on the screen.
  QTRY_COMPARE_WITH_TIMEOUT(s.form->frameGeometry(), before, 20000);
  QVERIFY(screenRect(s.form).contains(s.form->frameGeometry()));
}

QTEST_MAIN(TestComposeChildLock)
#include "test_compose_childlock.moc"
