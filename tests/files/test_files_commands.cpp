// SPDX-License-Identifier: GPL-3.0-or-later
// New, Open, Save and Copy on the fixture library, driven through the main
// window's menu with the fake platform answering the dialogs.
#include "FilesSession.h"
#include "MainWindowControls.h"

#include "FileBytes.h"
#include "ShownMessages.h"
#include "app/BSXModule.h"
#include "compose/PictureBox.h"
#include "core/QtPlatform.h"
#include "files/FileCommands.h"
#include "files/PictureFiles.h"
#include "library/EngineCheck.h"
#include "model/CompositionState.h"
#include "paint/PaintCommands.h"
#include "paint/PaintState.h"
#include "raster/BsnFormat.h"
#include "raster/ItemKey.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

namespace {

// Everything of the picture that a refused or failed command must leave alone.
struct Snapshot {
  CurrentItems items;
  quint32 paintColor;
  short count;
  std::array<PaintPoint, PaintState::MaxPoints> points;
  QImage image;
  QString caption;
  QList<QImage> buttons;

  // The items and paint come from the program's global state, the rest from the form. The values
  // are listed in the order the members are declared, so a new member needs its value at the same
  // place here.
  static Snapshot of(const FilesSession& s) {
    QList<QImage> buttons;
    for (PictureBox* b : controls(s.form).picOptionButton) buttons << b->image();
    return {composition().currentItems,
            paintState().paintColor,
            paintState().pointCount,
            paintState().points,
            s.picture(),
            s.form->windowTitle(),
            buttons};
  }
  // Compares member by member. QImage compares pixels, so a picture drawn again to the same result
  // still counts as unchanged.
  bool operator==(const Snapshot&) const = default;
};

// A picture with items and paint, loaded from a file so the caption names it.
void composeAndName(FilesSession& s) {
  // Saving leaves the caption as it was, so the file is opened again to put its name there. Open
  // also sets the paint colour back to white, and the save's own message is cleared so that tests
  // can count from zero.
  s.choose({{0, 1}, {4, 2}});
  s.paintAt(200, 200, 0x000000FF);
  s.paintAt(5, 5, 0x0000FF00);
  const QString path = s.pictures() + QStringLiteral("first.bsn");
  s.saveAs(path);
  s.open(path);
  s.fake.messages.clear();
}

// The message an unexpected failure shows under procedure.

// The fake for everything but the clipboard, which is the system's.
class SystemClipboard : public FakePlatform {
 public:
  // Only this call goes to the real platform; messages and dialogs are still recorded by the fake,
  // so the test can check that none appeared.
  void setClipboardImage(const QImage& image) override { real_.setClipboardImage(image); }

 private:
  QtPlatform real_;
};

// Caps the size of files this process can write while it lives. A write past the cap raises
// SIGXFSZ, which would end the process by default; with the signal ignored the write fails with an
// error the program can report.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limit = saved_;
    // Only the soft limit is lowered. The hard one stays, so the destructor may raise the soft
    // limit again without privileges.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

