// SPDX-License-Identifier: GPL-3.0-or-later
// Several processes writing one table: the lock orders them, each writer
// first takes in what the others wrote, and nothing is lost.
#include "LibraryCheck.h"
#include "XbaseFixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <functional>

using namespace fixture;

namespace {

// Runs work in a child process on its own engine, after a byte arrives on
// the gate; returns its pid. The child's exit status is work's result.
pid_t spawn(int gate, const std::function<bool(xb::Engine*)>& work) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  char go = 0;
  if (::read(gate, &go, 1) != 1) ::_exit(3);
  xb::Engine* engine = xb::d4init();
  xb::code4syncSet(engine, false);
  const bool ok = work(engine);
  ::_exit(ok && xb::d4initUndo(engine) == xb::r4success ? 0 : 1);
}

bool exitedCleanly(pid_t pid) {
  int status = 0;
  return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int countGroup(xb::Table* t, int group) {
  xb::d4tagSelect(t, xb::d4tag(t, "GROUP_KEY"));
  int n = 0;
  for (int rc = xb::d4seekDouble(t, group); rc == xb::r4success; rc = xb::d4seekNextDouble(t, group)) ++n;
  return n;
}

}  // namespace

class TestXbaseShare : public QObject {
  Q_OBJECT

 private slots:
  // Two programs logging into one table at once, while a third holds it open
  // with what it read before and appends after them.
  void concurrentAppendsAllKept() {
    constexpr int PerProcess = 150;
    Folder folder;
    xb::Table* t = folder.createDtl();
    QVERIFY(t);
    QVERIFY(appendItem(t, 0, 0));
    int gate[2];
    QCOMPARE(::pipe(gate), 0);
    std::vector<pid_t> children;
    for (int group : {4, 5})
      children.push_back(spawn(gate[0], [&, group](xb::Engine* engine) {
        xb::Table* mine = xb::d4open(engine, folder.dtlPath());
        if (!mine) return false;
        for (int i = 0; i < PerProcess; ++i)
          if (!appendItem(mine, group, i)) return false;
        return xb::d4close(mine) == xb::r4success;
      }));
    QCOMPARE(::write(gate[1], "gg", 2), 2);
    for (pid_t pid : children) QVERIFY(exitedCleanly(pid));
    ::close(gate[0]);
    ::close(gate[1]);

    QVERIFY(appendItem(t, 6, 0));
    QCOMPARE(xb::d4recCount(t), long(2 * PerProcess + 2));
    QCOMPARE(countGroup(t, 4), PerProcess);  // the tags took the others' records in
    QCOMPARE(countGroup(t, 5), PerProcess);
    QCOMPARE(xb::d4close(t), xb::r4success);

    t = xb::d4open(folder.engine, folder.dtlPath());
    QVERIFY(t);
    const QByteArray index = readBytes(folder.dtlIndex());
    xb::d4tagSelect(t, xb::d4tag(t, "GD_KEY"));
    for (int group : {4, 5})
      for (int i = 0; i < PerProcess; ++i) {
        QCOMPARE(xb::d4seek(t, key(group, i)), xb::r4success);
        QCOMPARE(xb::f4int(xb::d4field(t, "GROUP_NBR")), group);
        QCOMPARE(xb::f4int(xb::d4field(t, "ITEM_NBR")), i);
      }
    QCOMPARE(countGroup(t, 6), 1);
    QCOMPARE(xb::d4close(t), xb::r4success);
    QCOMPARE(readBytes(folder.dtlIndex()), index);  // it was fresh: nothing rebuilt
  }

  // Another process packs (a new file at the table's name) while this one
  // has the table open: this one's next write goes into the new file.
  void writerFollowsAnotherProcessPack() {
    Folder folder;
    xb::Table* t = folder.createDtl();
    QVERIFY(t);
    for (int i = 0; i < 4; ++i) QVERIFY(appendItem(t, 2, i));
    QCOMPARE(xb::d4flush(t), xb::r4success);
    int gate[2];
    QCOMPARE(::pipe(gate), 0);
    const pid_t child = spawn(gate[0], [&](xb::Engine* engine) {
      xb::Table* other = xb::d4open(engine, folder.dtlPath());
      if (!other || xb::d4go(other, 1) != xb::r4success || xb::d4delete(other) != xb::r4success) return false;
      return xb::d4pack(other) == xb::r4success && xb::d4close(other) == xb::r4success;
    });
    QCOMPARE(::write(gate[1], "g", 1), 1);
    QVERIFY(exitedCleanly(child));
    ::close(gate[0]);
    ::close(gate[1]);

    QVERIFY(appendItem(t, 3, 0));
    QCOMPARE(xb::d4recCount(t), 4L);
    QCOMPARE(xb::d4close(t), xb::r4success);
    t = xb::d4open(folder.engine, folder.dtlPath());
    QVERIFY(t);
    QCOMPARE(xb::d4recCount(t), 4L);
    QCOMPARE(countGroup(t, 2), 3);
    QCOMPARE(countGroup(t, 3), 1);
  }

