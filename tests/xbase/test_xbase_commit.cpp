// SPDX-License-Identifier: GPL-3.0-or-later
// Packing and changing a table in one commit (d4packWith), and the files
// written beside a table on the way.
#include "LibraryCheck.h"
#include "XbaseFixture.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>
#include <stdexcept>

using namespace fixture;

namespace {

// Item numbers of one group in GROUP_KEY order, with their image names.
QStringList walkGroup(xb::Table* t, int group) {
  // The result joins the current number with the image name, as in "0=G2I1.BMP": the item created
  // as 1 that now has number 0.
  QStringList items;
  xb::d4tagSelect(t, xb::d4tag(t, "GROUP_KEY"));
  xb::Field* item = xb::d4field(t, "ITEM_NBR");
  xb::Field* image = xb::d4field(t, "IMAGE_NAME");
  // The two field handles are fetched once and read whichever record the walk stands on. Any
  // result but success ends the loop, so an engine error shows up as a list that is too short.
  for (int rc = xb::d4seekDouble(t, group); rc == xb::r4success; rc = xb::d4seekNextDouble(t, group))
    items << QString::number(xb::f4int(item)) + "=" + QString::fromStdString(trimmed(image));
  return items;
}

// The Library Manager's delete: the item goes, the rest of its group is
// numbered 0, 1, 2, ... in walk order.
int deleteItem(xb::Table* t, int group, int item) {
  // The seek uses the selected tag, so GD_KEY, whose key is group and item together, has to be
  // chosen first.
  xb::d4tagSelect(t, xb::d4tag(t, "GD_KEY"));
  if (xb::d4seek(t, key(group, item)) != xb::r4success) return xb::r4error;
  xb::d4delete(t);
  // The handle is taken from the table before the commit, yet the edit below assigns through it
  // while it moves the copy.
  xb::Field* number = xb::d4field(t, "ITEM_NBR");
  return xb::d4packWith(t, [&](xb::Table* copy) {
    // GROUP_KEY orders by group alone, so giving a record a new ITEM_NBR does not move it within
    // the walk. Under GD_KEY the assignment would change the very key being walked.
    xb::d4tagSelect(copy, xb::d4tag(copy, "GROUP_KEY"));
    int n = 0;
    // The marked record is already out of the copy, so it uses up no number: with item 1 of four
    // deleted, items 0, 2 and 3 become 0, 1 and 2.
    for (int rc = xb::d4seekDouble(copy, group); rc == xb::r4success; rc = xb::d4seekNextDouble(copy, group))
      xb::f4assignN(number, " " + std::to_string(n++));
    return xb::r4success;
  });
}

// Names starting with a dot, such as .GROUPDTL.DBF.a1B2c3.tmp, are listed only with the Hidden
// flag; without it the checks for leftovers would pass whatever was there.
QStringList besideFiles(const Folder& folder) {
  return QDir(folder.dir.path()).entryList({"*.tmp"}, QDir::Files | QDir::Hidden | QDir::System);
}

}  // namespace

// Runs the delete-and-renumber commit on a library of seven records and checks it from two sides:
// the handle that made the change, and the files read as bytes or opened again. The tests build
// the library with makeLibrary, change it through d4packWith and then compare walks, seeks and raw
// contents. Between them they cover a commit that succeeds, one abandoned halfway, a table paired
// with the wrong index, and other files lying beside the table. Each test has its own Folder, so
// no files or engine state pass from one to the next.
class TestXbaseCommit : public QObject {
  Q_OBJECT

