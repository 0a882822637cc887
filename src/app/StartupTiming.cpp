// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StartupTiming.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QWidget>

#include <unistd.h>
#include <ctime>

namespace {

// Writes the line at the first paint of any widget of its window, then goes.
class FirstPaint : public QObject {
 public:
  // The application is both parent and watched object: the filter sees the events of every window,
  // even one not created yet, and is freed with the application if its window never paints.
  FirstPaint(const char* windowName, const char* what)
      : QObject(QCoreApplication::instance()), windowName_(QLatin1String(windowName)), what_(what) {
    QCoreApplication::instance()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // window() leads from a child widget to its top-level window, whose object name is compared.
    if (event->type() != QEvent::Paint || !watched->isWidgetType() ||
        static_cast<QWidget*>(watched)->window()->objectName() != windowName_)
      return false;
    const StartupTiming& t = startupTiming();
    QByteArray line = QByteArray("Bumblesnoot start-up: ") + what_ + " painted " +
                      QByteArray::number(StartupTiming::msSinceProcessStart()) + " ms after the process started, " +
                      QByteArray::number(t.msSinceEntry()) + " ms after main()";
    if (t.msSinceRequest() >= 0) line += ", " + QByteArray::number(t.msSinceRequest()) + " ms after the request";
    qInfo("%s", line.constData());
    // Taken out at once, so that a paint before the deferred deletion writes no second line.
    // Deletion waits because this object is still handling the event.
    QCoreApplication::instance()->removeEventFilter(this);
    deleteLater();
    return false;
  }

 private:
  QString windowName_;
  const char* what_;
};

}  // namespace

StartupTiming& startupTiming() {
  static StartupTiming timing;
  return timing;
}

qint64 StartupTiming::msSinceProcessStart() {
  QFile stat(QStringLiteral("/proc/self/stat"));
  if (!stat.open(QIODevice::ReadOnly)) return -1;
  const QByteArray line = stat.readAll();
  // Field 22 is the start time in clock ticks since boot; counting starts
  // after the command name, which is in parentheses and may hold blanks.
  const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
  // The first entry after the name is field 3, so field 22 has index 19.
  constexpr int StartTime = 22 - 3;
  if (fields.size() <= StartTime) return -1;
  bool ok = false;
  const qint64 ticks = fields[StartTime].toLongLong(&ok);
  timespec now{};
  if (!ok || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
  // Both times count from boot. At 100 ticks a second, a start at tick 12345 is 123450 ms; with
  // the clock at 123.7 s the result is 250 ms.
  return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000 - ticks * 1000 / sysconf(_SC_CLK_TCK);
}

void StartupTiming::markEntry() {
  // Unset or not a number reads as 0, which leaves the reports off; the clock below starts either
  // way.
  enabled_ = qEnvironmentVariableIntValue("BSX_STARTUP_TIMES") == 1;
  sinceEntry_.start();
}

void StartupTiming::markRequest() { sinceRequest_.start(); }

void StartupTiming::watchFirstPaint(const char* windowName, const char* what) {
  if (enabled_ && QCoreApplication::instance()) new FirstPaint(windowName, what);
}
