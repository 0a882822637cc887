// SPDX-License-Identifier: GPL-3.0-or-later
// The Library Manager's delete with each write, rename and sync of the
// engine's file layer failing in turn, through the real window: whichever
// fails, the library on disk is the whole old one or the whole new one, the
// window and the picture agree with it, and the next delete works.
#include "LibMgrControls.h"
#include "LibMgrSession.h"

#include "ShownMessages.h"
#include "library/LibraryTables.h"
#include "model/CompositionState.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace libmgrtest;

namespace {

constexpr int Ears = 4;  // five items
constexpr int Deleted = 2;
constexpr int Current = 3;  // the picture's ears, above the deleted one

}  // namespace

class LibMgrFaultsTest : public QObject {
  Q_OBJECT

 private slots:
  void everyFailurePointLeavesOldOrNew();
};

void LibMgrFaultsTest::everyFailurePointLeavesOldOrNew() {
  const FixtureOptions options;
  const QList<ItemRecord> before = expectedRecords(options, -1, -1);
  const QList<ItemRecord> after = expectedRecords(options, Ears, Deleted);
  int failedOld = 0, failedNew = 0;
  for (long n = 1;; ++n) {
    Session s(options);
    QVERIFY(s.ok());
    s.choose({{Ears, Current}});
    frmLibMgr* w = s.openManager();
    controls(w).cmbGroup->setCurrentIndex(Ears);
    w->selectItem(Deleted);

    xb::code4failIoAt(n);
    s.fake.answers.enqueue(Platform::Answer::Yes);
    QTest::mouseClick(controls(w).btnDelete, Qt::LeftButton);
    const bool injected = xb::code4ioCount() >= n;
    xb::code4failIoAt(0);

    const std::optional<QList<ItemRecord>> disk = recordsOnDisk(s.library());
    QVERIFY2(disk, qPrintable(QStringLiteral("fault %1: the table does not open").arg(n)));
    QCOMPARE(checkDenseAndIndexed(s.library()), QString());
    if (!injected) {
      // Past the last failure point: the delete went through untouched.
      QCOMPARE(*disk, after);
      QCOMPARE(s.fake.messages.size(), 1);
      QVERIFY2(failedOld > 0, "no failure point before the commit");
      break;
    }
    const bool committed = *disk == after;
    QVERIFY2(committed || *disk == before, qPrintable(QStringLiteral("fault %1: neither old nor new").arg(n)));
    // The window's table and the picture agree with the disk.
    QCOMPARE(recordsOpen(), *disk);
    QCOMPARE(controls(w).lstItem->count(), committed ? 4 : 5);
    QCOMPARE(composition().currentItems[Ears].item, committed ? Current - 1 : Current);
    if (committed) {
      ++failedNew;
      continue;
    }
    ++failedOld;
    QVERIFY2(anyMessageContains(s.fake, QStringLiteral("frmLibMgr.subDeleteItem()")),
             qPrintable(QStringLiteral("fault %1").arg(n)));

    // The next attempt, with nothing failing, deletes from the old library.
    w->selectItem(Deleted);
    s.fake.answers.enqueue(Platform::Answer::Yes);
    QTest::mouseClick(controls(w).btnDelete, Qt::LeftButton);
    QCOMPARE(recordsOnDisk(s.library()), after);
    QCOMPARE(composition().currentItems[Ears].item, Current - 1);
  }
  qInfo("failures before the commit: %d, after it: %d", failedOld, failedNew);
}

QTEST_MAIN(LibMgrFaultsTest)
#include "test_libmgr_faults.moc"
