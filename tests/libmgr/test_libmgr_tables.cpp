// SPDX-License-Identifier: GPL-3.0-or-later
// What the Library Manager and the item editor read and write, without a
// window: the lists, an item's record and files, and the two saves, also
// while another program changes the same table.
#include "FakePlatform.h"
#include "FixtureApp.h"
#include "xbase/LibraryCheck.h"

#include "core/ErrorReport.h"
#include "core/Folders.h"
#include "libmgr/ItemStore.h"
#include "libmgr/LibraryLists.h"
#include "library/LibrarySchema.h"
#include "library/LibraryTables.h"
#include "raster/ItemKey.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTest>

#include <memory>

namespace {

// Group numbers in the fixture. Unless a test sets other counts, Eyes holds items 0 and 1, Mouths
// is empty and Ears holds items 0 to 4; the expected numbers below rest on that.
constexpr int Eyes = 1, Mouths = 3, Ears = 4;

// The same library opened a second time, as another program on the machine has it.
struct OtherProgram {
  // Uses an engine of its own, so nothing this handle reads or writes passes through the program's
  // open table. The file name is appended directly, so the library path must end in a separator.
  explicit OtherProgram(const QString& library) : engine(xb::d4init()) {
    table = check::openAsProgram(engine, (library + QLatin1String(schema::GroupDtlFile)).toStdString());
  }
  // The engine is closed before it is released. The tests put the object in a scope of its own, so
  // the other program's handle is gone before this program saves.
  ~OtherProgram() {
    xb::code4close(engine);
    xb::d4initUndo(engine);
  }
  // A copy would close and release the same engine a second time.
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;
  // True only if the append and the flush both succeed; the flush is not tried after a failed
  // append.
  bool append(int group, int item, const std::string& image) {
    return check::appendItem(table, {group, item, image, ""}) && xb::d4flush(table) == xb::r4success;
  }
  xb::Engine* engine;
  xb::Table* table = nullptr;
};

// Serves as the sample picture of a draft. Plain white is enough, because these tests compare
// names, numbers and records and no drawn pixels.
QImage blankSample() {
  QImage image(67, 67, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// A draft of a bitmap written outside the library.
libmgr::ItemDraft draftFrom(const QString& path, int group) {
  // The bitmap has the same 30 by 20 size that the draft states below.
  QImage image(30, 20, QImage::Format_Mono);
  image.fill(1);
  image.save(path, "BMP");
  // The file's own name becomes the image name the draft asks for. The save may store another one:
  // EYES.BMP ends up as EYES1.BMP when the first name is taken.
  return {group, {4, 5}, {30, 20}, QStringLiteral("new"), QFileInfo(path).fileName(), {path, {}}, blankSample()};
}

// This program's library over the fixture, beside a folder for the drafts.
struct EditorSession {
  explicit EditorSession(const FixtureOptions& options = {}) : app(options) {}
  // Members are built in the order declared and destroyed in reverse, so the fake platform exists
  // before the app starts and outlives it.
  FakePlatform fake;
  FixtureApp app;
  QTemporaryDir outside;
};

// Collects the item numbers of one group from the records themselves. Duplicates are kept, so two
// records with the same number make the comparison with a dense list fail.
QList<int> numbersOf(xb::Table* groupDtl, int group) {
  QList<int> numbers;
  for (const check::Item& it : check::readItems(groupDtl))
    if (it.group == group) numbers << it.item;
  // Sorted, because records need not lie in the table in item order.
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

}  // namespace

// Each test builds a fixture library of its own and calls the libmgr functions on the tables that
// BSXModule holds open. Where a second program matters, the test first reads through the open
// table, then changes the files through OtherProgram, and only then saves. Results are checked
// through the open table, through a fresh handle, or in the folders.
class LibMgrTablesTest : public QObject {
  Q_OBJECT

 private slots:
  void lists();
  // Qt Test runs the _data slot first and then the test of the same name once for each row it
  // added.
  void itemRecordAndFiles_data();
  void itemRecordAndFiles();
  void addNumbersFromTheTableOnDisk_data();
  void addNumbersFromTheTableOnDisk();
  void addAvoidsNamesAnotherProgramTook();
  void fullGroupRefusesAnAdd();
  void changeOfRenumberedItemRefused();
};

void LibMgrTablesTest::lists() {
  FakePlatform fake;
  FixtureOptions options;
  // Eight names, two of them with blanks at the ends: the list must come back trimmed and stop
  // after the seventh.
  options.groupNames = QStringList{" Tops", "Peepers ", "C", "D", "E", "F", "G", "Extra"};
  FixtureApp app(options);
  QVERIFY(app.ok());
  QCOMPARE(libmgr::groupNames(BSXModule::groupHdr()), (QStringList{"Tops", "Peepers", "C", "D", "E", "F", "G"}));
  QStringList ears;
  for (int k = 0; k < 5; ++k) ears << FixtureLibrary::item(Ears, k).description;
  QCOMPARE(libmgr::itemDescriptions(BSXModule::groupDtl(), Ears), ears);
  QCOMPARE(libmgr::itemDescriptions(BSXModule::groupDtl(), Mouths), QStringList());
  QCOMPARE(libmgr::designTemplateName(BSXModule::ctlFile()), QStringLiteral("DTIMAGE.BMP"));
  QCOMPARE(libmgr::descriptionWidth(BSXModule::groupDtl()), 40);
  // Without a table the width is 0 rather than an error.
  QCOMPARE(libmgr::descriptionWidth(nullptr), 0);
}

void LibMgrTablesTest::itemRecordAndFiles_data() {
  QTest::addColumn<int>("group");
  QTest::addColumn<int>("item");
  QTest::addColumn<bool>("found");
  QTest::addRow("first") << Ears << 0 << true;
  QTest::addRow("last") << Ears << 4 << true;
  // Ears ends at item 4, so 5 is the first number with no record.
  QTest::addRow("past the last") << Ears << 5 << false;
  QTest::addRow("empty group") << Mouths << 0 << false;
  // A list with nothing selected gives row -1, which must simply find nothing.
  QTest::addRow("no selection") << Ears << -1 << false;
}

void LibMgrTablesTest::itemRecordAndFiles() {
  QFETCH(int, group);
  QFETCH(int, item);
  QFETCH(bool, found);
  FakePlatform fake;
  FixtureApp app;
  QVERIFY(app.ok());
  // The two lookups are separate functions and must agree on whether the item exists.
  const std::optional<libmgr::ItemFiles> files = libmgr::itemFiles(BSXModule::groupDtl(), group, item);
  const std::optional<libmgr::ItemRecord> record = libmgr::readItem(BSXModule::groupDtl(), group, item);
  QCOMPARE(files.has_value(), found);
  QCOMPARE(record.has_value(), found);
  // Both optionals are empty here, so the comparisons below may not dereference them.
  if (!found) return;
  const FixtureItem expected = FixtureLibrary::item(group, item);
  QCOMPARE(files->picName, expected.picName);
  QCOMPARE(files->imageName, expected.imageName);
  QCOMPARE(QList<int>({record->group, record->item, record->x, record->y, record->w, record->h}),
           QList<int>({group, item, expected.x, expected.y, expected.w, expected.h}));
  QCOMPARE(record->imageName, expected.imageName);
  QCOMPARE(record->picName, expected.picName);
  QCOMPARE(record->description, expected.description);
}

void LibMgrTablesTest::addNumbersFromTheTableOnDisk_data() {
  QTest::addColumn<int>("othersAdd");  // items another program adds to the group after this one read it
  QTest::addColumn<int>("expected");
  // The group starts with items 0 and 1, so the expected number is 2 plus the number of items
  // added elsewhere.
  QTest::addRow("nobody else") << 0 << 2;
  QTest::addRow("one added elsewhere") << 1 << 3;
  QTest::addRow("three added elsewhere") << 3 << 5;
}

void LibMgrTablesTest::addNumbersFromTheTableOnDisk() {
  QFETCH(int, othersAdd);
  QFETCH(int, expected);
  EditorSession s;
  QVERIFY(s.app.ok());
  xb::Table* table = BSXModule::groupDtl();
  QCOMPARE(libmgr::itemDescriptions(table, Eyes).size(), 2);  // what this program has seen
  {
    OtherProgram other(BSXModule::folders().library);
    QVERIFY(other.table);
    // Continues the numbering at 2, each time with a different image name. Three adds make items
    // 2, 3 and 4, so this program's add must get 5.
    for (int k = 0; k < othersAdd; ++k) QVERIFY(other.append(Eyes, 2 + k, "OTHER" + std::to_string(k) + ".BMP"));
  }
  const libmgr::AddedItem added = libmgr::addItem(table, BSXModule::ctlFile(), BSXModule::folders(),
                                                  draftFrom(s.outside.filePath(QStringLiteral("EYES.BMP")), Eyes));
  QCOMPARE(added.item, expected);
  // The add reports trouble with the index separately from the item number, so a correct number
  // alone does not show that the index was kept up.
  QVERIFY(!added.indexError);
  QList<int> dense;
  // The new item is the last one, so the list runs up to and including its number: 0, 1, 2, 3 for
  // an expected 3.
  for (int k = 0; k <= expected; ++k) dense << k;
  QCOMPARE(numbersOf(table, Eyes), dense);
  // A handle opened after the save has no earlier state, so it shows what really reached the
  // files.
  OtherProgram after(BSXModule::folders().library);
  QCOMPARE(numbersOf(after.table, Eyes), dense);
  // Both checks answer with a text that is empty when nothing is wrong. Compared as strings, a
  // failure prints that text.
  QCOMPARE(QString::fromStdString(check::gapInGroups(check::readItems(after.table))), QString());
  QCOMPARE(QString::fromStdString(check::tagsDisagree(after.table, check::readItems(after.table))), QString());
}

void LibMgrTablesTest::addAvoidsNamesAnotherProgramTook() {
  EditorSession s;
  QVERIFY(s.app.ok());
  const BSXModule::Folders& folders = BSXModule::folders();
  xb::Table* table = BSXModule::groupDtl();
  // The result is not needed. The read lets this handle see the group before the other program
  // adds to it.
  libmgr::itemDescriptions(table, Eyes);
  {
    // Another editor stored EYES.BMP as its item a moment ago.
    OtherProgram other(folders.library);
    // The other record takes both the next number, 2, and the image name that the draft will ask
    // for.
    QVERIFY(other.append(Eyes, 2, "EYES.BMP"));
    // The file object closes at the end of the scope, so its content is on disk before this
    // program's add looks for a free name.
    QFile pic(folders.pics + QStringLiteral("EYES.PIC"));
    QVERIFY(pic.open(QIODevice::WriteOnly));
    pic.write("theirs");
  }
  const libmgr::AddedItem added = libmgr::addItem(table, BSXModule::ctlFile(), folders,
                                                  draftFrom(s.outside.filePath(QStringLiteral("EYES.BMP")), Eyes));
  QCOMPARE(added.item, 3);
  // Image and picture get the same new stem, EYES1, so the two files of an item still belong
  // together by name.
  QCOMPARE(added.names.image, QStringLiteral("EYES1.BMP"));
  QCOMPARE(added.names.pic, QStringLiteral("EYES1.PIC"));
  QFile pic(folders.pics + QStringLiteral("EYES.PIC"));
  QVERIFY(pic.open(QIODevice::ReadOnly));
  // The other editor's picture must keep its content; a new name for this item would be worth
  // little if the old file had been overwritten.
  QCOMPARE(pic.readAll(), QByteArray("theirs"));
  QVERIFY(QFile::exists(folders.images + QStringLiteral("EYES1.BMP")));
}

// Item numbers past 999 do not fit the item key: such an item could never be found.
void LibMgrTablesTest::fullGroupRefusesAnAdd() {
  FixtureOptions options;
  // 999 items are numbered 0 to 998, which leaves exactly one number, 999, for the first add
  // below.
  options.itemCounts[Eyes] = 999;
  options.writeImages = false;
  EditorSession s(options);
  QVERIFY(s.app.ok());
  const BSXModule::Folders& folders = BSXModule::folders();
  xb::Table* table = BSXModule::groupDtl();
  QCOMPARE(libmgr::addItem(table, BSXModule::ctlFile(), folders,
                           draftFrom(s.outside.filePath(QStringLiteral("LAST.BMP")), Eyes))
               .item,
           999);
  // Taken after the successful add, so LAST's picture is part of it. Hidden files are listed too,
  // so a leftover hidden file from the refused add would show.
  const QStringList pics = QDir(folders.pics).entryList(QDir::Files | QDir::Hidden);
  // Stays 0 if the add returns normally, so a missing refusal fails the comparison below.
  int code = 0;
  try {
    libmgr::addItem(table, BSXModule::ctlFile(), folders,
                    draftFrom(s.outside.filePath(QStringLiteral("MORE.BMP")), Eyes));
  } catch (const BsxError& e) {
    code = e.code();
  }
  QCOMPARE(code, err::Overflow);
  // The group holds items 0 to 999, which is 1000 records, and the refused add has left none
  // behind.
  QCOMPARE(libmgr::itemDescriptions(table, Eyes).size(), 1000);
  QCOMPARE(QDir(folders.pics).entryList(QDir::Files | QDir::Hidden), pics);
  QVERIFY(!QFile::exists(folders.images + QStringLiteral("MORE.BMP")));
}

void LibMgrTablesTest::changeOfRenumberedItemRefused() {
  EditorSession s;
  QVERIFY(s.app.ok());
  const BSXModule::Folders& folders = BSXModule::folders();
  xb::Table* table = BSXModule::groupDtl();
  // Lets this handle see item 4 before the other program renumbers the group.
  QVERIFY(libmgr::readItem(table, Ears, 4));
  {
    // Another program deletes item 1 and renumbers the rest: item 4 is no more.
    OtherProgram other(folders.library);
    // The seek below looks for a complete item key, so the tag over that key has to be selected
    // first.
    xb::d4tagSelect(other.table, xb::d4tag(other.table, "GD_KEY"));
    QCOMPARE(xb::d4seek(other.table, raster::itemKey(Ears, 1)), xb::r4success);
    xb::d4delete(other.table);
    xb::Field* itemNbr = xb::d4field(other.table, "ITEM_NBR");
    // The pack drops the deleted record, and the callback renumbers the group in the packed copy
    // as part of the same step. The four ears that remain get 0 to 3.
    QCOMPARE(xb::d4packWith(other.table,
                            [&](xb::Table* copy) {
                              // Under the group tag, the first seek finds one ear and the
                              // following seeks step through the others until no further record
                              // has that group number.
                              xb::d4tagSelect(copy, xb::d4tag(copy, "GROUP_KEY"));
                              long n = 0;
                              for (int rc = xb::d4seekDouble(copy, Ears); rc == xb::r4success;
                                   rc = xb::d4seekNextDouble(copy, Ears))
                                xb::f4assignLong(itemNbr, n++);
                              return xb::r4success;
                            }),
             xb::r4success);
  }
  libmgr::ItemDraft draft = draftFrom(s.outside.filePath(QStringLiteral("EAR.BMP")), Ears);
  // A false result and an exception both count as a refusal; what matters is that nothing is
  // written.
  bool refused = false;
  try {
    // Asks for the number as this program last saw it; on disk the group now ends at 3.
    refused = !libmgr::changeItem(table, BSXModule::ctlFile(), folders, 4, draft);
  } catch (const BsxError&) {
    refused = true;
  }
  QVERIFY(refused);
  OtherProgram after(folders.library);
  QCOMPARE(numbersOf(after.table, Ears), (QList<int>{0, 1, 2, 3}));
  // No record may have taken over the draft's image name, whichever number it has now.
  for (const check::Item& it : check::readItems(after.table)) QVERIFY(it.image != "EAR.BMP");
  QVERIFY(!QFile::exists(folders.pics + QStringLiteral("EAR.PIC")));
}

QTEST_MAIN(LibMgrTablesTest)
#include "test_libmgr_tables.moc"
