// SPDX-License-Identifier: GPL-3.0-or-later
// The crayon box in place of the colour dialog, through the real main window
// on the fixture library: a swatch is the dialog's OK with its colour, closing
// is its Cancel, and the switch keeps the user's choice.
#include "FindControl.h"
#include "MainWindowControls.h"
#include "ModalWindow.h"
#include "PaintSession.h"

#include "app/ChildOptions.h"
#include "compose/CrayonBox.h"
#include "compose/PictureBox.h"
#include "files/PictureHistory.h"

#include <QAbstractButton>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace painttest;

namespace {

const QPoint FaceInside(202, 120);

// Gives the same path on each call, so a setting written through one UserSettings object is read
// back from disk by another.
QString settingsFile(const QTemporaryDir& dir) { return dir.filePath(QStringLiteral("bumblesnoot.conf")); }

// The index is the crayon's place in compose::crayons(), so a swatch and its expected colour are
// looked up by one number.
QAbstractButton* swatch(QWidget& box, int index) {
  return findControl<QAbstractButton>(&box, QStringLiteral("crayon%1").arg(index));
}

// What a colour choice followed by a paint click leaves behind.
struct Outcome {
  // Holds values only, because the session they come from is gone by the time two outcomes are
  // compared.
  quint32 paintColor = 0;
  short points = 0;
  QImage picture;
  QString status;
  bool canUndo = false;
  qsizetype messages = 0;
};

// Paint colour choice then a click inside the face, with the crayon box on
// or off; pick answers the crayon box (or the dialog, then from the queue).
Outcome chooseAndPaint(bool crayonBox, const std::function<void(QWidget&)>& pick, std::optional<QColor> dialogAnswer) {
  // Runs one whole session with either way of choosing, so that the two can be compared
  // afterwards. Only the argument for the way in use is read; callers leave the other empty.
  Session s;
  // QVERIFY returns without a value and so cannot be used in a function that returns an Outcome.
  if (!s.app.ok()) qFatal("%s", qPrintable(s.app.error()));
  installFileCommands();
  installPaintCommands();
  const QTemporaryDir config;
  UserSettings(settingsFile(config)).setCrayonBox(crayonBox);
  BSXModule::installCrayonBoxSwitch(UserSettings(settingsFile(config)), false);
  // A start colour unlike the ones picked: a cancelled choice is recognised by finding 1, 2, 3
  // still in place.
  paintState().paintColor = raster::colorref::fromRgb(1, 2, 3);
  // Either answer is arranged before the click below, which does not return until the modal box or
  // the dialog is done.
  if (crayonBox)
    whenModalShown(pick);
  else
    s.fake.colorAnswers.enqueue(dialogAnswer);
  QTest::mouseClick(controls(s.form).picPaintButton, Qt::LeftButton);
  QTest::mouseClick(controls(s.form).picImageWindow, Qt::LeftButton, {}, FaceInside);
  // The result is built before the session's destructor runs, which would otherwise have reset the
  // paint colour and the points.
  return {paintState().paintColor,           paintState().pointCount,
          s.form->pictureImage().copy(),     controls(s.form).fldMsgLine->text(),
          files::pictureHistory().canUndo(), s.fake.messages.size()};
}

// A failed QCOMPARE leaves only this helper and not the test that called it, so callers make it
// their last step.
void compareOutcomes(const Outcome& crayon, const Outcome& dialog) {
  QCOMPARE(crayon.paintColor, dialog.paintColor);
  QCOMPARE(crayon.points, dialog.points);
  QCOMPARE(crayon.picture, dialog.picture);
  QCOMPARE(crayon.status, dialog.status);
  QCOMPARE(crayon.canUndo, dialog.canUndo);
  QCOMPARE(crayon.messages, dialog.messages);
}

}  // namespace

class CrayonBoxTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs after each row, also one that a failed check ended early, so no hook is carried into the
  // next.
  void cleanup() { mainWindowHooks() = MainWindowHooks{}; }
  void swatchIsTheDialogsOk_data();
  void swatchIsTheDialogsOk();
  void closingIsCancel_data();
  void closingIsCancel();
  void boxOfLargeNamedCrayons();
  void lastColourMarked();
  void switchKeepsTheChoice_data();
  void switchKeepsTheChoice();
};

void CrayonBoxTest::swatchIsTheDialogsOk_data() {
  QTest::addColumn<int>("index");
  // The first and the last crayon and two between them, which catches a swatch that is one place
  // off at either end.
  for (const int i : {0, 11, 13, int(compose::crayons().size()) - 1})
    QTest::newRow(compose::crayons()[size_t(i)].name) << i;
}

void CrayonBoxTest::swatchIsTheDialogsOk() {
  QFETCH(int, index);
  const QColor colour = QColor::fromRgb(compose::crayons()[size_t(index)].rgb);
  const Outcome crayon =
      chooseAndPaint(true, [index](QWidget& box) { QTest::mouseClick(swatch(box, index), Qt::LeftButton); }, {});
  const Outcome dialog = chooseAndPaint(false, {}, colour);
  // Checked against the crayon's own colour as well, since two runs that both ignored the choice
  // would still agree with each other.
  QCOMPARE(crayon.paintColor, raster::colorref::fromQColor(colour));
  compareOutcomes(crayon, dialog);
}

void CrayonBoxTest::closingIsCancel_data() {
  QTest::addColumn<bool>("escape");
  QTest::newRow("close box") << false;
  QTest::newRow("Escape") << true;
}

