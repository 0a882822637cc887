// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged and hostile archives: each is refused as a whole, and nothing is
// written anywhere, neither below the library folder nor beside it.
#include "ArchiveKit.h"
#include "Payload.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using kit::TarEntry;

Q_DECLARE_METATYPE(QList<kit::TarEntry>)

namespace {

// Entries a faulty one-pass extractor would already have written before it met
// the bad one.
QList<TarEntry> goodEntries() {
  return {{"GROUPHDR.DBF", TarEntry::File, "table", {}},
          {"PICS", TarEntry::Folder, {}, {}},
          {"PICS/BEARD39.PIC", TarEntry::File, "marker", {}}};
}

QByteArray goodPayload() { return kit::makeTar(goodEntries()); }

QByteArray withTrailer(const QByteArray& payload) {
  return payload + kit::fromBytes(bsxarc::makeTrailer(kit::toBytes(payload)));
}

}  // namespace

class TestArchiveRefusals : public QObject {
  Q_OBJECT

  QTemporaryDir tmp_;
  int case_ = 0;

  // root/ holds a bystander file and app/bsxlib/bsxlib.exe; the whole of root
  // must look the same after the run.
  QString freshRoot() {
    const QString root = tmp_.filePath(QString::number(++case_));
    writeFileBytes(root + "/bystander.txt", "untouched");
    QDir().mkpath(root + "/app/bsxlib");
    return root;
  }

