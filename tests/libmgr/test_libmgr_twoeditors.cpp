// SPDX-License-Identifier: GPL-3.0-or-later
// Two programs on one library: item editors adding to the same group while
// another deletes from it. Afterwards the group is numbered 0..n-1, every
// record is found by its key, no two items share a file, and each item's
// files are the ones its own save wrote.
//   test_libmgr_twoeditors [SECONDS] (or BSX_TWO_EDITORS_SECONDS); 2 in the test run.
#include "FakePlatform.h"
#include "FixtureLibrary.h"
#include "xbase/LibraryCheck.h"

#include "app/BSXModule.h"
#include "core/ErrorReport.h"
#include "core/Folders.h"
#include "libmgr/DeleteItem.h"
#include "libmgr/ItemStore.h"
#include "libmgr/LibraryLists.h"
#include "library/LibrarySchema.h"
#include "library/LibraryTables.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

constexpr int Eyes = 1;
// One pixel for each bit of a quint32.
constexpr int Bits = 32;
constexpr int FewestLeft = 3;  // the deleter leaves the group this many

// Set by main from the command line or the environment. The parent passes it to its children, so
// they run for the same time.
double seconds = 2.0;

// An id drawn as black pixels in row 1, bit k at column k + 1.
QImage withId(QSize size, quint32 id) {
  // The image must be at least 33 pixels wide and 2 high to hold an id. Id 5 has bits 0 and 2 set
  // and so blackens columns 1 and 3.
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  for (int k = 0; k < Bits; ++k)
    if (id & (1u << k)) image.setPixel(k + 1, 1, 0xFF000000u);
  return image;
}

// Reads back what withId drew. A file that cannot be loaded gives an image of width 0 and so no
// id, which never equals an expected one.
std::optional<quint32> idIn(const QString& path) {
  const QImage image(path, "BMP");
  if (image.width() < Bits + 1 || image.height() < 2) return std::nullopt;
  quint32 id = 0;
  // A grey threshold rather than an exact colour, so the same reading works for the one-bit image
  // and for the picture.
  for (int k = 0; k < Bits; ++k)
    if (qGray(image.pixel(k + 1, 1)) < 128) id |= 1u << k;
  return id;
}

// ---- the children ------------------------------------------------------------

int addFor(const QString& app, quint32 tag) {
  FakePlatform fake;
  // startUp takes no path, so the child moves into the application folder before calling it.
  QDir::setCurrent(app);
  if (!BSXModule::startUp()) return 2;
  QTemporaryDir outside;
  // The adders choose the same file name for each item, so nearly every add has to find a free
  // name while the other adder is looking for one too.
  const QString chosen = outside.filePath(QStringLiteral("EYES.BMP"));
  const QDeadlineTimer deadline(qint64(seconds * 1000));
  int adds = 0;
  int full = 0;
  for (quint32 k = 1; !deadline.hasExpired(); ++k) {
    // The tag fills the top 8 bits and the counter the lower 24, so ids of different children
    // cannot meet. Tag 2 with k = 1 gives 33554433.
    const quint32 id = tag << 24 | k;
    if (!withId({40, 8}, id).convertToFormat(QImage::Format_Mono).save(chosen, "BMP")) return 3;
    // The same id goes into the chosen bitmap, the sample picture and, in decimal, the
    // description. The parent can then tell from a record alone what its two files must contain.
    const libmgr::ItemDraft draft{
        Eyes, {1, 2}, {40, 8}, QString::number(id), QStringLiteral("EYES.BMP"), {chosen, {}}, withId({67, 67}, id)};
    try {
      libmgr::addItem(BSXModule::groupDtl(), BSXModule::ctlFile(), BSXModule::folders(), draft);
    } catch (const BsxError& e) {
      // A long run fills the group: item 999 is the last one the key holds.
      if (e.code() == err::Overflow) {
        // Not a failure. The child goes on until its time is up, since a deleter may make room
        // again.
        ++full;
        continue;
      }
      std::fprintf(stderr, "add %u: %s\n", k, qPrintable(e.text()));
      return 4;
    }
    ++adds;
  }
  // Standard output carries only this number, which the parent parses; the messages go to standard
  // error.
  std::printf("%d\n", adds);
  if (full > 0) std::fprintf(stderr, "%d adds found the group full\n", full);
  BSXModule::subCloseDBMS();
  return 0;
}

