// SPDX-License-Identifier: GPL-3.0-or-later
// Random use of the whole program on the standard library for a given time,
// with the real music and sounds behind the fake platform's dialogs: bursts
// of clicks, keys and menu use, with pauses in which the tunes and the demo
// play on as they would for a child watching. A session that ends (File > Exit) is followed by a new
// one on the same synthesizer, as the process keeps it. bench/memory/rss.sh
// samples the memory meanwhile.
//   bench_memory_use SECONDS [SEED]
#include "RandomUse.h"

#include "app/BSXModule.h"
#include "app/Music.h"
#include "core/QtPlatform.h"
#include "core/SharedSynth.h"
#include "files/frmPrtBanner.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImageReader>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

// Before a fatal end: which window it was.
void describeWindows(QtMsgType type, const QMessageLogContext&, const QString& message) {
  std::fprintf(stderr, "%s\n", qPrintable(message));
  if (type != QtFatalMsg) return;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible())
      std::fprintf(stderr, "  %s %s \"%s\" modal %d active modal %d popup %d\n", w->metaObject()->className(),
                   qPrintable(w->objectName()), qPrintable(w->windowTitle()), w->isModal(),
                   w == QApplication::activeModalWidget(), w == QApplication::activePopupWidget());
}

// A pause between bursts. A click the program makes later (a button's
// access key animates it) can open a window meanwhile, with no one to answer
// it: it is closed as a burst's end closes its own, or the pause never ends.
void idle(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  QTimer orphans;
  QObject::connect(&orphans, &QTimer::timeout, [] { RandomUse::closeInnermost(); });
  orphans.start(500);
  loop.exec();
}

// The standard library and the data folder the program ships, so the item
// images are as many and as large as a child's and the tunes are there.
FixtureOptions asShipped() {
  FixtureOptions options;
  options.libraryFrom = QStringLiteral(BSX_STDLIB_DIR);
  options.dataFrom = QStringLiteral(BSXDATA_DIR);
  return options;
}

// With BSX_MEMORY_STATES set: every 5 s the RSS and the windows shown, so
// a figure can be laid beside what the program was doing.
void logStatesEvery5s(const QElapsedTimer& clock) {
  if (qEnvironmentVariableIsEmpty("BSX_MEMORY_STATES")) return;
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, [&clock] {
    QFile status(QStringLiteral("/proc/self/status"));
    QByteArray rss;
    if (status.open(QIODevice::ReadOnly))
      for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) rss = line.mid(6).trimmed();
    QStringList shown;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) shown << QString::fromLatin1(w->metaObject()->className());
    shown.sort();
    std::fprintf(stderr, "state %lld s %s: %s\n", static_cast<long long>(clock.elapsed() / 1000), rss.constData(),
                 qPrintable(shown.join(QLatin1Char(' '))));
  });
  timer->start(5000);
}

}  // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler(describeWindows);
  QApplication app(argc, argv);
  BSXModule::limitHeaps();
  if (argc < 2) {
    std::fputs("usage: bench_memory_use SECONDS [SEED]\n", stderr);
    return 2;
  }
  const qint64 limitMs = std::atoll(argv[1]) * 1000;
  std::mt19937 random(argc > 2 ? static_cast<std::mt19937::result_type>(std::atoll(argv[2])) : 1u);
  QImageReader::setAllocationLimit(0);
  app.setQuitOnLastWindowClosed(false);
  frmPrtBanner::setPrintDelay(20);

  QtPlatform real(true);
  auto synth = std::make_shared<SharedSynth>();
  BSXModule::tellWhatIsPlayed(*synth, QStringLiteral(BSXDATA_DIR "/"));
  synth->load();
  synth->setSoundsWanted(true);
  real.setMusicSynth(synth);

  QElapsedTimer clock;
  clock.start();
  logStatesEvery5s(clock);
  int sessions = 0;
  long long events = 0;
  while (clock.elapsed() < limitMs) {
    ProgramSession session(asShipped());
    if (!session.ok()) {
      std::fputs("bench_memory_use: the session did not start\n", stderr);
      return 1;
    }
    ++sessions;
    session.fake.soundsFrom = &real;
    const bool childLock = std::uniform_int_distribution<int>(0, 3)(random) == 0;
    if (childLock) session.form->childLock().lock();
    while (session.form && clock.elapsed() < limitMs) {
      RandomUse use(session, random, childLock);
      events += use.run(std::uniform_int_distribution<int>(5, 200)(random));
      idle(std::uniform_int_distribution<int>(0, 6000)(random));
    }
  }
  std::fprintf(stderr, "bench_memory_use: %lld events in %d sessions, %lld s, music %s\n", events, sessions,
               static_cast<long long>(clock.elapsed() / 1000),
               synth->state() == SharedSynth::State::Ready ? "ready" : qPrintable(synth->failure()));
  return 0;
}
