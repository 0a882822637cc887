// SPDX-License-Identifier: GPL-3.0-or-later
// Packing a library and unpacking it with the extractor started as its own
// process, the way the program's first run does.
#include "ArchiveKit.h"
#include "Leftovers.h"
#include "Pack.h"
#include "Payload.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <utime.h>

using bsxarc::Compression;

Q_DECLARE_METATYPE(bsxarc::Compression)

namespace {

QMap<QString, QByteArray> unpacked(const QString& appDir) {
  auto s = kit::snapshot(appDir + "/bsxlib");
  s.remove("bsxlib.exe");
  return s;
}

QByteArray packed(const QString& folder, Compression c) {
  bsxarc::Bytes payload;
  std::string error;
  if (!bsxarc::packFolder(folder.toStdString(), c, &payload, &error)) qWarning("%s", error.c_str());
  return kit::fromBytes(payload);
}

}  // namespace

class TestArchiveRoundTrip : public QObject {
  Q_OBJECT

  QTemporaryDir tmp_;
  QString lib_;

 private slots:
  void initTestCase() {
    QVERIFY(tmp_.isValid());
    lib_ = tmp_.filePath("BSXLIB");
    kit::makeLibrary(lib_);
    QDir().mkpath(lib_ + "/EMPTYDIR");  // folders travel even when empty
  }

  void packerCommandLine() {
    const QString app = tmp_.filePath("cli");
    QDir().mkpath(app + "/bsxlib");
    const QString exe = kit::exePath(app);
    kit::Run p = kit::runPacker({lib_, exe});
    QVERIFY2(p.finished && p.exitCode == 0, p.stdErr.constData());
    // Data, which no home need be able to run.
    const QFile::Permissions mode = QFileInfo(exe).permissions();
    QVERIFY(mode & QFile::ReadOther);
    QVERIFY(!(mode & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther)));

    const QString log = tmp_.filePath("cli.log");
    kit::Run r = kit::runExtractor(app, {"-d", "-o"}, log);
    QVERIFY2(r.finished && r.exitCode == 0, r.stdErr.constData());
    QCOMPARE(unpacked(app), kit::snapshot(lib_));