int deleteFrom(const QString& app) {
  FakePlatform fake;
  QDir::setCurrent(app);
  if (!BSXModule::startUp()) return 2;
  const QDeadlineTimer deadline(qint64(seconds * 1000));
  int deletes = 0;
  while (!deadline.hasExpired()) {
    xb::Table* table = BSXModule::groupDtl();
    // The count is what this handle sees, which can lag behind the adds of the other processes.
    const auto count = static_cast<int>(libmgr::itemDescriptions(table, Eyes).size());
    if (count <= FewestLeft) {
      // Writes nothing; lets this handle see the adds of the others.
      if (xb::d4reindex(table) < 0) return 5;
      // Tries again until the adders have brought the group above the limit or the time is up.
      continue;
    }
    try {
      // bounded gives 0 to count - 1, so the number is valid for the count just read. Only a
      // delete that reports success is counted.
      if (libmgr::deleteItem(table, Eyes, QRandomGenerator::global()->bounded(count))) ++deletes;
    } catch (const BsxError& e) {
      // Refused: the record changed elsewhere since this handle read it.
      if (e.code() != xb::e4write) {
        // Any error other than the refused write ends the child with code 4, which the parent's
        // exit code check catches.
        std::fprintf(stderr, "delete: %s\n", qPrintable(e.text()));
        return 4;
      }
    }
  }
  std::printf("%d\n", deletes);
  BSXModule::subCloseDBMS();
  return 0;
}

}  // namespace

// The test process builds one application folder and starts copies of its own program on it, one
// for each role. When they have ended, it opens the library with a fresh engine and checks
// numbering, tags, file names and the ids drawn in the files.
class TwoEditorsTest : public QObject {
  Q_OBJECT

 private slots:
  void addingAndDeletingKeepTheGroupWhole_data();
  void addingAndDeletingKeepTheGroupWhole();
};

void TwoEditorsTest::addingAndDeletingKeepTheGroupWhole_data() {
  // Each role is the first argument of one child, so the length of the list is the number of
  // processes.
  QTest::addColumn<QStringList>("roles");
  QTest::addRow("two adding") << QStringList{"--add", "--add"};
  QTest::addRow("two adding, one deleting") << QStringList{"--add", "--add", "--delete"};
}

