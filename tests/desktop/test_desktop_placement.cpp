// SPDX-License-Identifier: GPL-3.0-or-later
// Placement by the real window manager: every centred window is centred with
// its frame (title bar and borders), not by its client area alone.
#include "DesktopSession.h"

#include "MainWindowControls.h"

#include "compose/PictureBox.h"
#include "compose/frmBSXMain.h"
#include "compose/frmSelections.h"
#include "libmgr/frmLibMgr.h"
#include "libmgr/frmSelectImage.h"

#include <QAbstractButton>
#include <QScreen>
#include <QTest>

// Opens four windows through the main window's own controls and checks that the window manager's
// frame, not just the client area, sits in the middle of the screen. Each row of the test carries
// an Open function, which brings up its window and passes it to the check; windows that run their
// own event loop are reached through whenShown and closed after the check. The type is spelled out
// here because the alias Open is only declared further down.
Q_DECLARE_METATYPE(std::function<void(frmBSXMain&, std::function<void(QWidget&)>)>)

namespace {

// Opens a window from the main window and hands it to check once it is on the screen.
using Open = std::function<void(frmBSXMain&, std::function<void(QWidget&)>)>;

// How far the frame's corner is from where a centred frame's corner would be.
QPoint offCentre(const QWidget& window) {
  // The whole screen counts, including any part covered by a task bar.
  const QRect screen = window.screen()->geometry();
  const QRect frame = frameOf(window);
  // On a 1920x1080 screen at 0,0 an 800x600 frame belongs at 560,240; a frame at 561,240 gives
  // 1,0.
  return frame.topLeft() -
         QPoint(screen.x() + (screen.width() - frame.width()) / 2, screen.y() + (screen.height() - frame.height()) / 2);
}

// Before framing, frameOf may equal the client geometry, and a centred client area would pass by
// mistake; hence framed() is required. One pixel is allowed for rounding when the space left over
// is odd.
bool centred(const QWidget& window) {
  const QPoint off = offCentre(window);
  return framed(window) && std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1;
}

// Failure text showing both rectangles, so the margins can be read off.
QString placement(const QWidget& window) {
  const QRect f = frameOf(window);
  const QRect g = window.geometry();
  return QStringLiteral("frame %1,%2 %3x%4, client %5,%6 %7x%8")
      .arg(f.x())
      .arg(f.y())
      .arg(f.width())
      .arg(f.height())
      .arg(g.x())
      .arg(g.y())
      .arg(g.width())
      .arg(g.height());
}

void openMain(frmBSXMain& form, std::function<void(QWidget&)> check) { check(form); }

// Leaves the manager open; the session clicks its btnExit when the script is done.
void openManager(frmBSXMain& form, std::function<void(QWidget&)> check) {
  controls(&form).OPTIONSLIBRARYMANAGER->trigger();
  QWidget* manager = frmLibMgr::instance();
  QVERIFY(manager);
  check(*manager);
}

// The handler must be registered before btnAdd is clicked, as it runs from the loop that shows the
// editor. It closes the editor after the check, even a failed one.
void openEditor(frmBSXMain& form, std::function<void(QWidget&)> check) {
  controls(&form).OPTIONSLIBRARYMANAGER->trigger();
  QWidget* manager = frmLibMgr::instance();
  QVERIFY(manager);
  whenShown<frmSelectImage>([check](frmSelectImage& editor) {
    check(editor);
    QTest::mouseClick(control<QAbstractButton>(editor, "btnExit"), Qt::LeftButton);
  });
  QTest::mouseClick(control<QAbstractButton>(*manager, "btnAdd"), Qt::LeftButton);
}

void openSelections(frmBSXMain& form, std::function<void(QWidget&)> check) {
  whenShown<frmSelections>([check](frmSelections& selections) {
    check(selections);
    selections.close();
  });
  // Sends a press without a release, so the window has to open on the press.
  QTest::mousePress(controls(&form).picOptionButton[0], Qt::LeftButton);
}

}  // namespace

class DesktopPlacementTest : public QObject {
  Q_OBJECT

 private slots:
  void centredWithItsFrame_data();
  void centredWithItsFrame();
};

void DesktopPlacementTest::centredWithItsFrame_data() {
  QTest::addColumn<Open>("open");
  QTest::newRow("main window") << Open(openMain);
  QTest::newRow("Library Manager") << Open(openManager);
  QTest::newRow("item editor") << Open(openEditor);
  QTest::newRow("selection window") << Open(openSelections);
}

void DesktopPlacementTest::centredWithItsFrame() {
  QFETCH(Open, open);
  DesktopSession session;
  QVERIFY(session.ok());
  // Set only after the placement check passes. A failure inside the lambdas returns from them
  // alone, and a window that never appeared would go unnoticed without this flag.
  bool checked = false;
  const int rc = session.runProgram([&] {
    QTRY_VERIFY(session.mainWindow()->windowHandle()->isExposed());
    open(*session.mainWindow(), [&](QWidget& window) {
      // Retried, because the frame arrives some time after the window is shown.
      QTRY_VERIFY2(centred(window), qPrintable(placement(window)));
      checked = true;
    });
  });
  QCOMPARE(rc, 0);
  QVERIFY(checked);
}

QTEST_MAIN(DesktopPlacementTest)
#include "test_desktop_placement.moc"