 private:
  // Group 1: two items, group 2: items 0..3, group 3: one; interleaved.
  void makeLibrary(Folder& folder) {
    // A failing check in here returns from this helper only; the calling test carries on and fails
    // at its next check.
    xb::Table* t = folder.createDtl();
    QVERIFY(t);
    // Group 2 lands in records 2, 4, 5 and 7, so a walk that followed record order instead of the
    // tag would pass through other groups.
    for (const auto& [g, i] : std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {1, 1}, {2, 1}, {2, 2}, {3, 0}, {2, 3}})
      QVERIFY(appendItem(t, g, i));
    QCOMPARE(xb::d4close(t), xb::r4success);
  }

 private slots:
  void deleteAndRenumber_data() {
    // The number to delete from group 2, and the walk expected after it. The names show who moved:
    // with 0 deleted, G2I1.BMP takes number 0.
    QTest::addColumn<int>("deleted");
    QTest::addColumn<QString>("group2");
    QTest::newRow("first") << 0 << "0=G2I1.BMP 1=G2I2.BMP 2=G2I3.BMP";
    QTest::newRow("middle") << 2 << "0=G2I0.BMP 1=G2I1.BMP 2=G2I3.BMP";
    QTest::newRow("last") << 3 << "0=G2I0.BMP 1=G2I1.BMP 2=G2I2.BMP";
  }

  void deleteAndRenumber() {
    QFETCH(int, deleted);
    QFETCH(QString, group2);
    Folder folder;
    makeLibrary(folder);
    xb::Table* t = xb::d4open(folder.engine, folder.dtlPath());
    QVERIFY(t);
    QCOMPARE(deleteItem(t, 2, deleted), xb::r4success);
    QCOMPARE(xb::d4recCount(t), 6L);
    // The handle and the files agree at once, before any flush.
    QCOMPARE(walkGroup(t, 2).join(' '), group2);
    QVERIFY2(besideFiles(folder).isEmpty(), qPrintable(besideFiles(folder).join(' ')));
    // Taken while the table is still open, so that the comparison after the close shows whether
    // the close had anything left to write.
    const QByteArray index = readBytes(folder.dtlIndex());
    QCOMPARE(xb::d4close(t), xb::r4success);
    QCOMPARE(readBytes(folder.dtlIndex()), index);  // written by the commit itself

    // The second round starts from the files alone, and also looks at groups 1 and 3, which the
    // renumbering must leave as they were.
    t = xb::d4open(folder.engine, folder.dtlPath());
    QVERIFY(t);
    QCOMPARE(walkGroup(t, 2).join(' '), group2);
    QCOMPARE(walkGroup(t, 1).join(' '), QString("0=G1I0.BMP 1=G1I1.BMP"));
    QCOMPARE(walkGroup(t, 3).join(' '), QString("0=G3I0.BMP"));
    xb::d4tagSelect(t, xb::d4tag(t, "GD_KEY"));
    QCOMPARE(xb::d4seek(t, key(2, 2)), xb::r4success);
    // Three items are left in group 2, numbered 0 to 2, so the key (2, 3) is gone. The seek stops
    // at the next higher key, that of group 3, and reports r4after instead of success.
    QCOMPARE(xb::d4seek(t, key(2, 3)), xb::r4after);
    QCOMPARE(xb::d4close(t), xb::r4success);
  }

  // Whatever ends the edit early, nothing reaches the disk, the pending
  // delete mark included, and the handle reads the old table.
  void abandonedCommitKeepsOldTable_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("error");
    QTest::newRow("edit returns an error") << "return" << int(xb::e4param);
    // The error column is not compared in this row: the exception leaves d4packWith without a
    // result, and the check on the code is skipped.
    QTest::newRow("edit throws") << "throw" << int(xb::e4none);
    QTest::newRow("engine call in the edit fails") << "assign" << int(xb::e4param);
    QTest::newRow("beside file cannot be written") << "beside" << int(xb::e4write);
  }

  void abandonedCommitKeepsOldTable() {
    QFETCH(QString, how);
    QFETCH(int, error);
    Folder folder;
    makeLibrary(folder);
    // Both files are kept as bytes before the table is opened, so that even a change of a single
    // header byte would be noticed later.
    const QByteArray table = readBytes(folder.dtlPath());
    const QByteArray index = readBytes(folder.dtlIndex());
    xb::Table* t = xb::d4open(folder.engine, folder.dtlPath());
    QVERIFY(t);
    xb::d4tagSelect(t, xb::d4tag(t, "GD_KEY"));
    QCOMPARE(xb::d4seek(t, key(2, 1)), xb::r4success);
    // The mark is set but not flushed when the commit starts. It belongs to what an abandoned
    // commit has to drop.
    QCOMPARE(xb::d4delete(t), xb::r4success);
    xb::Field* number = xb::d4field(t, "ITEM_NBR");
    // Switched on just for the commit. It has to be off again before the close below, or the close
    // would be tested under the same failure.
    xb::code4failBesideWrites(folder.engine, how == "beside");
    bool thrown = false;
    int rc = xb::r4success;
    try {
      rc = xb::d4packWith(t, [&](xb::Table* copy) -> int {
        xb::d4tagSelect(copy, xb::d4tag(copy, "GROUP_KEY"));
        if (xb::d4seekDouble(copy, 2) != xb::r4success) return xb::r4error;
        // A valid change comes first in every case, so there is an edit in the copy that would be
        // seen if it leaked into the table or its tags.
        xb::f4assignN(number, " 7");
        if (how == "throw") throw std::runtime_error("stop");
        if (how == "assign") {
          // Five digits for a field four wide. The engine records e4param itself here, whereas in
          // the "return" case the code has to come from d4packWith.
          xb::f4assignN(number, "99999");  // does not fit: refused
          return xb::r4error;
        }
        // -5 is an arbitrary failure value: the caller must still get r4error with e4param. For
        // "beside" the edit succeeds, and the failure comes when the copy is written.
        return how == "return" ? -5 : xb::r4success;
      });
    } catch (const std::runtime_error&) {
      thrown = true;
    }
    xb::code4failBesideWrites(folder.engine, false);
    // The exception has to travel through d4packWith to the caller unchanged, and must not appear
    // in the other cases.
    QCOMPARE(thrown, how == "throw");
    if (!thrown) {
      QCOMPARE(rc, xb::r4error);
      QCOMPARE(xb::code4errorCode(folder.engine), error);
    }
    QCOMPARE(readBytes(folder.dtlPath()), table);
    QCOMPARE(readBytes(folder.dtlIndex()), index);
    QVERIFY(besideFiles(folder).isEmpty());
    // Seven again: the handle has gone back to the old table, with the record marked for deletion
    // still in it.
    QCOMPARE(xb::d4recCount(t), 7L);
    // Walks both tags through the same handle and seeks every item, so a tag still holding the
    // number 7 from the dropped edit would be reported.
    QCOMPARE(check::tagsDisagree(t, check::readItems(t)), std::string());
    QCOMPARE(walkGroup(t, 2).join(' '), QString("0=G2I0.BMP 1=G2I1.BMP 2=G2I2.BMP 3=G2I3.BMP"));
    QCOMPARE(xb::d4close(t), xb::r4success);
    QCOMPARE(readBytes(folder.dtlPath()), table);  // the dropped mark stays dropped
  }

  // Calls that would replace, reindex or close the table in the middle of a commit give r4error.
  // The outer commit is not spoiled by them: the edit returns success and so does d4packWith.
  void callsRefusedInsideTheEdit() {
    Folder folder;
    makeLibrary(folder);
    xb::Table* t = xb::d4open(folder.engine, folder.dtlPath());
    QVERIFY(t);
    QStringList refused;
    QCOMPARE(xb::d4packWith(t,
                            [&](xb::Table* copy) {
                              if (xb::d4pack(copy) == xb::r4error) refused << "pack";
                              if (xb::d4reindex(copy) == xb::r4error) refused << "reindex";
                              if (xb::d4packWith(copy, [](xb::Table*) { return 0; }) == xb::r4error)
                                refused << "packWith";
                              if (xb::d4close(copy) == xb::r4error) refused << "close";
                              if (xb::d4tagsRestore(copy, {{"EXTRA", "X"}}) == xb::r4error) refused << "tags";
                              return xb::r4success;
                            }),
             xb::r4success);
    // The names are collected in call order, so a call that was let through is missing from the
    // text and can be read off the failure message.
    QCOMPARE(refused.join(' '), QString("pack reindex packWith close tags"));
    QCOMPARE(xb::code4close(folder.engine), xb::r4success);
  }

  // Appends in the edit go into the copy and so into the commit.
  void appendInsideTheEdit() {
    Folder folder;
    makeLibrary(folder);
    xb::Table* t = xb::d4open(folder.engine, folder.dtlPath());
    QVERIFY(t);
    // The edit answers with 0 for success and anything else for failure, so the bool of appendItem
    // is translated.
    QCOMPARE(xb::d4packWith(t, [&](xb::Table* copy) { return appendItem(copy, 3, 1) ? 0 : -1; }), xb::r4success);
    QCOMPARE(xb::d4close(t), xb::r4success);
    t = xb::d4open(folder.engine, folder.dtlPath());
    QCOMPARE(walkGroup(t, 3).join(' '), QString("0=G3I0.BMP 1=G3I1.BMP"));
  }

  // A crash between the table's rename and the index's leaves the new table
  // beside the old index; a table put back from a copy has the new index
  // beside the old table. Neither pair may be taken as fresh, even when the
  // record count and every size stay the same.
  void mismatchedIndexRebuilt_data() {
    QTest::addColumn<bool>("deleting");
    QTest::addColumn<bool>("oldIndex");  // old index beside the new table, or the reverse
    QTest::newRow("delete, old index") << true << true;
    QTest::newRow("delete, new index") << true << false;
    QTest::newRow("renumber only, old index") << false << true;
    QTest::newRow("renumber only, new index") << false << false;
  }

  void mismatchedIndexRebuilt() {
    QFETCH(bool, deleting);
    QFETCH(bool, oldIndex);
    Folder folder;
    makeLibrary(folder);
    // Files ending in 0 are from before the commit, those ending in 1 from after it. The test
    // later mixes one of each.
    const QByteArray table0 = readBytes(folder.dtlPath());
    const QByteArray index0 = readBytes(folder.dtlIndex());
    xb::Table* t = xb::d4open(folder.engine, folder.dtlPath());
    QVERIFY(t);
    if (deleting) {
      QCOMPARE(deleteItem(t, 2, 0), xb::r4success);
    } else {
      xb::Field* number = xb::d4field(t, "ITEM_NBR");
      QCOMPARE(xb::d4packWith(t,
                              [&](xb::Table* copy) {  // group 2 numbered backwards
                                xb::d4tagSelect(copy, xb::d4tag(copy, "GROUP_KEY"));
                                // Counting down gives items 0, 1, 2, 3 the numbers 3, 2, 1, 0.
                                // Each stays one digit wide in its field and no record is removed,
                                // so the file keeps its length.
                                int n = 3;
                                for (int rc = xb::d4seekDouble(copy, 2); rc == xb::r4success;
                                     rc = xb::d4seekNextDouble(copy, 2))
                                  xb::f4assignN(number, " " + std::to_string(n--));
                                return xb::r4success;
                              }),
               xb::r4success);
    }
    QCOMPARE(xb::d4close(t), xb::r4success);
    const QByteArray table1 = readBytes(folder.dtlPath());
    const QByteArray index1 = readBytes(folder.dtlIndex());
    // Confirms the premise of the renumber rows: the size cannot give the mismatch away.
    if (!deleting) QCOMPARE(table1.size(), table0.size());
    // With oldIndex the pair is new table and old index, otherwise old table and new index. The
    // table must be closed by now, or its handle could write over the mix.
    QVERIFY(writeBytes(folder.dtlPath(), oldIndex ? table1 : table0));
    QVERIFY(writeBytes(folder.dtlIndex(), oldIndex ? index0 : index1));

    t = xb::d4open(folder.engine, folder.dtlPath());
    QVERIFY(t);
    // What is expected follows from the table alone, because the index has to be rebuilt from it
    // whichever side is older.
    const bool newTable = oldIndex;
    QStringList expected;
    if (!newTable)
      expected = QStringList{"0=G2I0.BMP", "1=G2I1.BMP", "2=G2I2.BMP", "3=G2I3.BMP"};
    else if (deleting)
      expected = QStringList{"0=G2I1.BMP", "1=G2I2.BMP", "2=G2I3.BMP"};
    else
      expected = QStringList{"3=G2I0.BMP", "2=G2I1.BMP", "1=G2I2.BMP", "0=G2I3.BMP"};
    QCOMPARE(walkGroup(t, 2), expected);
    xb::d4tagSelect(t, xb::d4tag(t, "GD_KEY"));
    // Looks up each number through GD_KEY as well, since a rebuilt GROUP_KEY says nothing about
    // the other tag. After the backward numbering, i = 3 picks "3=G2I0.BMP" and the seek must land
    // on that image.
    for (int i = 0; i < expected.size(); ++i) {
      const QString wanted = expected.filter(QRegularExpression("^" + QString::number(i) + "=")).value(0);
      QCOMPARE(xb::d4seek(t, key(2, i)), xb::r4success);
      QCOMPARE(QString::number(i) + "=" + QString::fromStdString(trimmed(xb::d4field(t, "IMAGE_NAME"))), wanted);
    }
  }

  // What a killed writer left beside the table goes with the next commit;
  // files of other names stay.
  void leftoversOfAKillRemoved() {
    Folder folder;
    makeLibrary(folder);
    // One leftover of the table and one of the index: a dot, the file's name, six letters or
    // digits, then .tmp.
    const QStringList left = {".GROUPDTL.DBF.a1B2c3.tmp", ".GROUPDTL.BXI.zzzzzz.tmp"};
    // Each differs from that pattern in one place: four characters instead of six, no leading dot,
    // another table's name, and something after .tmp.
    const QStringList others = {".GROUPDTL.DBF.keep.tmp", "GROUPDTL.DBF.tmp", ".GROUPHDR.DBF.a1B2c3.tmp",
                                ".GROUPDTL.DBF.a1B2c3.tmp.bak"};
    for (const QString& name : left + others) QVERIFY(writeBytes(folder.path(qPrintable(name)), "x"));
    xb::Table* t = xb::d4open(folder.engine, folder.dtlPath());
    QVERIFY(t);
    QCOMPARE(deleteItem(t, 1, 0), xb::r4success);
    QCOMPARE(xb::d4close(t), xb::r4success);
    // The table and its index are taken out of the listing, so what remains must be exactly the
    // four other files. A leftover that survived, or one of the others removed, breaks the
    // equality.
    QStringList now = QDir(folder.dir.path()).entryList(QDir::Files | QDir::Hidden);
    now.removeAll("GROUPDTL.DBF");
    now.removeAll("GROUPDTL.BXI");
    QStringList expected = others;
    expected.sort();
    QCOMPARE(now, expected);
  }

  // A link planted at a name the engine might write beside the table must
  // not redirect the write, and the table keeps its mode.
  void besideFileFollowsNoLink() {
    Folder folder;
    makeLibrary(folder);
    const std::string victim = folder.path("victim.txt");
    QVERIFY(writeBytes(victim, "keep me"));
    for (const std::string& name : {folder.dtlPath() + ".tmp", folder.dtlIndex() + ".tmp"})
      QCOMPARE(::symlink(victim.c_str(), name.c_str()), 0);
    // Set before the commits, since each replaces the file and the mode has to be carried over to
    // the new one.
    QCOMPARE(::chmod(folder.dtlPath().c_str(), 0640), 0);
    xb::Table* t = xb::d4open(folder.engine, folder.dtlPath());
    QVERIFY(t);
    // Three ways of writing follow: a pack with an edit, a plain pack and a reindex. All of them
    // must keep away from the links.
    QCOMPARE(deleteItem(t, 1, 0), xb::r4success);
    QCOMPARE(xb::d4go(t, 1), xb::r4success);
    xb::d4delete(t);
    QCOMPARE(xb::d4pack(t), xb::r4success);
    QCOMPARE(xb::d4reindex(t), xb::r4success);
    QCOMPARE(xb::d4close(t), xb::r4success);

    QCOMPARE(readBytes(victim), QByteArray("keep me"));
    for (const std::string& name : {folder.dtlPath(), folder.dtlIndex()}) {
      // isFile follows a link and would be true for one that points to a file, hence the separate
      // question about the link. A link renamed over the table would be caught here.
      const QFileInfo info(QString::fromStdString(name));
      QVERIFY2(!info.isSymLink() && info.isFile(), name.c_str());
    }
    struct stat st {};
    QCOMPARE(::stat(folder.dtlPath().c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries, leaving the permissions to
    // compare.
    QCOMPARE(st.st_mode & 07777, 0640u);
    t = xb::d4open(folder.engine, folder.dtlPath());
    QVERIFY(t);
    // Seven records less one from the renumbering delete and one from the plain pack.
    QCOMPARE(xb::d4recCount(t), 5L);
  }
};

// Runs under a core application without a GUI, so the test needs no display.
QTEST_GUILESS_MAIN(TestXbaseCommit)
#include "test_xbase_commit.moc"
