// SPDX-License-Identifier: GPL-3.0-or-later
// Staging the application folder from a built library and data folder.
#include "ArchiveKit.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Runs the CMake staging script as a child process and checks the application folder it produces.
// initTestCase builds the inputs once, a sample library and a small data folder, and the later
// slots leave these unchanged while staging into folders of their own under tmp_. The stamp and
// depfile paths are the same for all runs, so a slot that reads them must do so after its own
// stage call.
class TestArchiveAppDir : public QObject {
  Q_OBJECT

  QTemporaryDir tmp_;

  // Runs the staging script; an empty library or data argument leaves that part out.
  bool stage(const QString& appdir, const QString& library, const QString& data, QByteArray* log = nullptr) {
    QProcess p;
    // CMake needs the -D definitions ahead of -P to make them visible in the script.
    p.start(BSX_CMAKE, {"-DAPPDIR=" + appdir, "-DLIBRARY=" + library, "-DDATA=" + data, "-DPACKER=" BSX_MKARCHIVE,
                        "-DSTAMP=" + tmp_.filePath("stage.stamp"), "-DDEPFILE=" + tmp_.filePath("stage.d"), "-P",
                        BSX_STAGE_SCRIPT});
    // A failed start, a timeout, a crash and a non-zero exit all count as failure; the log is
    // filled in either way.
    const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (log) *log = p.readAllStandardError();
    return ok;
  }

 private slots:
  void initTestCase() {
    QVERIFY(tmp_.isValid());
    kit::makeLibrary(tmp_.filePath("stdlib/BSXLIB"));
    writeFileBytes(tmp_.filePath("bsxdata/BSXDATA/TOON0.BMP"), "strip");
    writeFileBytes(tmp_.filePath("bsxdata/BSXDATA/qxtune1.mid"), "tune");
  }

  void layout() {
    const QString appdir = tmp_.filePath("appdir");
    // Left-overs of an earlier staging go.
    writeFileBytes(appdir + "/BSX.INI", "[Bumblesnoot]");
    writeFileBytes(appdir + "/bsxlib/PICS/BEARD39.PIC", "stale");
    QVERIFY(stage(appdir, tmp_.filePath("stdlib/BSXLIB"), tmp_.filePath("bsxdata/BSXDATA")));
    // The exact list also shows that BSX.INI and the old PICS folder are gone. Map keys sort by
    // character code, so "BSXDATA" comes before "bsxlib".
    QCOMPARE(kit::snapshot(appdir).keys(),
             QStringList({"BSXDATA", "BSXDATA/TOON0.BMP", "BSXDATA/qxtune1.mid", "bsxlib", "bsxlib/bsxlib.exe"}));
    QVERIFY(!QFileInfo(appdir + "/bsxlib/bsxlib.exe").isExecutable());
    QCOMPARE(fileBytes(appdir + "/BSXDATA/TOON0.BMP"), QByteArray("strip"));

    // The extractor unpacks the staged archive in place.
    kit::Run r = kit::runExtractor(appdir, {"-d", "-o"});
    QVERIFY2(r.finished && r.exitCode == 0, r.stdErr.constData());
    auto unpacked = kit::snapshot(appdir + "/bsxlib");
    // The archive lies in the folder it unpacks into and the source library has no such file, so
    // it is taken out before comparing.
    unpacked.remove("bsxlib.exe");
    QCOMPARE(unpacked, kit::snapshot(tmp_.filePath("stdlib/BSXLIB")));

    // The depfile names the library's files, so changing one restages.
    const QByteArray deps = fileBytes(tmp_.filePath("stage.d"));
    // The rule's target must be the stamp file, since the build compares its age with the files
    // after the colon.
    QVERIFY(deps.startsWith(tmp_.filePath("stage.stamp").toUtf8() + ":"));
    QVERIFY(deps.contains(tmp_.filePath("stdlib/BSXLIB/PICS/ZZTOP.PIC").toUtf8()));
    QVERIFY(deps.contains(tmp_.filePath("bsxdata/BSXDATA/qxtune1.mid").toUtf8()));
  }

  void partsLeftOut() {
    const QString appdir = tmp_.filePath("appdir-none");
    QVERIFY(stage(appdir, {}, {}));
    QVERIFY(kit::snapshot(appdir).isEmpty());
    // Staging again into the same folder with only data given must add BSXDATA and no bsxlib.
    QVERIFY(stage(appdir, {}, tmp_.filePath("bsxdata/BSXDATA")));
    QCOMPARE(kit::snapshot(appdir).keys(), QStringList({"BSXDATA", "BSXDATA/TOON0.BMP", "BSXDATA/qxtune1.mid"}));
  }

  void libraryWithoutMarker() {
    // An archive without its marker would keep start-up waiting: none is staged.
    const QString lib = tmp_.filePath("short/BSXLIB");
    kit::makeLibrary(lib);
    QVERIFY(QFile::remove(lib + "/PICS/BEARD39.PIC"));
    const QString appdir = tmp_.filePath("appdir-short");
    QByteArray log;
    // A missing marker is no failure: the script succeeds, names the marker on standard error and
    // still stages the data.
    QVERIFY(stage(appdir, lib, tmp_.filePath("bsxdata/BSXDATA"), &log));
    QVERIFY(log.contains("BEARD39.PIC"));
    QVERIFY(!QFileInfo::exists(appdir + "/bsxlib"));
    QVERIFY(QFileInfo::exists(appdir + "/BSXDATA/TOON0.BMP"));
  }

  // An empty library argument skips that part, but a path that does not exist must fail the
  // staging.
  void missingLibraryFails() { QVERIFY(!stage(tmp_.filePath("appdir-missing"), tmp_.filePath("nowhere"), {})); }
};

QTEST_GUILESS_MAIN(TestArchiveAppDir)
#include "test_archive_appdir.moc"