  // Two Library Managers on one library, each deleting the first item of a
  // group again and again from what it read before the other's deletes: a
  // delete based on a record the other changed is refused and tried again,
  // and the group ends up dense with exactly the items that nobody deleted.
  void concurrentDeletesKeepTheGroupWhole() {
    constexpr int Items = 30, PerProcess = 10;
    Folder folder;
    xb::Table* t = folder.createDtl();
    QVERIFY(t);
    for (int i = 0; i < Items; ++i) QVERIFY(appendItem(t, 2, i));
    QVERIFY(appendItem(t, 3, 0));
    QCOMPARE(xb::d4close(t), xb::r4success);
    int gate[2];
    QCOMPARE(::pipe(gate), 0);
    std::vector<pid_t> children;
    for (int c = 0; c < 2; ++c)
      children.push_back(spawn(gate[0], [&](xb::Engine* engine) {
        xb::Table* mine = check::openAsProgram(engine, folder.dtlPath());
        if (!mine) return false;
        for (int done = 0, tries = 0; done < PerProcess; ++tries) {
          if (tries > 1000) return false;
          if (check::deleteAndRenumber(mine, 2, 0) == xb::r4success) {
            ++done;
          } else if (xb::code4errorCode(engine) != xb::e4write) {
            return false;
          }
          xb::code4errorReset(engine);
        }
        return xb::d4close(mine) == xb::r4success;
      }));
    QCOMPARE(::write(gate[1], "gg", 2), 2);
    for (pid_t pid : children) QVERIFY(exitedCleanly(pid));
    ::close(gate[0]);
    ::close(gate[1]);

    t = check::openAsProgram(folder.engine, folder.dtlPath());
    QVERIFY(t);
    check::Items expected;
    for (int i = 2 * PerProcess; i < Items; ++i)
      expected.push_back({2, i - 2 * PerProcess, "G2I" + std::to_string(i) + ".BMP", ""});
    expected.push_back({3, 0, "G3I0.BMP", ""});
    const check::Items items = check::readItems(t);
    QCOMPARE(items.size(), expected.size());
    QVERIFY(items == expected);
    const std::string wrong = check::tagsDisagree(t, items);
    QVERIFY2(wrong.empty(), wrong.c_str());
  }

  // Changes this handle moved on from reach the file at its next flush, and
  // only there: what another process did meanwhile stays, and only a change
  // of a record the other one changed (or moved, by a pack) is refused.
  void movedOnChangesMeetAnotherWriter_data() {
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("sameTime");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QStringList>("descs");  // on disk afterwards, in record order
    const QString m = QStringLiteral("mine"), t = QStringLiteral("theirs");
    QTest::newRow("appends") << "append" << false << false << QStringList{"", m, "", m, "", "", ""};
    QTest::newRow("changes a neighbour") << "change 3" << false << false << QStringList{"", m, t, m, "", ""};
    QTest::newRow("changes a neighbour, time put back")
        << "change 3" << true << false << QStringList{"", m, t, m, "", ""};
    QTest::newRow("changes one of them") << "change 4" << false << true << QStringList{"", m, "", t, "", ""};
    QTest::newRow("changes one of them, time put back")
        << "change 4" << true << true << QStringList{"", m, "", t, "", ""};
    QTest::newRow("packs") << "pack" << false << true << QStringList{"", "", "", "", ""};
  }