void TwoEditorsTest::addingAndDeletingKeepTheGroupWhole() {
  QFETCH(QStringList, roles);
  QTemporaryDir dir;
  QString error;
  QVERIFY2(FixtureLibrary::buildAppFolder(dir.path(), {}, &error), qPrintable(error));
  std::vector<std::unique_ptr<QProcess>> children;
  for (int i = 0; i < roles.size(); ++i) {
    auto child = std::make_unique<QProcess>();
    // Errors of the children show up in the test output, while standard output stays readable for
    // the count.
    child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With the program name these make the five arguments by which main recognises a child. The
    // tag starts at 1; a deleter receives one too but does not use it.
    child->start(QCoreApplication::applicationFilePath(),
                 {roles[i], dir.path(), QString::number(i + 1), QString::number(seconds)});
    // The children are started in this loop and waited for in the next, so that they work at the
    // same time.
    children.push_back(std::move(child));
  }
  QStringList counts;
  for (size_t i = 0; i < children.size(); ++i) {
    // The run time plus a minute for starting up and finishing the last save: 62000 ms for a run
    // of 2 seconds.
    QVERIFY(children[i]->waitForFinished(int(seconds * 1000) + 60000));
    QCOMPARE(children[i]->exitStatus(), QProcess::NormalExit);
    QCOMPARE(children[i]->exitCode(), 0);
    const QString done = QString::fromLatin1(children[i]->readAllStandardOutput()).trimmed();
    // A child that did no work would leave the checks below with little to prove. Empty output
    // also converts to 0 and fails here.
    QVERIFY2(done.toInt() > 0, qPrintable(roles[int(i)] + QStringLiteral(" did nothing")));
    counts << roles[int(i)].mid(2) + QLatin1Char(' ') + done;
  }
  qInfo("%s in %.0f s", qPrintable(counts.join(QStringLiteral(", "))), seconds);

  xb::Engine* engine = xb::d4init();
  const QString library = dir.path() + QStringLiteral("/BSXLIB/");
  xb::Table* table = check::openAsProgram(engine, (library + QLatin1String(schema::GroupDtlFile)).toStdString());
  QVERIFY(table);
  const check::Items items = check::readItems(table);
  QCOMPARE(QString::fromStdString(check::gapInGroups(items)), QString());
  QCOMPARE(QString::fromStdString(check::tagsDisagree(table, items)), QString());
  // Names are compared in upper case, so two that differ only in case count as the same file.
  QSet<QString> images, pics;
  for (const check::Item& it : items) {
    if (it.group != Eyes) continue;
    const QString image = QString::fromStdString(it.image).toUpper();
    QVERIFY2(!images.contains(image), qPrintable(image + QStringLiteral(" twice")));
    images.insert(image);
  }
  // With no tag selected, the table is walked by record number.
  xb::d4tagSelect(table, nullptr);
  // Each added item's files carry the id its save drew into them.
  xb::Field* desc = xb::d4field(table, "IMAGE_DESC");
  xb::Field* group = xb::d4field(table, "GROUP_NBR");
  xb::Field* image = xb::d4field(table, "IMAGE_NAME");
  xb::Field* pic = xb::d4field(table, "PIC_NAME");
  // Record numbers start at 1 and the last one equals the record count.
  for (long r = 1; r <= xb::d4recCount(table); ++r) {
    QCOMPARE(xb::d4go(table, r), xb::r4success);
    if (xb::f4int(group) != Eyes) continue;
    const QString picName = QString::fromLatin1(xb::f4str(pic)).trimmed();
    QVERIFY2(!pics.contains(picName.toUpper()), qPrintable(picName + QStringLiteral(" twice")));
    pics.insert(picName.toUpper());
    bool added = false;
    // Only descriptions that are plain numbers come from an adder. The fixture's are words, so the
    // conversion fails and the record is skipped.
    const quint32 id = QString::fromLatin1(xb::f4str(desc)).trimmed().toUInt(&added);
    if (!added) continue;  // one of the fixture's
    // An item whose files were swapped with or overwritten by those of another save would show
    // that save's id here.
    QCOMPARE(idIn(library + QStringLiteral("PICS/") + picName), std::optional<quint32>(id));
    QCOMPARE(idIn(library + QStringLiteral("IMAGES/") + QString::fromLatin1(xb::f4str(image)).trimmed()),
             std::optional<quint32>(id));
  }
  xb::code4close(engine);
  xb::d4initUndo(engine);
}

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // A child is recognised by its role together with the exact argument count, so ordinary test
  // arguments fall through to the test.
  if (argc == 5 && (QByteArray(argv[1]) == "--add" || QByteArray(argv[1]) == "--delete")) {
    seconds = QByteArray(argv[4]).toDouble();
    const QString folder = QString::fromLocal8Bit(argv[2]);
    return QByteArray(argv[1]) == "--add" ? addFor(folder, QByteArray(argv[3]).toUInt()) : deleteFrom(folder);
  }
  // Text that is not a number converts to 0, so Qt Test's own options are left alone. A number
  // given here takes precedence over the environment variable.
  if (argc > 1 && QByteArray(argv[1]).toDouble() > 0) {
    seconds = QByteArray(argv[1]).toDouble();
    // The seconds are taken out of the argument list, since Qt Test would take them for the name
    // of a test function.
    --argc;
    ++argv;
  } else if (qEnvironmentVariableIsSet("BSX_TWO_EDITORS_SECONDS")) {
    seconds = qEnvironmentVariable("BSX_TWO_EDITORS_SECONDS").toDouble();
  }
  TwoEditorsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_libmgr_twoeditors.moc"
