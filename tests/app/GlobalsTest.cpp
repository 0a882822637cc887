// SPDX-License-Identifier: GPL-3.0-or-later
// Centring a window and the file name part of a path.
#include "FakePlatform.h"

#include "core/Globals.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtTest>

// Checks two helpers in Globals, one cutting the file name from a path and one centring a window
// on the primary screen. Each test sets up its own FakePlatform before the call and reads the
// messages from it afterwards: ordinary input must leave none, and a null window must be reported
// under the routine's name.
class GlobalsTest : public QObject {
  Q_OBJECT

 private slots:
  void fileName_data();
  void fileName();
  void centre_data();
  void centre();
  void centreWithoutWindowIsReported();
};

void GlobalsTest::fileName_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("name");
  QTest::newRow("windows path") << "C:\\KIDS\\FACES\\BEARD39.BMP"
                                << "BEARD39.BMP";
  QTest::newRow("no separator") << "BEARD39.BMP"
                                << "BEARD39.BMP";
  QTest::newRow("ends in separator") << "C:\\KIDS\\"
                                     << "";
  QTest::newRow("linux path") << "/home/kid/eyes.bmp"
                              << "eyes.bmp";
  // Both kinds of slash count, and the last one of either kind decides.
  QTest::newRow("mixed") << "/home/kid\\x/nose.bmp"
                         << "nose.bmp";
  QTest::newRow("empty") << ""
                         << "";
}

void GlobalsTest::fileName() {
  QFETCH(QString, path);
  QFETCH(QString, name);
  FakePlatform fake;
  QCOMPARE(Globals::fncGetFileName(path), name);
  QVERIFY(fake.messages.isEmpty());
}

void GlobalsTest::centre_data() {
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("height");
  QTest::newRow("even") << 200 << 100;
  // On a screen 800 wide, 400 - 100.5 is 299.5, which goes up to 300; the next row gives 298.5,
  // which goes down to 298.
  QTest::newRow("odd, half rounds up to even") << 201 << 101;
  QTest::newRow("odd, half rounds down to even") << 203 << 103;
}

void GlobalsTest::centre() {
  QFETCH(int, width);
  QFETCH(int, height);
  FakePlatform fake;
  QWidget window;
  window.resize(width, height);
  Globals::subCenterForm(&window);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // lrint rounds halves to the even number in the default mode; std::round would turn 298.5 into
  // 299.
  const auto even = [](double v) { return int(std::lrint(v)); };
  QCOMPARE(window.pos(), QPoint(screen.x() + even(screen.width() / 2.0 - width / 2.0),
                                screen.y() + even(screen.height() / 2.0 - height / 2.0)));
  QVERIFY(fake.messages.isEmpty());
}

void GlobalsTest::centreWithoutWindowIsReported() {
  FakePlatform fake;
  Globals::subCenterForm(nullptr);
  QVERIFY(!fake.messages.isEmpty());
  QVERIFY(fake.messages[0].text.contains("subroutine Globals.subCenterForm()."));
}

QTEST_MAIN(GlobalsTest)
#include "GlobalsTest.moc"
