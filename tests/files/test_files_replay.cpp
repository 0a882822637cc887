// SPDX-License-Identifier: GPL-3.0-or-later
// Show How I Made It through the real main window: each step on show is the
// picture that step's Open would show, a click or a key stops the show, and
// afterwards the picture, its file bytes and the history are as before.
#include "FilesSession.h"
#include "MainWindowControls.h"

#include "app/CommandHooks.h"
#include "compose/MainWindowHooks.h"
#include "compose/PictureBox.h"
#include "files/FileCommands.h"
#include "files/HowIMadeIt.h"
#include "files/PictureFiles.h"
#include "files/PictureHistory.h"
#include "model/CompositionState.h"
#include "paint/PaintState.h"
#include "raster/BsnFormat.h"

#include <QLabel>
#include <QTest>
#include <QTimer>

namespace {

QAction* action(FilesSession& s, const char* name) {
  auto* a = s.form->findChild<QAction*>(QString::fromLatin1(name));
  if (!a) qFatal("no action %s", name);
  return a;
}

// The file commands as the program installs them, with the show's step as given.
void installWithStep(int stepMs) {
  installFileCommands();
  mainWindowHooks().EDITSHOWHOW_Click = [stepMs](frmBSXMain& form) { files::EDITSHOWHOW_Click(form, stepMs); };
  mainWindowHooks().canShowHowIMadeIt = &files::canShowHowIMadeIt;
}

QString statusLine(FilesSession& s) { return controls(s.form).fldMsgLine->text(); }

// Three steps after the bare template: two parts chosen, then a paint click.
void makeFace(FilesSession& s) {
  controls(s.form).FILENEW->trigger();
  files::resetPictureHistory();
  s.choose({{0, 1}});
  files::recordPictureStep();
  s.choose({{1, 1}});
  files::recordPictureStep();
  const QImage lines = s.picture();
  QPoint white;
  for (int y = lines.height() / 2; y < lines.height() && white.isNull(); ++y)
    for (int x = 1; x < lines.width() && white.isNull(); ++x)
      if (lines.pixel(x, y) == qRgb(255, 255, 255)) white = QPoint(x, y);
  s.paintAt(white.x(), white.y(), 0x0000FF);
  files::recordPictureStep();
  controls(s.form).EDITMENU->popup(QPoint());
  controls(s.form).EDITMENU->hide();
}

}  // namespace

class ReplayTest : public QObject {
  Q_OBJECT

 private slots:
  void stepsAreTheHistoryAndThePresentComesBack_data();
  void stepsAreTheHistoryAndThePresentComesBack();
  void disabledWithoutHistoryOrInTheDemo();
};

void ReplayTest::stepsAreTheHistoryAndThePresentComesBack_data() {
  QTest::addColumn<QString>("stop");
  QTest::newRow("to the end") << QString();
  QTest::newRow("click") << QStringLiteral("click");
  QTest::newRow("key") << QStringLiteral("key");
}

void ReplayTest::stepsAreTheHistoryAndThePresentComesBack() {
  QFETCH(QString, stop);
  FilesSession s;
  QVERIFY(s.ok());
  installWithStep(stop.isEmpty() ? 20 : 60000);
  makeFace(s);
  const QImage present = s.picture();
  const QByteArray presentBytes = raster::bsn::encode(files::currentPicture());
  const std::vector<raster::bsn::Picture> history = files::pictureHistory().stepsToHere();
  QCOMPARE(history.size(), size_t(4));

  // What Open shows of each step, from the bare template on.
  QList<QImage> expected;
  for (const raster::bsn::Picture& step : history) {
    files::applyPicture(*s.form, step);
    expected << s.picture();
  }
  files::applyPicture(*s.form, history.back());
  QCOMPARE(s.picture(), present);

  QList<QImage> seen;
  QStringList status;
  auto* watch = new QTimer(s.form);
  connect(watch, &QTimer::timeout, s.form, [&] {
    if (seen.isEmpty() || seen.last() != s.picture()) seen << s.picture();
    status << statusLine(s);
    if (stop == QStringLiteral("click"))
      QTest::mouseClick(controls(s.form).picImageWindow, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
    else if (stop == QStringLiteral("key"))
      QTest::keyClick(s.form, Qt::Key_Space);
  });
  watch->start(1);
  QVERIFY(action(s, "EDITSHOWHOW")->isEnabled());
  action(s, "EDITSHOWHOW")->trigger();
  delete watch;

  QVERIFY(!status.isEmpty());
  QCOMPARE(status.first(), files::ReplayStatusText);
  if (stop.isEmpty())
    QCOMPARE(seen, expected);
  else
    QCOMPARE(seen, QList<QImage>{expected.first()});
  // The present picture, its file and the history are as they were; a
  // click that stopped the show painted nothing.
  QCOMPARE(s.picture(), present);
  QCOMPARE(raster::bsn::encode(files::currentPicture()), presentBytes);
  QCOMPARE(files::pictureHistory().stepsToHere(), history);
  QCOMPARE(statusLine(s), QString());
  action(s, "EDITUNDO")->trigger();
  QCOMPARE(files::currentPicture(), history[2]);
}

void ReplayTest::disabledWithoutHistoryOrInTheDemo() {
  FilesSession s;
  QVERIFY(s.ok());
  installWithStep(20);
  files::resetPictureHistory();
  controls(s.form).EDITMENU->popup(QPoint());
  controls(s.form).EDITMENU->hide();
  QVERIFY(!action(s, "EDITSHOWHOW")->isEnabled());
  s.choose({{0, 1}});
  action(s, "EDITCOPY")->trigger();  // any command records the step
  QVERIFY(action(s, "EDITSHOWHOW")->isEnabled());
  s.form->subSetMenuState(true);
  composition().demoRunning = -1;
  s.form->subSetMenuState(true);
  QVERIFY(!action(s, "EDITSHOWHOW")->isEnabled());
  composition().demoRunning = 0;
}

QTEST_MAIN(ReplayTest)
#include "test_files_replay.moc"