void CrayonBoxTest::closingIsCancel() {
  QFETCH(bool, escape);
  const Outcome crayon = chooseAndPaint(true,
                                        [escape](QWidget& box) {
                                          if (escape)
                                            QTest::keyClick(&box, Qt::Key_Escape);
                                          else
                                            box.close();
                                        },
                                        {});
  // An empty answer is the dialog's Cancel. The click on the face still follows in both runs and
  // paints with the colour kept from before.
  const Outcome dialog = chooseAndPaint(false, {}, std::nullopt);
  QCOMPARE(crayon.paintColor, raster::colorref::fromRgb(1, 2, 3));
  compareOutcomes(crayon, dialog);
}

// Holds the box to what a small child needs: few swatches, large ones, each with a name and a
// colour of its own.
void CrayonBoxTest::boxOfLargeNamedCrayons() {
  for (const int scale : {1, 2}) {
    compose::CrayonBox box(nullptr, QColor(), scale);
    QCOMPARE(box.windowTitle(), QStringLiteral("Crayons"));
    const QList<QAbstractButton*> swatches = box.findChildren<QAbstractButton*>();
    QVERIFY(swatches.size() >= 16 && swatches.size() <= 24);
    QSet<QString> names;
    QSet<QRgb> colours;
    for (QAbstractButton* s : swatches) {
      // The least size grows with the scale: 48 pixels at 1, 96 at 2.
      QVERIFY(s->width() >= 48 * scale && s->height() >= 48 * scale);
      names.insert(s->accessibleName());
    }
    for (const compose::Crayon& c : compose::crayons()) colours.insert(c.rgb);
    QCOMPARE(names.size(), swatches.size());
    // The colours come from the list and the swatches from the box, so this fails when a crayon
    // lacks its swatch or two crayons share a colour.
    QCOMPARE(colours.size(), swatches.size());
    // A single swatch without a name would still count as unique above.
    QVERIFY(!names.contains(QString()));
  }
}

// The ring round the swatch of the colour last used, read from the box's pixels.
void CrayonBoxTest::lastColourMarked() {
  const int marked = 9;
  compose::CrayonBox box(nullptr, QColor::fromRgb(compose::crayons()[marked].rgb), 1);
  box.show();
  QVERIFY(QTest::qWaitForWindowExposed(&box));
  const auto ringPixel = [&](int index) {
    QAbstractButton* s = swatch(box, index);
    // Two pixels in from the left edge at half height, where the ring runs straight and clear of
    // the corners.
    return s->grab().toImage().pixel(2, s->height() / 2);
  };
  QCOMPARE(ringPixel(marked), qRgb(255, 255, 255));
  // The other rings are black, so the white one marks a single colour and is not just how swatches
  // look.
  for (const int other : {3, 13, 17}) QCOMPARE(ringPixel(other), qRgb(0, 0, 0));
}

void CrayonBoxTest::switchKeepsTheChoice_data() {
  QTest::addColumn<QByteArray>("contents");
  QTest::addColumn<bool>("childLockStart");
  QTest::addColumn<bool>("on");
  QTest::newRow("unset") << QByteArray() << false << false;
  QTest::newRow("unset, child lock") << QByteArray() << true << true;
  QTest::newRow("off, child lock") << QByteArray("[General]\ncrayonBox=false\n") << true << false;
  QTest::newRow("on") << QByteArray("[General]\ncrayonBox=true\n") << false << true;
  // A value that is neither true nor false is expected to give off here, as an unset one does
  // without the child lock.
  QTest::newRow("neither") << QByteArray("[General]\ncrayonBox=yes\n") << false << false;
}

// Takes the switch from its state at the start, through one change by the user, to the paint
// button that obeys it.
void CrayonBoxTest::switchKeepsTheChoice() {
  QFETCH(QByteArray, contents);
  QFETCH(bool, childLockStart);
  QFETCH(bool, on);
  const QTemporaryDir config;
  const QString file = settingsFile(config);
  // The unset rows write no file at all, so the start state comes from the child lock alone.
  if (!contents.isEmpty()) {
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contents);
  }
  // Installed before the session loads the window, since the menu entry is expected to show the
  // right state from the start.
  BSXModule::installCrayonBoxSwitch(UserSettings(file), childLockStart);
  Session s;
  QVERIFY(s.app.ok());
  QAction* entry = findControl<QAction>(s.form, QStringLiteral("OPTIONSCRAYONBOX"));
  QCOMPARE(entry->isChecked(), on);
  entry->trigger();
  QCOMPARE(entry->isChecked(), !on);
  QCOMPARE(UserSettings(file).crayonBox(childLockStart), !on);
  // Asked with both defaults, because an unset choice would follow the default and one of the two
  // answers would differ. Only a stored choice gives the same answer twice.
  QCOMPARE(UserSettings(file).crayonBox(!childLockStart), !on);  // kept, whatever the next start
  // The paint button follows the switch: the box when on, the dialog when off.
  installPaintCommands();
  bool boxShown = false;
  // The entry has been triggered, so the switch now stands at the opposite of on: a row that began
  // off gets the crayon box here, which must be closed or the click would never return.
  if (!on)
    whenModalShown([&boxShown](QWidget& box) {
      boxShown = box.objectName() == QStringLiteral("CrayonBox");
      box.close();
    });
  QTest::mouseClick(controls(s.form).picPaintButton, Qt::LeftButton);
  QCOMPARE(boxShown, !on);
  // The other half of the check: a row that began on must open the dialog once, and one that began
  // off must not open it.
  QCOMPARE(s.fake.initialColors.size(), on ? 1 : 0);
}

QTEST_MAIN(CrayonBoxTest)
#include "test_paint_crayons.moc"