    // Each file is put in place once, the marker after all others, and its
    // time is not before any other file's.
    QStringList order = QString::fromUtf8(fileBytes(log)).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(order.size(), 8);
    QCOMPARE(order.last(), QString("PICS/BEARD39.PIC"));
    QCOMPARE(order.removeDuplicates(), 0);
    const QDateTime markerTime = QFileInfo(app + "/bsxlib/PICS/BEARD39.PIC").lastModified();
    for (const QString& f : order)
      QVERIFY2(QFileInfo(app + "/bsxlib/" + f).lastModified() <= markerTime, qPrintable(f));
  }

  void packerRefuses_data() {
    QTest::addColumn<QString>("problem");
    QTest::newRow("no marker") << "nomarker";
    QTest::newRow("symlink in the library") << "symlink";
    QTest::newRow("missing folder") << "missing";
  }
  void packerRefuses() {
    QFETCH(QString, problem);
    const QString dir = tmp_.filePath("bad-" + problem);
    kit::makeLibrary(dir);
    if (problem == "nomarker") QFile::remove(dir + "/PICS/BEARD39.PIC");
    if (problem == "symlink") QFile::link("/etc/hostname", dir + "/PICS/LINK.PIC");
    if (problem == "missing") QDir(dir).removeRecursively();
    const QString out = tmp_.filePath("bad-" + problem + ".exe");
    kit::Run p = kit::runPacker({dir, out});
    QVERIFY(p.finished);
    QVERIFY(p.exitCode != 0);
    QVERIFY(!p.stdErr.isEmpty());
    QVERIFY(!QFileInfo::exists(out));
    QVERIFY(!QFileInfo::exists(out + ".part"));
  }

  void reproducible_data() {
    QTest::addColumn<Compression>("compression");
    QTest::newRow("gzip") << Compression::Gzip;
    QTest::newRow("xz") << Compression::Xz;
  }
  void reproducible() {
    QFETCH(Compression, compression);
    const QByteArray first = packed(lib_, compression);
    QVERIFY(!first.isEmpty());
    // Other file times and another packing time give the same bytes.
    const QString touched = lib_ + "/PICS/ZZTOP.PIC";
    struct utimbuf times {
      123456789, 123456789
    };
    QCOMPARE(::utime(touched.toLocal8Bit().constData(), &times), 0);
    QTest::qWait(1100);
    QCOMPARE(packed(lib_, compression), first);
  }

  void bothCompressions_data() { reproducible_data(); }
  void bothCompressions() {
    QFETCH(Compression, compression);
    const QString app = tmp_.filePath(compression == Compression::Gzip ? "gz" : "xz");
    QVERIFY(kit::installPayload(app, packed(lib_, compression)));
    kit::Run r = kit::runExtractor(app, {"-d", "-o"});
    QVERIFY2(r.finished && r.exitCode == 0, r.stdErr.constData());
    QCOMPARE(unpacked(app), kit::snapshot(lib_));
  }

  void markerInAnyCase() {
    // The marker is found by name whatever its case, and still comes last.
    const QByteArray tar = kit::makeTar({{"Pics/Beard39.pic", kit::TarEntry::File, "m", {}},
                                         {"Pics/Zz.pic", kit::TarEntry::File, "z", {}},
                                         {"a.dbf", kit::TarEntry::File, "a", {}}});
    const QString app = tmp_.filePath("case");
    QVERIFY(kit::installPayload(app, tar));
    const QString log = tmp_.filePath("case.log");
    kit::Run r = kit::runExtractor(app, {"-d", "-o"}, log);
    QVERIFY2(r.finished && r.exitCode == 0, r.stdErr.constData());
    QCOMPARE(fileBytes(log), QByteArray("Pics/Zz.pic\na.dbf\nPics/Beard39.pic\n"));
    QCOMPARE(fileBytes(app + "/bsxlib/Pics/Beard39.pic"), QByteArray("m"));
  }

  void secondRunOverwrites() {
    const QString app = tmp_.filePath("twice");
    QVERIFY(kit::installPayload(app, packed(lib_, Compression::Gzip)));
    QCOMPARE(kit::runExtractor(app, {"-d", "-o"}).exitCode, 0);
    // A damaged and a half-finished library are made whole again.
    QVERIFY(writeFileBytes(app + "/bsxlib/GROUPHDR.DBF", "x"));
    QVERIFY(writeFileBytes(app + "/bsxlib/IMAGES/RTIMAGE.BMP", QByteArray(400000, 'y')));
    QVERIFY(QFile::remove(app + "/bsxlib/PICS/BEARD39.PIC"));
    // A link where a file goes is replaced, not written through.
    QVERIFY(QFile::remove(app + "/bsxlib/PICS/ZZTOP.PIC"));
    QVERIFY(QFile::link(app + "/bsxlib/GROUPHDR.BXI", app + "/bsxlib/PICS/ZZTOP.PIC"));
    kit::Run r = kit::runExtractor(app, {"-o", "-d"});
    QVERIFY2(r.finished && r.exitCode == 0, r.stdErr.constData());
    QCOMPARE(unpacked(app), kit::snapshot(lib_));
    // Combined switches too.
    QCOMPARE(kit::runExtractor(app, {"-do"}).exitCode, 0);
    QCOMPARE(unpacked(app), kit::snapshot(lib_));
  }

  // An unpack killed before its renames left its files; one running now keeps its own.
  void leftoversOfAKilledUnpackGo() {
    const QString app = tmp_.filePath("killed");
    QVERIFY(kit::installPayload(app, packed(lib_, Compression::Gzip)));
    const QString gone = QString::number(goneProcessId());
    const QString live = QString::number(QCoreApplication::applicationPid());
    const QStringList cleared = {".bsxtmp." + gone + ".1", "PICS/.bsxtmp." + gone + ".12",
                                 "IMAGES/.bsxtmp." + gone + ".3"};
    const QStringList kept = {"PICS/.bsxtmp." + live + ".1", "PICS/.bsxtmp." + gone + ".x1",
                              "PICS/bsxtmp." + gone + ".1", "NOTES/.bsxtmp." + gone + ".1"};
    for (const QString& name : cleared + kept) QVERIFY(writeFileBytes(app + "/bsxlib/" + name, "x"));
    kit::Run r = kit::runExtractor(app, {"-d", "-o"});
    QVERIFY2(r.finished && r.exitCode == 0, r.stdErr.constData());
    for (const QString& name : cleared) QVERIFY2(!QFileInfo::exists(app + "/bsxlib/" + name), qPrintable(name));
    for (const QString& name : kept) QVERIFY2(QFileInfo::exists(app + "/bsxlib/" + name), qPrintable(name));
  }

  void withoutOverwriteRefuses() {
    const QString app = tmp_.filePath("noover");
    QVERIFY(kit::installPayload(app, packed(lib_, Compression::Gzip)));
    QCOMPARE(kit::runExtractor(app, {"-d", "-o"}).exitCode, 0);
    QVERIFY(writeFileBytes(app + "/bsxlib/PICS/ZZTOP.PIC", "changed"));
    QVERIFY(QFile::remove(app + "/bsxlib/PICS/BEARD39.PIC"));
    const auto before = kit::snapshot(app);
    kit::Run r = kit::runExtractor(app, {"-d"});
    QVERIFY(r.finished);
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.stdErr.contains("exists"));
    QCOMPARE(kit::snapshot(app), before);
  }

  void withoutFoldersFlattens() {
    const QString app = tmp_.filePath("flat");
    QVERIFY(kit::installPayload(app, packed(lib_, Compression::Gzip)));
    const QString log = tmp_.filePath("flat.log");
    kit::Run r = kit::runExtractor(app, {"-o"}, log);
    QVERIFY2(r.finished && r.exitCode == 0, r.stdErr.constData());
    const QStringList names = unpacked(app).keys();
    QCOMPARE(names, QStringList({"BEARD01.PIC", "BEARD39.PIC", "EMPTY.PIC", "GROUPDTL.DBF", "GROUPHDR.BXI",
                                 "GROUPHDR.DBF", "RTIMAGE.BMP", "ZZTOP.PIC"}));
    QCOMPARE(fileBytes(app + "/bsxlib/RTIMAGE.BMP"), fileBytes(lib_ + "/IMAGES/RTIMAGE.BMP"));
    QVERIFY(fileBytes(log).endsWith("\nBEARD39.PIC\n"));
  }

  void unpacksBesideTheArchiveFromAnyFolder() {
    const QString app = tmp_.filePath("elsewhere");
    QVERIFY(kit::installPayload(app, packed(lib_, Compression::Gzip)));
    const QString other = tmp_.filePath("cwd");
    QDir().mkpath(other);
    kit::Run r = kit::runExtractor(app, {"-d", "-o"}, {}, other);
    QVERIFY2(r.finished && r.exitCode == 0, r.stdErr.constData());
    QCOMPARE(unpacked(app), kit::snapshot(lib_));
    QVERIFY(kit::snapshot(other).isEmpty());
  }

  // A package strips its programs; the archive lies apart, so a stripped
  // extractor unpacks the same, beside the archive or into a folder named.
  void strippedExtractorUnpacks_data() {
    QTest::addColumn<bool>("folderNamed");
    QTest::newRow("beside the archive") << false;
    QTest::newRow("into a folder named") << true;
  }
  void strippedExtractorUnpacks() {
    QFETCH(bool, folderNamed);
    const QString strip = QStandardPaths::findExecutable("strip");
    if (strip.isEmpty()) QSKIP("strip is not installed");
    const QString stripped = tmp_.filePath("stripped-extractor");
    QFile::remove(stripped);
    QCOMPARE(QProcess::execute(strip, {"-o", stripped, BSX_EXTRACTOR}), 0);
    QVERIFY(QFileInfo(stripped).size() < QFileInfo(BSX_EXTRACTOR).size());

    const QString app = tmp_.filePath(folderNamed ? "strip-named" : "strip-beside");
    QVERIFY(kit::installPayload(app, packed(lib_, Compression::Xz)));
    const QString target = folderNamed ? tmp_.filePath("strip-target") : app + "/bsxlib";
    QDir().mkpath(target);
    QStringList args{"-d", "-o", kit::exePath(app)};
    if (folderNamed) args << target;
    kit::Run r = kit::runExtractorWith(stripped, args, tmp_.path());
    QVERIFY2(r.finished && r.exitCode == 0, r.stdErr.constData());
    auto there = kit::snapshot(target);
    there.remove("bsxlib.exe");
    QCOMPARE(there, kit::snapshot(lib_));
    if (folderNamed) QCOMPARE(kit::snapshot(app + "/bsxlib").keys(), QStringList{"bsxlib.exe"});
  }

  void usage_data() {
    // "A" stands for the archive.
    QTest::addColumn<QStringList>("args");
    QTest::newRow("unknown switch") << QStringList{"-x", "A"};
    QTest::newRow("lone dash") << QStringList{"-", "A"};
    QTest::newRow("no archive") << QStringList{"-d", "-o"};
    QTest::newRow("three names") << QStringList{"-d", "A", "bsxlib", "bsxlib"};
  }
  void usage() {
    QFETCH(QStringList, args);
    const QString app = tmp_.filePath("usage");
    QVERIFY(kit::installPayload(app, packed(lib_, Compression::Gzip)));
    args.replaceInStrings(QRegularExpression("^A$"), kit::exePath(app));
    kit::Run r = kit::runExtractorWith(BSX_EXTRACTOR, args, app);
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(kit::snapshot(app + "/bsxlib").keys(), QStringList{"bsxlib.exe"});
  }
};

QTEST_GUILESS_MAIN(TestArchiveRoundTrip)
#include "test_archive_roundtrip.moc"
