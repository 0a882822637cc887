// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program under random use, with the child lock on and off. A short
// run here; a long one by hand:
//   BSX_RANDOM_EVENTS=10000 BSX_RANDOM_SEED=7 test_app_randomuse locked
// (BSX_RANDOM_TRACE=1 writes each event to stderr).
#include "RandomUse.h"

#include "files/frmPrtBanner.h"

#include <QApplication>
#include <QImageReader>
#include <QTest>

#include <cstdio>
#include <random>

namespace {

int fromEnvironment(const char* name, int fallback) {
  bool ok = false;
  const int value = qEnvironmentVariableIntValue(name, &ok);
  return ok ? value : fallback;
}

}  // namespace

class TestRandomUse : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QImageReader::setAllocationLimit(0);
    // The program ends through its own exits; those end a session here.
    qApp->setQuitOnLastWindowClosed(false);
    frmPrtBanner::setPrintDelay(20);
  }
  void randomUse_data() {
    QTest::addColumn<bool>("childLock");
    QTest::newRow("unlocked") << false;
    QTest::newRow("locked") << true;
  }
  void randomUse() {
    QFETCH(bool, childLock);
    const int events = fromEnvironment("BSX_RANDOM_EVENTS", 1000);
    const auto seed = static_cast<quint32>(fromEnvironment("BSX_RANDOM_SEED", 20260304));
    std::fprintf(stderr, "random use: seed %u, %d events, child lock %s\n", seed, events, childLock ? "on" : "off");
    std::mt19937 random(seed);
    int sent = 0;
    int sessions = 0;
    while (sent < events) {
      ProgramSession session;
      QVERIFY(session.ok());
      if (childLock) session.form->childLock().lock();
      RandomUse use(session, random, childLock);
      sent += use.run(events - sent);
      ++sessions;
    }
    std::fprintf(stderr, "random use: %d events in %d sessions\n", sent, sessions);
  }
};

QTEST_MAIN(TestRandomUse)
#include "RandomUseTest.moc"
