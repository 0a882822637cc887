// SPDX-License-Identifier: GPL-3.0-or-later
// The program's heap settings over long use: a window opened, drawn and
// closed again and again leaves the heap as it found it, however many times.
#include "ProgramSession.h"

#include "app/BSXModule.h"
#include "compose/frmSelections.h"
#include "model/CompositionState.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>

#include <malloc.h>

namespace {

// The selection window of each group in turn, drawn whole through the style.
void openDrawClose(ProgramSession& session, int times) {
  for (int i = 0; i < times; ++i) {
    composition().currentGroup = static_cast<short>(i % 7);
    QPointer<frmSelections> window = frmSelections::load(*session.form);
    QVERIFY(window);
    (void)window->grab();
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete window.data();
  }
}

}  // namespace

class HeapTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { BSXModule::limitHeaps(); }

  void aWindowOpenedAgainAndAgainLeavesNothingBehind() {
    ProgramSession session;
    QVERIFY(session.ok());
    openDrawClose(session, 50);  // what the first openings load for good
    const std::size_t before = mallinfo2().uordblks;
    openDrawClose(session, 800);
    const std::size_t after = mallinfo2().uordblks;
    // A kilobyte an opening would pile up hundreds; the rest is the allocator's noise.
    QVERIFY2(after < before + 384 * 1024,
             qPrintable(QStringLiteral("the heap grew by %1 KB").arg(qint64(after - before) / 1024)));
  }
};

QTEST_MAIN(HeapTest)
#include "HeapTest.moc"
