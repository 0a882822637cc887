// SPDX-License-Identifier: GPL-3.0-or-later
// bsxdata_build ART_FOLDER OUT_FOLDER DIGESTS_CPP
//
// Makes every file of the data folder listed in ART_FOLDER/manifest.txt into
// OUT_FOLDER and writes the table of their SHA-256 digests as C++ source.
// Files whose bytes did not change are left alone, so a rebuild touches only
// what an edit changed.
#include "DataManifest.h"
#include "DigestSource.h"
#include "SmfWriter.h"
#include "SvgArtwork.h"
#include "TuneText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

namespace {

// Turns a manifest into data files plus a digest table, in one pass through main. Each entry goes
// through build, which makes its bytes in memory from a tune or an SVG source, then through
// writeIfChanged, and the same bytes are hashed for the table. Failures are reported on the shared
// stderr stream and remembered, so the loop reaches the remaining entries. The digest source comes
// last and depends on all entries having succeeded.
QTextStream& err() {
  static QTextStream s(stderr);
  return s;
}

bool readFile(const QString& path, QByteArray* bytes) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  *bytes = f.readAll();
  return true;
}

// An old file that is missing or cannot be read counts as changed. The flush is part of the result
// because QFile buffers: a full disk may show up there and not in write.
bool writeIfChanged(const QString& path, const QByteArray& bytes) {
  QByteArray old;
  if (readFile(path, &old) && old == bytes) return true;
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return f.write(bytes) == bytes.size() && f.flush();
}

// Builds one entry's bytes; false with messages on stderr.
bool build(const DataEntry& e, const QString& artFolder, QByteArray* bytes) {
  const QString sourcePath = QDir(artFolder).filePath(e.source);
  QByteArray source;
  if (!readFile(sourcePath, &source)) {
    err() << sourcePath << ": cannot read\n";
    return false;
  }
  if (e.kind == DataEntry::Kind::Tune) {
    const TuneParse parsed = parseTune(QString::fromUtf8(source));
    // All messages of the parse are printed before giving up, so one run shows every slip found in
    // the note list.
    for (const QString& message : parsed.errors) err() << sourcePath << ": " << message << "\n";
    if (!parsed.errors.isEmpty()) return false;
    *bytes = writeSmf(parsed.tune);
    // Printed on success too, as a check by ear and eye: 53760 ticks at tempo 112 are 112
    // quarters, so 60.0 s.
    err() << e.name << ": " << QString::number(parsed.tune.seconds(), 'f', 1) << " s\n";
    return true;
  }
  QString error;
  const QByteArray svg = inlineSharedDefs(source, QFileInfo(sourcePath).absolutePath(), &error);
  // An empty result is the failure signal here, and a null image is the one below; error holds the
  // text for both.
  if (svg.isEmpty()) {
    err() << sourcePath << ": " << error << "\n";
    return false;
  }
  const QImage image = renderSvg(svg, e.size, e.background, &error);
  if (image.isNull()) {
    err() << sourcePath << ": " << error << "\n";
    return false;
  }
  *bytes = e.kind == DataEntry::Kind::Bitmap ? encodeBitmap(image) : encodePng(image);
  return !bytes->isEmpty();
}

}  // namespace

int main(int argc, char** argv) {
  // Rendering needs no screen; a build machine may have none.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The platform variable has to be set before this constructor, which loads the platform plugin.
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  // Four with the program name in args[0], so exactly three operands.
  if (args.size() != 4) {
    err() << "usage: bsxdata_build ART_FOLDER OUT_FOLDER DIGESTS_CPP\n";
    return 2;
  }
  const QString artFolder = args[1];
  const QString outFolder = args[2];
  const QString digestsPath = args[3];

  const QString manifestPath = QDir(artFolder).filePath(QStringLiteral("manifest.txt"));
  QByteArray manifestText;
  if (!readFile(manifestPath, &manifestText)) {
    err() << manifestPath << ": cannot read\n";
    return 1;
  }
  const DataManifest manifest = parseDataManifest(QString::fromUtf8(manifestText));
  for (const QString& message : manifest.errors) err() << manifestPath << ": " << message << "\n";
  if (!manifest.errors.isEmpty()) return 1;

  // The digest file may lie outside outFolder, so its own folder is made separately.
  if (!QDir().mkpath(outFolder) || !QDir().mkpath(QFileInfo(digestsPath).absolutePath())) {
    err() << "cannot create the output folders\n";
    return 1;
  }
  QList<QPair<QString, QByteArray>> digests;
  bool ok = true;
  for (const DataEntry& e : manifest.entries) {
    QByteArray bytes;
    if (!build(e, artFolder, &bytes)) {
      ok = false;
      continue;
    }
    const QString target = QDir(outFolder).filePath(e.name);
    if (!writeIfChanged(target, bytes)) {
      err() << target << ": cannot write\n";
      ok = false;
      continue;
    }
    // Taken from memory, which equals the file's content whether it was just written or left
    // alone. Digests keep the manifest's order.
    digests << qMakePair(e.name, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
  }
  // After a failure the old digest table stays as it was, so a table short of entries is never
  // written. Output files already written remain.
  if (!ok) return 1;
  if (!writeIfChanged(digestsPath, digestSource(digests))) {
    err() << digestsPath << ": cannot write\n";
    return 1;
  }
  return 0;
}