 private:
  rlimit saved_{};
};

}  // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// one of the same name. Each test builds its own FilesSession first, because composition() and
// paintState() are reached globally.
class FilesCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void emptyPictureFile() {
    FilesSession s;
    QVERIFY(s.ok());
    const QString path = s.pictures() + QStringLiteral("empty.bsn");
    s.saveAs(path);
    // The smallest file is 18 bytes: 2 of header, seven 2-byte items that are all -1 for an empty
    // group, and a 2-byte paint count of 0.
    QCOMPARE(fileBytes(path), QByteArray::fromHex("0010FFFFFFFFFFFFFFFFFFFFFFFFFFFF0000"));
    QCOMPARE(messageTexts(s.fake), QStringList{files::PictureSavedText});
    QCOMPARE(s.fake.messages[0].caption, QStringLiteral("Bumblesnoot"));
    QCOMPARE(s.fake.messages[0].icon, Platform::Icon::None);
  }

  void groupTwoItemFive() {
    FixtureOptions options;
    // Items count from 0, so the third group needs six of them for item 5 to exist.
    options.itemCounts = {3, 2, 6, 0, 5, 2, 1};
    FilesSession s(options);
    QVERIFY(s.ok());
    s.choose({{2, 5}});
    const QString path = s.pictures() + QStringLiteral("nose.bsn");
    s.saveAs(path);
    // The items start after the 2 header bytes, so group 2 sits at 2 + 2 * 2 = 6. Its 5 is stored
    // low byte first as 05 00, and the six other groups stay FFFF.
    QCOMPARE(fileBytes(path).mid(2, 14), QByteArray::fromHex("FFFFFFFF0500FFFFFFFFFFFFFFFF"));
  }

  // A full paint list comes back pixel for pixel, and the caption names the file.
  void roundTripFullPaint() {
    FilesSession s;
    QVERIFY(s.ok());
    s.choose({{0, 2}, {1, 1}, {2, 0}, {4, 3}, {6, 0}});
    for (int i = 0; i < 100; ++i) {
      // The low byte 2i + 1 runs from 1 to 199 without repeating, so no two points share a colour
      // and a swapped pair would show. Point 0 gets 0x0000FA01 and point 99 gets 0x004F97C7.
      const quint32 colour = (quint32(i * 2 + 1) & 0xFF) | (quint32(250 - i) << 8) | (quint32(i * 37 % 256) << 16);
      // Ten columns 39 apart and ten rows 38 apart, from (8, 8) to (359, 350).
      s.paintAt(8 + (i % 10) * 39, 8 + (i / 10) * 38, colour);
    }
    QCOMPARE(paintState().pointCount, short(100));
    const QImage painted = s.picture();
    // Items and points are copied here because New, further down, clears the originals.
    const CurrentItems items = composition().currentItems;
    const auto points = paintState().points;

    const QString path = s.pictures() + QStringLiteral("full.bsn");
    s.saveAs(path);
    // 18 fixed bytes and 12 for each of the 100 points.
    QCOMPARE(fileBytes(path).size(), 1218);
    controls(s.form).FILENEW->trigger();
    QCOMPARE(paintState().pointCount, short(0));
    // Shows that New really removed the paint; otherwise the comparison after Open could pass on
    // what was left from before.
    QVERIFY(s.picture() != painted);

    s.open(path);
    QCOMPARE(s.form->windowTitle(), QStringLiteral("Bumblesnoot (full.bsn)"));
    QCOMPARE(composition().currentItems, items);
    QCOMPARE(paintState().pointCount, short(100));
    QCOMPARE(paintState().points, points);
    // The current colour is white after Open, not the colour of the last point painted.
    QCOMPARE(paintState().paintColor, quint32(0x00FFFFFF));
    QCOMPARE(s.picture(), painted);

    // The list is full again: the next click is refused with the warning.
    s.fake.messages.clear();
    s.paintAt(300, 300, 0x00123456);
    QCOMPARE(messageTexts(s.fake), QStringList{paint::FullText});
    QCOMPARE(s.picture(), painted);
  }

  void shorterOverLonger() {
    FilesSession s;
    QVERIFY(s.ok());
    s.choose({{0, 0}});
    for (int i = 0; i < 5; ++i) s.paintAt(20 + 60 * i, 300, 0x00000080u + quint32(i));
    const QString path = s.pictures() + QStringLiteral("face.bsn");
    s.saveAs(path);
    // Five points make 78 bytes, longer than the empty picture that is saved over them.
    QCOMPARE(fileBytes(path).size(), 18 + 12 * 5);
    controls(s.form).FILENEW->trigger();
    s.saveAs(path);
    // The second save must leave 18 bytes. Writing over the old file without cutting it would
    // leave the last 60 of its 78 bytes behind.
    QCOMPARE(fileBytes(path), raster::bsn::encode(raster::bsn::Picture{}));
  }

  // The columns are the name given in the dialog, the name found on disk and whether the content
  // is a bitmap. A name without an extension gets .bsn first, and then the last three letters, in
  // either case, choose the format.
  void saveNames_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("bitmap");
    QTest::newRow("face") << "face"
                          << "face.bsn" << false;
    QTest::newRow("face.bmp") << "face.bmp"
                              << "face.bmp" << true;
    QTest::newRow("FACE.BMP") << "FACE.BMP"
                              << "FACE.BMP" << true;
    QTest::newRow("face.txt") << "face.txt"
                              << "face.txt" << false;
    QTest::newRow("face.xbmp: only the last three count") << "face.xbmp"
                                                          << "face.xbmp" << true;
    QTest::newRow("facebmp gets the extension first") << "facebmp"
                                                      << "facebmp.bsn" << false;
    // The longest name a folder takes: the hidden file beside it must be no longer.
    const QString longest(251, QLatin1Char('f'));
    // 251 letters and the 4 of the extension make 255 bytes, the usual limit for one name. A
    // temporary name made by adding to this one would be too long to create.
    QTest::newRow("255 bytes") << longest + ".bsn" << longest + ".bsn" << false;
    QTest::newRow("255 bytes with the extension added") << longest << longest + ".bsn" << false;
    QTest::newRow("255 bytes, bitmap") << longest + ".BMP" << longest + ".BMP" << true;
  }
  void saveNames() {
    QFETCH(QString, answer);
    QFETCH(QString, written);
    QFETCH(bool, bitmap);
    FilesSession s;
    QVERIFY(s.ok());
    s.choose({{1, 0}, {4, 1}});
    s.paintAt(100, 30, 0x00FF8000);
    // A caption that differs from all the names saved here, so the last check can show that saving
    // does not change it.
    s.form->subSetPictureName(QStringLiteral("kept.bsn"));
    s.saveAs(s.pictures() + answer);

    // Comparing the whole listing also catches a second file, such as one with .bsn added to a
    // name that already had an extension.
    QCOMPARE(QDir(s.pictures()).entryList(QDir::Files), QStringList{written});
    const QByteArray bytes = fileBytes(s.pictures() + written);
    if (bitmap) {
      QCOMPARE(messageTexts(s.fake), QStringList{files::BitmapCreatedText});
      QVERIFY(bytes.startsWith("BM"));
      QCOMPARE(int(quint8(bytes[28])), 24);  // bits per pixel
      QImage read;
      QVERIFY(read.loadFromData(bytes, "BMP"));
      QCOMPARE(read.size(), s.form->pictureImage().size());
      // QImage equality takes the format into account, so the 24-bit image read back is converted
      // before it is compared with the window's.
      QCOMPARE(read.convertToFormat(QImage::Format_RGB32), s.picture());
    } else {
      QCOMPARE(messageTexts(s.fake), QStringList{files::PictureSavedText});
      QCOMPARE(bytes, raster::bsn::encode(files::currentPicture()));
    }
    QCOMPARE(s.form->windowTitle(), QStringLiteral("Bumblesnoot (kept.bsn)"));
  }

  void dialogSettings() {
    FilesSession s;
    QVERIFY(s.ok());
    const QString filter = QStringLiteral("Bumblesnoot Pictures (*.bsn);;Bitmap Pictures (*.bmp);;All Files (*.*)");
    controls(s.form).FILEOPEN->trigger();  // cancelled
    s.saveAs(s.pictures() + QStringLiteral("elsewhere"));
    controls(s.form).FILEOPEN->trigger();
    controls(s.form).FILESAVE->trigger();
    // Open, Save, Open, Save, in that order; the indexes below rely on it.
    QCOMPARE(s.fake.fileDialogs.size(), 4);
    const auto& first = s.fake.fileDialogs[0];
    QCOMPARE(first.caption, QStringLiteral("Load Picture"));
    QCOMPARE(first.directory, BSXModule::folders().pictures);
    QCOMPARE(first.fileName, QString());
    QCOMPARE(first.filter, filter);
    QCOMPARE(first.defaultSuffix, QStringLiteral("bsn"));
    QVERIFY(!first.mustExist);  // a missing name reaches the open and its message
    const auto& save = s.fake.fileDialogs[1];
    QCOMPARE(save.caption, QStringLiteral("Save Picture"));
    QCOMPARE(save.directory, BSXModule::folders().pictures);
    // The specified types, then the PNG line the program adds.
    QCOMPARE(save.filter, filter + QStringLiteral(";;PNG Pictures (*.png)"));
    QCOMPARE(save.defaultSuffix, QStringLiteral("bsn"));
    // After the save, Open offers the saved name with the extension that was added, while the next
    // Save starts with an empty name.
    QCOMPARE(s.fake.fileDialogs[2].fileName, QStringLiteral("elsewhere.bsn"));
    QCOMPARE(s.fake.fileDialogs[3].fileName, QString());
  }

  void cancelsAreSilent() {
    FilesSession s;
    QVERIFY(s.ok());
    composeAndName(s);
    const Snapshot before = Snapshot::of(s);
    const QStringList files = QDir(s.pictures()).entryList(QDir::Files);
    // With no answer queued the fake cancels the dialog. The empty string queued below is the
    // other way to cancel, and both must do nothing.
    controls(s.form).FILEOPEN->trigger();
    controls(s.form).FILESAVE->trigger();
    s.fake.fileAnswers.enqueue(QString());
    controls(s.form).FILESAVE->trigger();
    QCOMPARE(s.fake.messages.size(), 0);
    QCOMPARE(QDir(s.pictures()).entryList(QDir::Files), files);
    QVERIFY(Snapshot::of(s) == before);
  }

  // The dialog asked about the name typed; the extension added makes another.
  void replaceQuestion_data() {
    QTest::addColumn<QList<int>>("answers");  // 1 yes, 0 no
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<int>("dialogs");
    QTest::newRow("yes") << QList<int>{1} << true << 1;
    // After No the save dialog comes up a second time. No further answer is queued, so that one is
    // cancelled and the old file stays.
    QTest::newRow("no, then cancel") << QList<int>{0} << false << 2;
  }
  void replaceQuestion() {
    QFETCH(QList<int>, answers);
    QFETCH(bool, replaced);
    QFETCH(int, dialogs);
    FilesSession s;
    QVERIFY(s.ok());
    const QString path = s.pictures() + QStringLiteral("face.bsn");
    // The old content is no valid picture, so any successful save makes the file differ from it.
    QVERIFY(writeFileBytes(path, "old"));
    s.choose({{0, 0}});
    for (int a : answers) s.fake.answers.enqueue(a ? Platform::Answer::Yes : Platform::Answer::No);
    // The name typed is "face", which does not exist, so only the program can notice that
    // "face.bsn" does.
    s.saveAs(s.pictures() + QStringLiteral("face"));
    QCOMPARE(s.fake.fileDialogs.size(), dialogs);
    QVERIFY(!s.fake.messages.isEmpty());
    QCOMPARE(s.fake.messages[0].caption, QStringLiteral("Save Picture"));
    QCOMPARE(s.fake.messages[0].text, QStringLiteral("face.bsn already exists.\rDo you want to replace it?"));
    QCOMPARE(s.fake.messages[0].buttons, Platform::Buttons::YesNo);
    QCOMPARE(fileBytes(path) != "old", replaced);
  }

  void refusedFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QImage bitmap(8, 8, QImage::Format_RGB32);
    bitmap.fill(Qt::red);
    QTest::newRow("bitmap") << files::bitmapBytes(bitmap);
    raster::bsn::Picture three;
    three.items = {0, 1, 0, -1, 2, 0, 0};
    three.points = {PaintPoint{10, 10, 0xFF, 0xFFFFFF}, PaintPoint{20, 20, 0xFF00, 0xFFFFFF},
                    PaintPoint{30, 30, 0xFF0000, 0xFFFFFF}};
    // Three points make 18 + 36 = 54 bytes; without the last 5 the third point is incomplete.
    QTest::newRow("truncated") << raster::bsn::encode(three).chopped(5);
    QByteArray many = raster::bsn::encode(three);
    // Byte 16 is the low byte of the paint count, just after the header and the seven items.
    many[16] = char(101);
    // 98 more points join the 3 there, so the length fits the count of 101 and only the limit of
    // 100 is left as the reason to refuse.
    many.append(QByteArray(12 * 98, '\0'));
    QTest::newRow("count 101") << many;
    QTest::newRow("empty file") << QByteArray();
  }
  void refusedFiles() {
    QFETCH(QByteArray, bytes);
    FilesSession s;
    QVERIFY(s.ok());
    composeAndName(s);
    const Snapshot before = Snapshot::of(s);
    const QString path = s.pictures() + QStringLiteral("bad.bsn");
    QVERIFY(writeFileBytes(path, bytes));
    s.open(path);
    QCOMPARE(messageTexts(s.fake), QStringList{QStringLiteral("This file was not saved in \".BSN\" format.")});
    QCOMPARE(s.fake.messages[0].caption, QStringLiteral("Bumblesnoot"));
    // The file must be judged before anything of the current picture is replaced: items, paint,
    // images and caption all stay.
    QVERIFY(Snapshot::of(s) == before);
    QCOMPARE(s.form->windowTitle(), QStringLiteral("Bumblesnoot (first.bsn)"));
  }

  // A FIFO is refused with the format message before anything is read from
  // it. A writer stands by to feed it a whole picture, which a reader
  // blocked on it would take.
  void fifoRefused() {
    FilesSession s;
    QVERIFY(s.ok());
    composeAndName(s);
    const Snapshot before = Snapshot::of(s);
    const QString path = s.pictures() + QStringLiteral("pipe.bsn");
    const QByteArray name = QFile::encodeName(path);
    QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    raster::bsn::Picture other;
    // These items differ from those composeAndName chose, so a load from the FIFO would show in
    // the snapshot.
    other.items = {1, 0, 0, -1, 0, 0, 0};
    const QByteArray picture = raster::bsn::encode(other);
    // The reader may close the FIFO between the writer's open and its write. SIGPIPE would then
    // end the whole test; ignored, it only makes the write fail.
    std::signal(SIGPIPE, SIG_IGN);
    std::atomic<bool> done{false};
    std::thread writer([&] {
      while (!done) {
        // With O_NONBLOCK, opening for writing fails as long as nobody has the FIFO open for
        // reading. The loop therefore tries every 10 ms instead of hanging, and can still see
        // done.
        const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
          [[maybe_unused]] const ssize_t n = ::write(fd, picture.constData(), size_t(picture.size()));
          ::close(fd);
          return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    });
    s.open(path);
    // Must come before the join: when nobody opens the FIFO, the writer leaves its loop only
    // through this flag.
    done = true;
    writer.join();
    QCOMPARE(messageTexts(s.fake), QStringList{QStringLiteral("This file was not saved in \".BSN\" format.")});
    QVERIFY(Snapshot::of(s) == before);
  }

  void missingFile() {
    FilesSession s;
    QVERIFY(s.ok());
    composeAndName(s);
    const Snapshot before = Snapshot::of(s);
    s.open(s.pictures() + QStringLiteral("gone.bsn"));
    QCOMPARE(s.fake.messages.size(), 1);
    QVERIFY(reportedErrorIn(s.fake, QStringLiteral("frmBSXMain.fncLoadBSNFile()")));
    // The open of a missing name passes; the read from the unopened file fails.
    QVERIFY(s.fake.messages[0].text.contains(QStringLiteral("Error Code:  52\rError Text: Bad file name or number")));
    QVERIFY(Snapshot::of(s) == before);
  }

  void failedSaveKeepsOldFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("procedure");
    QTest::newRow("picture file") << "face.bsn"
                                  << "frmBSXMain.subSaveBSNFile()";
    QTest::newRow("bitmap") << "face.bmp"
                            << "frmBSXMain.subSaveBMPFile()";
  }
  void failedSaveKeepsOldFile() {
    QFETCH(QString, name);
    QFETCH(QString, procedure);
    FilesSession s;
    QVERIFY(s.ok());
    const QString path = s.pictures() + name;
    s.choose({{0, 1}});
    s.saveAs(path);
    const QByteArray old = fileBytes(path);
    QVERIFY(!old.isEmpty());
    s.choose({{4, 4}});
    // Twenty points make the new file 18 + 240 = 258 bytes, far over the limit set below, and give
    // it content that differs from the old file's.
    for (int i = 0; i < 20; ++i) s.paintAt(10 + 19 * i, 380, 0x00000100u * quint32(i + 1));
    s.fake.messages.clear();
    {
      // The limit holds for the whole process, so the block ends it before the checks, whose
      // output may itself go to a file.
      const FileSizeLimit limit(10);  // the new file cannot be written whole
      s.saveAs(path);
    }
    // The limit stops the error log's append too; that second message is the test's own doing.
    QVERIFY(!s.fake.messages.isEmpty());
    QVERIFY(
        s.fake.messages[0].text.startsWith(QStringLiteral("An unexpected error occurred in subroutine ") + procedure));
    QVERIFY(!messageTexts(s.fake).contains(files::PictureSavedText));
    QVERIFY(!messageTexts(s.fake).contains(files::BitmapCreatedText));
    QCOMPARE(fileBytes(path), old);
    // Hidden files are listed too, so a half-written temporary file left beside the old one would
    // fail the test.
    QCOMPARE(QDir(s.pictures()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
  }

  void saveIntoMissingFolder() {
    FilesSession s;
    QVERIFY(s.ok());
    // A plain file stands where the path needs a folder, so creating anything beneath it fails
    // even for root.
    const QString notAFolder = s.pictures() + QStringLiteral("plain");
    QVERIFY(writeFileBytes(notAFolder, "x"));
    s.saveAs(notAFolder + QStringLiteral("/face.bsn"));
    QCOMPARE(s.fake.messages.size(), 1);
    QVERIFY(reportedErrorIn(s.fake, QStringLiteral("frmBSXMain.subSaveBSNFile()")));
    QCOMPARE(fileBytes(notAFolder), QByteArray("x"));
  }

  void deletedItemLeavesGroupEmpty() {
    FilesSession s;
    QVERIFY(s.ok());
    s.choose({{0, 1}, {4, 4}});
    const QString path = s.pictures() + QStringLiteral("ears.bsn");
    s.saveAs(path);
    // The expected picture is drawn while the library is still whole: a new picture with only item
    // 1 of group 0, leaving out the item to be deleted.
    const QImage withoutEars = [&] {
      controls(s.form).FILENEW->trigger();
      s.choose({{0, 1}});
      return s.picture();
    }();

    xb::Table* table = BSXModule::groupDtl();
    // The seek looks in the selected tag, so the key order must be chosen first. The seek then
    // makes the found record the current one, which is the one deleted.
    library::selectTag(table, "GD_KEY");
    QCOMPARE(xb::d4seek(table, raster::itemKey(4, 4)), xb::r4success);
    QCOMPARE(xb::d4delete(table), 0);
    // Deleting only marks the record; packing removes it from the table.
    QCOMPARE(xb::d4pack(table), 0);

    controls(s.form).FILENEW->trigger();
    s.fake.messages.clear();
    s.open(path);
    QCOMPARE(s.fake.messages.size(), 0);
    QCOMPARE(composition().currentItems[0].item, short(1));
    // The lost item becomes an empty group without a message, and the other groups load as saved.
    QCOMPARE(composition().currentItems[4].item, short(-1));
    QCOMPARE(s.picture(), withoutEars);
    QCOMPARE(s.form->windowTitle(), QStringLiteral("Bumblesnoot (ears.bsn)"));
  }

  void newKeepsCaption() {
    FilesSession s;
    QVERIFY(s.ok());
    // Taken before anything is chosen, as the state New has to bring back.
    const QImage bare = s.picture();
    QList<QImage> bareButtons;
    for (PictureBox* b : controls(s.form).picOptionButton) bareButtons << b->image();
    composeAndName(s);
    // The Open in composeAndName left the colour white, so another is set here to make the reset
    // by New visible.
    paintState().paintColor = 0x00336699;
    controls(s.form).FILENEW->trigger();
    for (const CurrentItem& item : composition().currentItems) QCOMPARE(item, CurrentItem{});
    QCOMPARE(paintState().pointCount, short(0));
    QCOMPARE(paintState().paintColor, quint32(0x00FFFFFF));
    QCOMPARE(s.picture(), bare);
    for (int g = 0; g < 7; ++g) QCOMPARE(controls(s.form).picOptionButton[g]->image(), bareButtons[g]);
    QCOMPARE(s.form->windowTitle(), QStringLiteral("Bumblesnoot (first.bsn)"));
    QCOMPARE(s.fake.messages.size(), 0);
  }

  void copy_data() {
    QTest::addColumn<bool>("composed");
    QTest::newRow("bare template") << false;
    QTest::newRow("painted face") << true;
  }
  void copy() {
    QFETCH(bool, composed);
    FilesSession s;
    QVERIFY(s.ok());
    if (composed) {
      s.choose({{0, 2}, {1, 0}});
      s.paintAt(50, 50, 0x00FF00FF);
    }
    controls(s.form).EDITCOPY->trigger();
    QCOMPARE(s.fake.clipboard.convertToFormat(QImage::Format_RGB32), s.picture());
    QCOMPARE(s.fake.messages.size(), 0);
    // The clipboard holds a copy: later paint does not reach it.
    const QImage copied = s.fake.clipboard;
    // This click changes the window's picture after the copy was made; the clipboard's image must
    // stay as it was.
    s.paintAt(200, 380, 0x00010101);
    QCOMPARE(s.fake.clipboard, copied);
  }

  // Through the real platform: another program reads the picture back as an image.
  void copyReachesSystemClipboard() {
    FilesSession s;
    QVERIFY(s.ok());
    s.choose({{0, 2}, {4, 1}});
    s.paintAt(50, 50, 0x00FF00FF);
    // Emptied first, so an image left by something else cannot pass for this copy.
    QGuiApplication::clipboard()->clear();
    {
      SystemClipboard system;
      controls(s.form).EDITCOPY->trigger();
      QVERIFY(system.messages.isEmpty());
    }
    // The platform made in the block no longer exists here, so the session's fake has to be
    // installed again before the program next asks for one.
    setPlatform(&s.fake);
    const QImage pasted = QGuiApplication::clipboard()->image();
    QVERIFY(!pasted.isNull());
    QCOMPARE(pasted.convertToFormat(QImage::Format_RGB32), s.picture());
  }
};

// Supplies main() with the Qt application object that the windows and the clipboard need. The moc
// file is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(FilesCommandsTest)
#include "test_files_commands.moc"