  void movedOnChangesMeetAnotherWriter() {
    QFETCH(QString, other);
    QFETCH(bool, sameTime);
    QFETCH(bool, refused);
    QFETCH(QStringList, descs);
    Folder folder;
    xb::Table* t = folder.createDtl();
    QVERIFY(t);
    for (int i = 0; i < 6; ++i) QVERIFY(appendItem(t, 1, i));
    QCOMPARE(xb::d4flush(t), xb::r4success);
    xb::Field* desc = xb::d4field(t, "IMAGE_DESC");
    for (long r : {2, 4}) {
      QCOMPARE(xb::d4go(t, r), xb::r4success);
      xb::f4assign(desc, "mine");
    }
    QCOMPARE(xb::d4go(t, 6), xb::r4success);
    struct stat before {};
    QCOMPARE(::stat(folder.dtlPath().c_str(), &before), 0);
    int gate[2];
    QCOMPARE(::pipe(gate), 0);
    const pid_t child = spawn(gate[0], [&](xb::Engine* engine) {
      xb::Table* theirs = xb::d4open(engine, folder.dtlPath());
      if (!theirs) return false;
      bool ok = true;
      if (other == "append") {
        ok = appendItem(theirs, 3, 0);
      } else if (other == "pack") {
        ok = xb::d4go(theirs, 1) == xb::r4success && xb::d4delete(theirs) == xb::r4success &&
             xb::d4pack(theirs) == xb::r4success;
      } else {
        ok = xb::d4go(theirs, other.endsWith('3') ? 3 : 4) == xb::r4success;
        xb::f4assign(xb::d4field(theirs, "IMAGE_DESC"), "theirs");
      }
      return xb::d4close(theirs) == xb::r4success && ok;
    });
    QCOMPARE(::write(gate[1], "g", 1), 1);
    QVERIFY(exitedCleanly(child));
    ::close(gate[0]);
    ::close(gate[1]);
    if (sameTime) {
      const struct timespec times[2] = {before.st_atim, before.st_mtim};
      QCOMPARE(::utimensat(AT_FDCWD, folder.dtlPath().c_str(), times, 0), 0);
    }

    QCOMPARE(xb::d4flush(t), refused ? xb::r4error : xb::r4success);
    QCOMPARE(xb::code4errorCode(folder.engine), refused ? xb::e4write : xb::e4none);
    if (other == "change 4") {  // the handle shows their version
      QCOMPARE(xb::d4go(t, 4), xb::r4success);
      QCOMPARE(trimmed(desc), std::string("theirs"));
    }
    xb::code4errorReset(folder.engine);
    QCOMPARE(xb::d4close(t), xb::r4success);
    t = check::openAsProgram(folder.engine, folder.dtlPath());
    QVERIFY(t);
    const check::Items items = check::readItems(t);
    QStringList found;
    for (const check::Item& it : items) found << QString::fromStdString(it.desc);
    QCOMPARE(found, descs);
    const std::string wrong = check::tagsDisagree(t, items);
    QVERIFY2(wrong.empty(), wrong.c_str());
  }

  // Two people changing the same record: the later one is told, not the
  // earlier one silently overwritten, even when the other's write left the
  // file's size and time stamp as they were.
  void changeOfARecordChangedElsewhereRefused_data() {
    QTest::addColumn<bool>("sameTime");
    QTest::addColumn<bool>("packing");  // the change is a delete mark going in with d4packWith
    QTest::newRow("flush, time stamp moved on") << false << false;
    QTest::newRow("flush, time stamp put back") << true << false;
    QTest::newRow("delete and pack") << false << true;
  }

  void changeOfARecordChangedElsewhereRefused() {
    QFETCH(bool, sameTime);
    QFETCH(bool, packing);
    Folder folder;
    xb::Table* t = folder.createDtl();
    QVERIFY(t);
    for (int i = 0; i < 3; ++i) QVERIFY(appendItem(t, 1, i));
    QCOMPARE(xb::d4flush(t), xb::r4success);
    QCOMPARE(xb::d4go(t, 2), xb::r4success);
    if (packing)
      xb::d4delete(t);
    else
      xb::f4assign(xb::d4field(t, "IMAGE_DESC"), "mine");
    struct stat before {};
    QCOMPARE(::stat(folder.dtlPath().c_str(), &before), 0);
    int gate[2];
    QCOMPARE(::pipe(gate), 0);
    const pid_t child = spawn(gate[0], [&](xb::Engine* engine) {
      xb::Table* other = xb::d4open(engine, folder.dtlPath());
      if (!other || xb::d4go(other, 2) != xb::r4success) return false;
      xb::f4assign(xb::d4field(other, "IMAGE_DESC"), "theirs");
      return xb::d4close(other) == xb::r4success;
    });
    QCOMPARE(::write(gate[1], "g", 1), 1);
    QVERIFY(exitedCleanly(child));
    ::close(gate[0]);
    ::close(gate[1]);
    if (sameTime) {
      const struct timespec times[2] = {before.st_atim, before.st_mtim};
      QCOMPARE(::utimensat(AT_FDCWD, folder.dtlPath().c_str(), times, 0), 0);
    }

    QCOMPARE(packing ? xb::d4packWith(t, [](xb::Table*) { return xb::r4success; }) : xb::d4flush(t), xb::r4error);
    QCOMPARE(xb::code4errorCode(folder.engine), xb::e4write);
    QCOMPARE(trimmed(xb::d4field(t, "IMAGE_DESC")), std::string("theirs"));
    QVERIFY(!xb::d4deleted(t));
    xb::code4errorReset(folder.engine);
    QCOMPARE(xb::d4close(t), xb::r4success);
    t = xb::d4open(folder.engine, folder.dtlPath());
    QCOMPARE(xb::d4recCount(t), 3L);
    QCOMPARE(xb::d4go(t, 2), xb::r4success);
    QVERIFY(!xb::d4deleted(t));
    QCOMPARE(trimmed(xb::d4field(t, "IMAGE_DESC")), std::string("theirs"));
  }
};

QTEST_GUILESS_MAIN(TestXbaseShare)
#include "test_xbase_share.moc"
