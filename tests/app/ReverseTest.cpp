// SPDX-License-Identifier: GPL-3.0-or-later
// The program under -reverse (right-to-left layout): the main window keeps its
// fixed picture layout, so the face, its frames and saved pictures are the
// same in either direction; the menu bar runs from the right, as the family's
// other programs do. Every control stays in the window and works.
#include "LibMgrControls.h"
#include "MainWindowControls.h"
#include "ModalDriver.h"
#include "ProgramSession.h"

#include "compose/PictureBox.h"
#include "compose/frmSelections.h"
#include "compose/frmSelectionsSlot.h"
#include "model/CompositionState.h"
#include "paint/PaintState.h"

#include <QApplication>
#include <QMenuBar>
#include <QTest>

namespace {

const QPoint FaceInside(202, 120);

// The window's fixed controls with their places in the client area.
QList<QWidget*> fixedControls(frmBSXMain* form) {
  const MainWindowControls c = controls(form);
  QList<QWidget*> all{c.picImageWindow, c.picPaintButton, c.fldMsgLine};
  for (PictureBox* button : c.picOptionButton) all << button;
  return all;
}

QRect inWindow(const QWidget* control, const QWidget* window) {
  return QRect(control->mapTo(window, QPoint(0, 0)), control->size());
}

// The places of the controls with the program started in one direction.
QList<QRect> places(Qt::LayoutDirection direction) {
  QApplication::setLayoutDirection(direction);
  const ProgramSession s;
  QList<QRect> result;
  if (!s.ok()) return result;
  for (const QWidget* control : fixedControls(s.form)) result << inWindow(control, s.form);
  return result;
}

QPoint centre(const QMenuBar* bar, const QMenu* menu) { return bar->actionGeometry(menu->menuAction()).center(); }

}  // namespace

class TestAppReverse : public QObject {
  Q_OBJECT

 private slots:
  void init() { QApplication::setLayoutDirection(Qt::RightToLeft); }
  void cleanup() { QApplication::setLayoutDirection(Qt::LeftToRight); }
  void controlsKeepTheirPlaces();
  void groupButtonAndPaintWork();
  void menusOpenUnderTheirTitles();
};

void TestAppReverse::controlsKeepTheirPlaces() {
  const QList<QRect> leftToRight = places(Qt::LeftToRight);
  const QList<QRect> rightToLeft = places(Qt::RightToLeft);
  QVERIFY(!leftToRight.isEmpty());
  QCOMPARE(rightToLeft, leftToRight);

  const ProgramSession s;
  QVERIFY(s.ok());
  QCOMPARE(s.form->layoutDirection(), Qt::RightToLeft);
  const QList<QWidget*> all = fixedControls(s.form);
  for (qsizetype i = 0; i < all.size(); ++i) {
    const QRect place = inWindow(all[i], s.form);
    QVERIFY2(all[i]->isVisible(), qPrintable(all[i]->objectName()));
    QVERIFY2(s.form->rect().contains(place), qPrintable(all[i]->objectName()));
    for (qsizetype j = i + 1; j < all.size(); ++j)
      QVERIFY2(!place.intersects(inWindow(all[j], s.form)),
               qPrintable(all[i]->objectName() + QLatin1Char(' ') + all[j]->objectName()));
  }
  // Each menu title lies inside the bar, none on another, File at the right.
  QMenuBar* bar = s.form->menuBar();
  const QList<QAction*> titles = bar->actions();
  for (qsizetype i = 0; i < titles.size(); ++i) {
    const QRect title = bar->actionGeometry(titles[i]);
    QVERIFY2(bar->rect().contains(title), qPrintable(titles[i]->text()));
    if (i > 0) QVERIFY2(title.right() < bar->actionGeometry(titles[i - 1]).left(), qPrintable(titles[i]->text()));
  }
}

void TestAppReverse::groupButtonAndPaintWork() {
  ProgramSession s;
  QVERIFY(s.ok());
  {
    const ModalDriver<frmSelections> driver(
        [](frmSelections* w) { QTest::mouseClick(controls(w).picSelection[1], Qt::LeftButton); });
    QTest::mouseClick(controls(s.form).picOptionButton[4], Qt::LeftButton);
  }
  QCOMPARE(composition().currentItems[4].item, short(1));

  s.fake.colorAnswers.enqueue(QColor(Qt::red));
  QTest::mouseClick(controls(s.form).picPaintButton, Qt::LeftButton);
  QTest::mouseClick(controls(s.form).picImageWindow, Qt::LeftButton, {}, FaceInside);
  QCOMPARE(paintState().pointCount, short(1));
  QCOMPARE(QColor(s.form->pictureImage().pixel(FaceInside)), QColor(Qt::red));
  // What is shown is the picture itself, not its mirror image.
  const QImage shown = controls(s.form).picImageWindow->grab().toImage();
  QCOMPARE(QColor(shown.pixel(FaceInside)), QColor(Qt::red));
}

void TestAppReverse::menusOpenUnderTheirTitles() {
  ProgramSession s;
  QVERIFY(s.ok());
  QMenuBar* bar = s.form->menuBar();
  QMenu* parts = controls(s.form).PARTSMENU;
  QTest::mouseClick(bar, Qt::LeftButton, {}, centre(bar, parts));
  QTRY_VERIFY(parts->isVisible());
  const QRect title(bar->mapToGlobal(bar->actionGeometry(parts->menuAction()).topLeft()),
                    bar->actionGeometry(parts->menuAction()).size());
  QVERIFY(parts->geometry().left() <= title.right() && parts->geometry().right() >= title.left());
  QVERIFY(parts->geometry().top() >= title.bottom());

  QAction* ears = controls(s.form).PartsOption[4];
  const ModalDriver<frmSelections> driver([](frmSelections* w) { controls(w).btnSelect->click(); });
  QTest::mouseClick(parts, Qt::LeftButton, {}, parts->actionGeometry(ears).center());
  QTRY_VERIFY(!parts->isVisible());
  QCOMPARE(composition().currentGroup, short(4));
  QVERIFY(composition().currentItems[4].item >= 0);
}

QTEST_MAIN(TestAppReverse)
#include "ReverseTest.moc"