  void expectRefusal(const QString& root, const QStringList& args = {"-d", "-o"}) {
    const auto before = kit::snapshot(root);
    kit::Run r = kit::runExtractor(root + "/app", args);
    QVERIFY(r.finished);
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.stdErr.startsWith("bsxlib-extractor: "));
    QCOMPARE(kit::snapshot(root), before);
  }

 private slots:
  void initTestCase() { QVERIFY(tmp_.isValid()); }

  void goodPayloadIsAccepted_data() {
    QTest::addColumn<QByteArray>("front");
    QTest::newRow("the archive alone") << QByteArray();
    // A folder laid out by an earlier version holds its archive behind its own extractor.
    QTest::newRow("behind an extractor program") << fileBytes(BSX_EXTRACTOR);
  }
  void goodPayloadIsAccepted() {
    // The baseline the other cases change one thing of.
    QFETCH(QByteArray, front);
    const QString root = freshRoot();
    QVERIFY(kit::installRaw(root + "/app", front + withTrailer(goodPayload())));
    kit::Run r = kit::runExtractor(root + "/app", {"-d", "-o"});
    QVERIFY2(r.exitCode == 0, r.stdErr.constData());
    QCOMPARE(fileBytes(root + "/app/bsxlib/PICS/BEARD39.PIC"), QByteArray("marker"));
  }

  void damaged_data() {
    QTest::addColumn<QByteArray>("tail");  // the archive file's bytes
    const QByteArray payload = goodPayload();
    const QByteArray whole = withTrailer(payload);
    const qsizetype p = payload.size();
    auto flipped = [&](qsizetype at) {
      QByteArray b = whole;
      b[at] = char(b[at] ^ 0x01);
      return b;
    };
    QTest::newRow("payload byte in the middle") << flipped(p / 2);
    QTest::newRow("first payload byte") << flipped(0);
    QTest::newRow("last payload byte") << flipped(p - 1);
    QTest::newRow("digest byte") << flipped(p + 8 + 5);
    QTest::newRow("length byte") << flipped(p);
    QTest::newRow("magic byte") << flipped(whole.size() - 1);
    QTest::newRow("truncated by one byte") << whole.left(whole.size() - 1);
    QTest::newRow("truncated to half") << whole.left(whole.size() / 2);
    QTest::newRow("trailer only") << whole.right(qsizetype(bsxarc::TrailerSize));
    QTest::newRow("no payload at all") << QByteArray();
    QByteArray huge = whole;
    huge[p + 7] = char(0x7f);  // a length far beyond the file
    QTest::newRow("length beyond the file") << huge;
    QByteArray zero = whole;
    for (int i = 0; i < 8; ++i) zero[p + i] = 0;
    QTest::newRow("length zero") << zero;
    // A digest that matches bytes which are no archive, or an archive cut off
    // inside its last file, after whole entries a one-pass reader would write.
    QTest::newRow("not an archive") << withTrailer(QByteArray(4096, 'q'));
    QList<TarEntry> big = goodEntries();
    QByteArray noise(300000, Qt::Uninitialized);
    quint32 x = 12345;
    for (char& c : noise) c = char((x = x * 1103515245u + 12345u) >> 24);
    big.append({"IMAGES/NOISE.BMP", TarEntry::File, noise, {}});
    for (auto c : {bsxarc::Compression::Gzip, bsxarc::Compression::Xz}) {
      const QByteArray tar = kit::makeTar(big, c);
      QTest::addRow("cut-off %s archive", c == bsxarc::Compression::Gzip ? "gzip" : "xz")
          << withTrailer(tar.left(tar.size() * 6 / 10));
    }
    // Cut inside gzip's own 8-byte trailer: libarchive fails to open it and has
    // no error text to give.
    for (int cut : {1, 4, 8}) {
      const QByteArray tar = kit::makeTar(goodEntries());
      QTest::addRow("gzip stream short of its last %d bytes", cut) << withTrailer(tar.left(tar.size() - cut));
    }
  }
  void damaged() {
    QFETCH(QByteArray, tail);
    const QString root = freshRoot();
    QVERIFY(kit::installRaw(root + "/app", tail));
    expectRefusal(root);
  }

  void hostile_data() {
    QTest::addColumn<QList<TarEntry>>("entries");
    const QString outside = tmp_.filePath("outside");
    auto with = [](const TarEntry& bad) {
      QList<TarEntry> e = goodEntries();
      e.append(bad);
      return e;
    };
    QTest::newRow("parent") << with({"../evil", TarEntry::File, "x", {}});
    QTest::newRow("grandparent") << with({"../../evil", TarEntry::File, "x", {}});
    QTest::newRow("parent inside") << with({"a/../../evil", TarEntry::File, "x", {}});
    // Absolute names point into this test's folders, so a write shows up.
    QTest::newRow("absolute") << with({(tmp_.filePath("abs") + "/evil").toUtf8(), TarEntry::File, "x", {}});
    QTest::newRow("absolute folder") << with({(tmp_.filePath("absdir") + "/").toUtf8(), TarEntry::Folder, {}, {}});
    QTest::newRow("empty component") << with({"PICS//X.PIC", TarEntry::File, "x", {}});
    QTest::newRow("dot component") << with({"./X.PIC", TarEntry::File, "x", {}});
    QTest::newRow("backslashes") << with({"..\\..\\evil", TarEntry::File, "x", {}});
    QTest::newRow("symlink") << with({"PICS/LINK.PIC", TarEntry::Symlink, {}, "/etc/passwd"});
    QTest::newRow("symlink to a folder") << QList<TarEntry>{{"IMAGES", TarEntry::Symlink, {}, outside.toUtf8()},
                                                            {"IMAGES/EVIL.BMP", TarEntry::File, "x", {}},
                                                            {"PICS/BEARD39.PIC", TarEntry::File, "marker", {}}};
    QTest::newRow("hard link") << with({"PICS/HARD.PIC", TarEntry::Hardlink, {}, "GROUPHDR.DBF"});
    QTest::newRow("hard link outside") << with({"PASSWD", TarEntry::Hardlink, {}, "/etc/passwd"});
    QTest::newRow("character device") << with({"NULL", TarEntry::CharDevice, {}, {}});
    QTest::newRow("fifo") << with({"FIFO", TarEntry::Fifo, {}, {}});
    QTest::newRow("same file twice") << with({"GROUPHDR.DBF", TarEntry::File, "again", {}});
    QTest::newRow("same file in other case") << with({"grouphdr.dbf", TarEntry::File, "again", {}});
    QTest::newRow("file in the place of a folder") << with({"PICS/BEARD39.PIC/X", TarEntry::File, "x", {}});
    QTest::newRow("no marker") << QList<TarEntry>{{"GROUPHDR.DBF", TarEntry::File, "table", {}}};
    QTest::newRow("marker is a folder") << QList<TarEntry>{{"GROUPHDR.DBF", TarEntry::File, "t", {}},
                                                           {"PICS/BEARD39.PIC", TarEntry::Folder, {}, {}}};
    QTest::newRow("empty archive") << QList<TarEntry>{};
  }
  void hostile() {
    QFETCH(QList<TarEntry>, entries);
    const QString root = freshRoot();
    QDir().mkpath(tmp_.filePath("outside"));
    QVERIFY(kit::installPayload(root + "/app", kit::makeTar(entries)));
    const auto outsideBefore = kit::snapshot(tmp_.filePath("outside"));
    expectRefusal(root);
    QVERIFY(!QFileInfo::exists(tmp_.filePath("abs")));
    QVERIFY(!QFileInfo::exists(tmp_.filePath("absdir")));
    QVERIFY(!QFileInfo::exists(tmp_.filePath("evil")));
    QCOMPARE(kit::snapshot(tmp_.filePath("outside")), outsideBefore);
  }

  void hostileTargetFolder_data() {
    QTest::addColumn<QString>("setup");
    QTest::newRow("folder is a link to outside") << "linkedfolder";
    QTest::newRow("folder where a file goes") << "folderforfile";
    QTest::newRow("file where a folder goes") << "fileforfolder";
  }
  void hostileTargetFolder() {
    // What already lies in the library folder can lead writes astray as well.
    QFETCH(QString, setup);
    const QString root = freshRoot();
    const QString lib = root + "/app/bsxlib";
    const QString outside = root + "/outside";
    QDir().mkpath(outside);
    if (setup == "linkedfolder") QVERIFY(QFile::link(outside, lib + "/PICS"));
    if (setup == "folderforfile") QVERIFY(QDir().mkpath(lib + "/GROUPHDR.DBF"));
    if (setup == "fileforfolder") QVERIFY(writeFileBytes(lib + "/PICS", "plain file"));
    QVERIFY(kit::installPayload(root + "/app", goodPayload()));
    expectRefusal(root);
  }
};

QTEST_GUILESS_MAIN(TestArchiveRefusals)
#include "test_archive_refusals.moc"
