// SPDX-License-Identifier: GPL-3.0-or-later
#include "FixtureLibrary.h"

#include "library/LibrarySchema.h"
#include "library/xbase/xbase.h"
#include "raster/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPen>

#include <algorithm>

// Builds a small parts library on disk for tests: tables describing the items, and bitmaps drawn
// by code. item() derives place, size and names from the group and item number alone, and build()
// and itemImage() both rely on it, so a test can call item() to learn what the tables and pictures
// hold. buildAppFolder() puts such a library, or a copy of an existing one, into an application
// folder with its settings file. A build that fails leaves behind what it had already written.
const std::array<const char*, 7> FixtureLibrary::Stems = {"HAIR", "EYES", "NOSE", "MOUTH", "EARS", "BROWS", "BEARD"};

namespace {

// Two corners in template pixels; the width is x1 - x0, so the MOUTH zone from 137 to 267 is 130
// wide.
struct Zone {
  int x0, y0, x1, y1;
};
// Where each group's items sit on the template, as the standard library keeps them.
constexpr std::array<Zone, 7> Zones = {{{60, 0, 345, 150},
                                        {112, 152, 292, 222},
                                        {167, 178, 237, 255},
                                        {137, 272, 267, 330},
                                        {40, 150, 365, 270},
                                        {115, 118, 290, 152},
                                        {80, 250, 325, 388}}};

constexpr int PicSize = 67;

// Threshold conversion makes each pixel plain black or white with no dither pattern, so tests can
// compare pixels exactly.
QImage toMono(const QImage& drawn) {
  return drawn.convertToFormat(QImage::Format_MonoLSB, Qt::ThresholdDither | Qt::MonoOnly);
}

QImage blank(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

QImage pictureOf(int group, int item) {
  QImage image = blank(PicSize, PicSize);
  QPainter p(&image);
  p.setPen(QPen(Qt::black, 1));
  p.drawRect(0, 0, PicSize - 1, PicSize - 1);
  // A bar per group and a bar per item, so tests can tell pictures apart by pixels.
  p.fillRect(4, 4 + group * 4, 8 + group * 6, 3, Qt::black);
  // Item 7 gets a bar at y 48, 11 pixels wide. The pattern repeats after 50 items, so items 3 and
  // 53 of a group look the same. Group bars end above y 40, so the two never overlap.
  p.fillRect(4, 40 + (item % 5) * 4, 4 + (item % 50), 3, Qt::black);
  p.end();
  return toMono(image);
}

// Ends the engine on every way out of build(). The error returns there leave their open table to
// code4close.
struct Engine {
  xb::Engine* handle = xb::d4init();
  ~Engine() {
    if (handle) {
      xb::code4close(handle);
      xb::d4initUndo(handle);
    }
  }
};

// Lets a caller report and return in one statement; error may be null.
bool fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

QString engineError(xb::Engine* engine, const QString& what) {
  return QStringLiteral("%1: %2 %3")
      .arg(what)
      .arg(xb::code4errorCode(engine))
      .arg(QString::fromStdString(xb::code4errorText(engine)));
}

void setText(xb::Table* table, const char* name, const QString& text) {
  xb::f4assign(xb::d4field(table, name), raster::cp1252::fromUnicode(text));
}

void setNumber(xb::Table* table, const char* name, long value) { xb::f4assignLong(xb::d4field(table, name), value); }

bool saveBmp(const QImage& image, const QString& path, QString* error) {
  // The format is named because the .PIC suffix would not tell Qt to write a bitmap.
  if (!image.save(path, "BMP")) return fail(error, QStringLiteral("cannot write %1").arg(path));
  return true;
}

}  // namespace

// Group 3, item 12 gives a width of 20 + 4 * 2 = 28, a height of 14 + 2 * 2 = 18, x = 137 + 5 * 2
// = 147 and y = 272 + 2 * 2 = 276, with the names MOUTH12.BMP and MOUTH12.PIC. Sizes cycle every
// 10 items and offsets every 7 and 5, so the geometry repeats after 70.
FixtureItem FixtureLibrary::item(int group, int item) {
  const Zone z = Zones[static_cast<size_t>(group)];
  FixtureItem it;
  it.group = group;
  it.item = item;
  it.w = std::min(z.x1 - z.x0, 20 + 4 * (item % 10));
  it.h = std::min(z.y1 - z.y0, 14 + 2 * (item % 10));
  it.x = z.x0 + (item % 7) * 2;
  it.y = z.y0 + (item % 5) * 2;
  const QString stem =
      QString::fromLatin1(Stems[static_cast<size_t>(group)]) + QStringLiteral("%1").arg(item, 2, 10, QLatin1Char('0'));
  it.imageName = stem + QStringLiteral(".BMP");
  it.picName = stem + QStringLiteral(".PIC");
  it.description =
      QStringLiteral("%1 %2").arg(QString::fromLatin1(Stems[static_cast<size_t>(group)]).toLower()).arg(item);
  return it;
}

QImage FixtureLibrary::itemImage(int group, int itemNumber) {
  const FixtureItem it = item(group, itemNumber);
  QImage image = blank(it.w, it.h);
  QPainter p(&image);
  p.setPen(QPen(Qt::black, 1));
  // A closed outline (a region a child would colour) and a line that tells items apart.
  p.drawRect(0, 0, it.w - 1, it.h - 1);
  // Keeps the line inside the outline, from row 2 to h - 3. Item 12 is 18 high, so its row is 2 +
  // 12 % 14 = 14.
  const int row = 2 + itemNumber % std::max(1, it.h - 4);
  p.drawLine(2, row, it.w - 3, row);
  p.end();
  return toMono(image);
}

QImage FixtureLibrary::templateImage(bool designTime) {
  QImage image = blank(405, 388);
  QPainter p(&image);
  p.setPen(QPen(Qt::black, 5));
  p.drawEllipse(QPoint(202, 200), 118, 148);
  p.drawLine(160, 342, 150, 388);
  p.drawLine(244, 342, 254, 388);
  // The design-time guides follow the zones: the middle of EYES at y 187, the centre of NOSE at x
  // 202 and the top edge of MOUTH at y 272.
  if (designTime) {
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawLine(112, 187, 292, 187);
    p.drawLine(202, 152, 202, 255);
    p.drawLine(137, 272, 267, 272);
  }
  p.end();
  return toMono(image);
}

bool FixtureLibrary::build(const QString& folderIn, const FixtureOptions& options, QString* error) {
  QString folder = folderIn;
  // Paths below are made by plain joining, so the folder must end in a slash.
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  if (!QDir().mkpath(folder + QStringLiteral("IMAGES")) || !QDir().mkpath(folder + QStringLiteral("PICS")))
    return fail(error, QStringLiteral("cannot create the library folders in %1").arg(folder));

  Engine engine;
  if (!engine.handle) return fail(error, QStringLiteral("the engine does not start"));
  const std::string base = QFile::encodeName(folder).toStdString();
  auto wanted = [&](const char* file) {
    return !options.omitTables.contains(QString::fromLatin1(file), Qt::CaseInsensitive);
  };

  if (wanted(schema::GroupHdrFile)) {
    xb::Table* t = schema::create(engine.handle, base, schema::groupHdr());
    if (!t) return fail(error, engineError(engine.handle, QStringLiteral("GROUPHDR")));
    for (qsizetype i = 0; i < options.groupNames.size(); ++i) {
      // Records are made in a fixed order: start, blank, assign, append. Blanking comes before the
      // assignments, so a field not set here stays blank.
      xb::d4appendStart(t, 0);
      xb::d4blank(t);
      // A missing group number falls back to the position: numbers {5} with three names give 5, 1
      // and 2.
      setNumber(t, "GROUP_NBR", options.groupNumbers.value(i, static_cast<int>(i)));
      setText(t, "GROUP_NAME", options.groupNames[i]);
      if (xb::d4append(t) < 0) return fail(error, engineError(engine.handle, QStringLiteral("GROUPHDR append")));
    }
    xb::d4close(t);
  }

  if (wanted(schema::GroupDtlFile)) {
    xb::Table* t = schema::create(engine.handle, base, schema::groupDtl());
    if (!t) return fail(error, engineError(engine.handle, QStringLiteral("GROUPDTL")));
    for (int g = 0; g < 7; ++g) {
      for (int i = 0; i < options.itemCounts[static_cast<size_t>(g)]; ++i) {
        const FixtureItem it = item(g, i);
        xb::d4appendStart(t, 0);
        xb::d4blank(t);
        setNumber(t, "GROUP_NBR", g);
        setNumber(t, "ITEM_NBR", i);
        setNumber(t, "X", it.x);
        setNumber(t, "Y", it.y);
        setNumber(t, "W", it.w);
        setNumber(t, "H", it.h);
        setText(t, "IMAGE_NAME", it.imageName);
        setText(t, "PIC_NAME", it.picName);
        setText(t, "IMAGE_DESC", it.description);
        if (xb::d4append(t) < 0) return fail(error, engineError(engine.handle, QStringLiteral("GROUPDTL append")));
        // Item pictures are written along with their records, so leaving out this table leaves
        // them out too.
        if (options.writeImages) {
          if (!saveBmp(itemImage(g, i), folder + QStringLiteral("IMAGES/") + it.imageName, error)) return false;
          if (!saveBmp(pictureOf(g, i), folder + QStringLiteral("PICS/") + it.picName, error)) return false;
        }
      }
    }
    xb::d4close(t);
  }

  if (wanted(schema::CtlFileFile)) {
    xb::Table* t = schema::create(engine.handle, base, schema::ctlFile());
    if (!t) return fail(error, engineError(engine.handle, QStringLiteral("CTLFILE")));
    // Without ctlRecord the table exists but holds no record.
    if (options.ctlRecord) {
      xb::d4appendStart(t, 0);
      xb::d4blank(t);
      setText(t, "RT_IMAGE", options.rtImage);
      setText(t, "DT_IMAGE", options.dtImage);
      if (xb::d4append(t) < 0) return fail(error, engineError(engine.handle, QStringLiteral("CTLFILE append")));
    }
    xb::d4close(t);
  }

  if (wanted(schema::ErrorLogFile)) {
    xb::Table* t = schema::create(engine.handle, base, schema::errorLog());
    if (!t) return fail(error, engineError(engine.handle, QStringLiteral("ERRORLOG")));
    xb::d4close(t);
  }

  // The two templates depend on writeImages alone and are written even when CTLFILE is omitted.
  if (options.writeImages) {
    if (!saveBmp(templateImage(false), folder + QStringLiteral("IMAGES/") + options.rtImage, error)) return false;
    if (!saveBmp(templateImage(true), folder + QStringLiteral("IMAGES/") + options.dtImage, error)) return false;
  }
  return true;
}

bool FixtureLibrary::copyFolder(const QString& from, const QString& to) {
  if (!QDir().mkpath(to)) return false;
  // Leaving out "." and ".." keeps the recursion from entering the same folder again or climbing
  // out of it.
  for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString target = to + QLatin1Char('/') + entry.fileName();
    // QFile::copy does not overwrite, so a file already in the target fails the copy. The first
    // failure stops everything and keeps what was copied so far.
    if (entry.isDir() ? !copyFolder(entry.filePath(), target) : !QFile::copy(entry.filePath(), target)) return false;
  }
  return true;
}

