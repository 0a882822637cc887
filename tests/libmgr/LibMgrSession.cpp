// SPDX-License-Identifier: GPL-3.0-or-later
#include "LibMgrSession.h"
#include "LibMgrControls.h"

#include "MainWindowControls.h"

#include "app/CommandHooks.h"
#include "library/EngineCheck.h"
#include "library/LibrarySchema.h"
#include "library/LibraryTables.h"
#include "xbase/LibraryCheck.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace libmgrtest {

// The library manager is installed only on a session that came up, so a test must check ok()
// before it opens the window.
Session::Session(const FixtureOptions& options) : FilesSession(options) {
  if (ok()) installLibraryManager();
}

// The window goes first: this body runs before the members and the FilesSession base are
// destroyed.
Session::~Session() {
  if (frmLibMgr* window = frmLibMgr::instance()) delete window;
}

frmLibMgr* Session::openManager() {
  controls(form).OPTIONSLIBRARYMANAGER->trigger();
  return frmLibMgr::instance();
}

// The row is also the item number the test means. A row the list does not have gives a null entry;
// nothing is clicked then, but Delete is still pressed with whatever is selected.
void Session::deleteThrough(frmLibMgr& window, int group, int item, bool yes) {
  controls(&window).cmbGroup->setCurrentIndex(group);
  if (QListWidgetItem* entry = controls(&window).lstItem->item(item)) {
    // visualItemRect gives viewport coordinates, so the click must go to the viewport and not to
    // the list itself.
    const QRect place = controls(&window).lstItem->visualItemRect(entry);
    QTest::mouseClick(controls(&window).lstItem->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
  }
  // Queued before the click, because mouseClick runs the button's handler before it returns.
  fake.answers.enqueue(yes ? Platform::Answer::Yes : Platform::Answer::No);
  QTest::mouseClick(controls(&window).btnDelete, Qt::LeftButton);
}

namespace {

// Lets early returns close the tables and release the engine, in that order.
struct EngineCloser {
  void operator()(xb::Engine* engine) const {
    xb::code4close(engine);
    xb::d4initUndo(engine);
  }
};
using OwnedEngine = std::unique_ptr<xb::Engine, EngineCloser>;

// Leaves GROUP_KEY selected and the record position moved, also on the program's own table when
// called from recordsOpen.
QList<ItemRecord> walk(xb::Table* table) {
  QList<ItemRecord> records;
  xb::Field* group = xb::d4field(table, "GROUP_NBR");
  xb::Field* item = xb::d4field(table, "ITEM_NBR");
  xb::Field* image = xb::d4field(table, "IMAGE_NAME");
  xb::d4tagSelect(table, xb::d4tag(table, "GROUP_KEY"));
  for (int rc = xb::d4top(table); rc == xb::r4success && !xb::d4eof(table); rc = xb::d4skip(table, 1)) {
    // The field pointers are fetched once and read whichever record is current. Trimming drops the
    // blanks that pad a fixed-width field.
    QString name = QString::fromLatin1(xb::f4str(image)).trimmed();
    // A record left marked deleted is neither the old library nor the new one.
    if (xb::d4deleted(table)) name.prepend(QStringLiteral("*deleted* "));
    records.append({xb::f4int(group), xb::f4int(item), name});
  }
  return records;
}

// table belongs to the returned engine and must not be used after that engine is gone.
std::optional<OwnedEngine> openDisk(const QString& libraryFolder, xb::Table*& table) {
  OwnedEngine engine(xb::d4init());
  if (!engine) return std::nullopt;
  table = check::openAsProgram(engine.get(), (libraryFolder + QString::fromLatin1(schema::GroupDtlFile)).toStdString());
  if (!table) return std::nullopt;
  return engine;
}

}  // namespace

std::optional<QList<ItemRecord>> recordsOnDisk(const QString& libraryFolder) {
  xb::Table* table = nullptr;
  // engine has to stay in scope until walk has copied the records out.
  const auto engine = openDisk(libraryFolder, table);
  if (!engine) return std::nullopt;
  return walk(table);
}

// Reads through the table the program holds open, so nothing is closed here.
QList<ItemRecord> recordsOpen() { return walk(BSXModule::groupDtl()); }

QList<ItemRecord> expectedRecords(const FixtureOptions& options, int group, int deleted) {
  QList<ItemRecord> records;
  for (int g = 0; g < schema::GroupCount; ++g) {
    int next = 0;
    for (int k = 0; k < options.itemCounts[static_cast<size_t>(g)]; ++k) {
      // next does not advance for the skipped item, which closes the gap: five items with item 2
      // deleted leave pictures 0, 1, 3 and 4 numbered 0 to 3.
      if (g == group && k == deleted) continue;
      records.append({g, next++, FixtureLibrary::item(g, k).imageName});
    }
  }
  return records;
}

QString checkDenseAndIndexed(const QString& libraryFolder) {
  const OwnedEngine engine(xb::d4init());
  xb::Table* table =
      check::openAsProgram(engine.get(), (libraryFolder + QString::fromLatin1(schema::GroupDtlFile)).toStdString());
  if (!table) return QStringLiteral("GROUPDTL does not open");
  const check::Items items = check::readItems(table);
  // The tags are compared only when the numbering has no gap, so the text names the first problem
  // found.
  std::string wrong = check::gapInGroups(items);
  if (wrong.empty()) wrong = check::tagsDisagree(table, items);
  return QString::fromStdString(wrong);
}

}  // namespace libmgrtest
