// SPDX-License-Identifier: GPL-3.0-or-later
// The delete-and-renumber with each write, rename and sync of the file layer
// failing in turn: whichever fails, the library on disk is the whole old one
// or the whole new one, and the handle agrees with it.
#include "LibraryCheck.h"
#include "XbaseFixture.h"

#include <QDir>

using namespace fixture;

namespace {

constexpr int Group = 1;
constexpr int Deleted = 2;

// Three groups of five items; group 1 interleaved with the others.
check::Items startItems() {
  check::Items items;
  for (int i = 0; i < 5; ++i)
    for (int g = 0; g < 3; ++g) items.push_back({g, i, "G" + std::to_string(g) + "I" + std::to_string(i) + ".BMP", ""});
  return items;
}

}  // namespace

class TestXbaseFaults : public QObject {
  Q_OBJECT

 private:
  // Opens the library as the program does and checks it holds expected whole.
  void verifyLibrary(xb::Engine* engine, const std::string& path, const check::Items& expected) {
    xb::Table* t = check::openAsProgram(engine, path);
    QVERIFY2(t, xb::code4errorText(engine).c_str());
    const check::Items items = check::readItems(t);
    QVERIFY(items == expected);
    const std::string gap = check::gapInGroups(items);
    QVERIFY2(gap.empty(), gap.c_str());
    const std::string wrong = check::tagsDisagree(t, items);
    QVERIFY2(wrong.empty(), wrong.c_str());
    QCOMPARE(xb::d4close(t), xb::r4success);
  }

 private slots:
  void everyFailurePointLeavesOldOrNew() {
    const check::Items before = startItems();
    const check::Items after = check::afterDelete(before, Group, Deleted);
    QTemporaryDir pristine;
    {
      xb::Engine* engine = xb::d4init();
      xb::Table* t = schema::create(engine, pristine.path().toStdString() + "/", schema::groupDtl());
      QVERIFY(t);
      for (const auto& it : before) QVERIFY(check::appendItem(t, it));
      QCOMPARE(xb::d4initUndo(engine), xb::r4success);
    }
    int failedOld = 0, failedNew = 0;
    long n = 1;
    for (;; ++n) {
      QTemporaryDir dir;
      for (const char* name : {"GROUPDTL.DBF", "GROUPDTL.BXI"})
        QVERIFY(QFile::copy(pristine.filePath(name), dir.filePath(name)));
      const std::string path = dir.filePath("GROUPDTL.DBF").toStdString();
      xb::Engine* engine = xb::d4init();  // syncs on: each one is a failure point
      xb::Table* t = check::openAsProgram(engine, path);
      QVERIFY(t);

      xb::code4failIoAt(n);
      const int rc = check::deleteAndRenumber(t, Group, Deleted);
      const bool injected = xb::code4ioCount() >= n;
      xb::code4failIoAt(0);
      const int error = xb::code4errorCode(engine);
      if (!injected) {
        QCOMPARE(rc, xb::r4success);
        verifyLibrary(engine, path, after);
        QCOMPARE(xb::d4initUndo(engine), xb::r4success);
        break;
      }
      // Failed before the table's rename: the old table; after it, only the
      // index write can fail, and the new table stands.
      const bool committed = rc == xb::r4success || error == xb::e4index;
      QVERIFY2(rc == xb::r4success || error == xb::e4write || error == xb::e4index,
               qPrintable(QString("n=%1 rc=%2 error=%3").arg(n).arg(rc).arg(error)));
      (committed ? failedNew : failedOld) += rc != xb::r4success;
      const check::Items& expected = committed ? after : before;
      QVERIFY2(check::readItems(t) == expected, qPrintable(QString("handle after failure %1").arg(n)));
      verifyLibrary(engine, path, expected);  // as another program sees it now
      QCOMPARE(xb::d4close(t), xb::r4success);
      verifyLibrary(engine, path, expected);  // and after this one closed it
      QCOMPARE(xb::d4initUndo(engine), xb::r4success);
      const QStringList left = QDir(dir.path()).entryList({"*.tmp"}, QDir::Files | QDir::Hidden);
      QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));
    }
    // Beside write, its sync, the rename; then the index's.
    QVERIFY2(failedOld >= 3 && failedNew >= 3, qPrintable(QString("%1 old, %2 new").arg(failedOld).arg(failedNew)));
    qInfo("%ld failure points: %d left the old library, %d the new one", n - 1, failedOld, failedNew);
  }
};

QTEST_GUILESS_MAIN(TestXbaseFaults)
#include "test_xbase_faults.moc"