bool FixtureLibrary::buildAppFolder(const QString& appIn, const FixtureOptions& options, QString* error) {
  QString app = appIn;
  if (!app.endsWith(QLatin1Char('/'))) app += QLatin1Char('/');
  if (!QDir().mkpath(app + QStringLiteral("BSXDATA")) || !QDir().mkpath(app + QStringLiteral("PICTURES")))
    return fail(error, QStringLiteral("cannot create the folders in %1").arg(app));
  if (!options.dataFrom.isEmpty() && !copyFolder(options.dataFrom, app + QStringLiteral("BSXDATA")))
    return fail(error, QStringLiteral("cannot copy %1 into %2").arg(options.dataFrom, app));
  // A copied library takes the place of a built one, so the item counts, names and table omissions
  // in options have no effect then.
  if (!options.libraryFrom.isEmpty()) {
    if (!copyFolder(options.libraryFrom, app + QStringLiteral("BSXLIB")))
      return fail(error, QStringLiteral("cannot copy %1 into %2").arg(options.libraryFrom, app));
  } else if (!build(app + QStringLiteral("BSXLIB"), options, error)) {
    // build() has already set the error text.
    return false;
  }
  QFile ini(app + QStringLiteral("BSX.INI"));
  if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return fail(error, QStringLiteral("cannot write %1").arg(ini.fileName()));
  // The folders are given relative to the application folder, so the same text serves any
  // location; FixtureApp makes that folder current before start-up.
  ini.write("[Bumblesnoot]\r\nImageLibrary=BSXLIB\r\nPictureDir=PICTURES\r\n");
  return true;
}
