// SPDX-License-Identifier: GPL-3.0-or-later
// bsx-icons SOURCE.svg OUT_FOLDER NAME SIZE...
//
// Makes the desktop icon in the layout of the hicolor theme:
// OUT_FOLDER/scalable/apps/NAME.svg (the source with its borrowed
// definitions copied in, so it stands alone) and
// OUT_FOLDER/<SIZE>x<SIZE>/apps/NAME.png for each SIZE.
#include "SvgArtwork.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

namespace {

// Writes one SVG and a set of PNGs from a single source, with run doing the work in order and main
// turning its result into exit code 0 or 1. The source is read and its definitions copied in once;
// that same text is saved as the scalable icon and rendered afresh for each size. The first
// failure prints its message through fail and ends the run, leaving files written before it in
// place.
bool fail(const QString& message) {
  std::fprintf(stderr, "bsx-icons: %s\n", qPrintable(message));
  return false;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return fail(path + QStringLiteral(": cannot make its folder"));
  QFile f(path);
  // The order matters: write needs the open file, and flush brings out errors that buffering would
  // hide.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush())
    return fail(path + QStringLiteral(": cannot write"));
  return true;
}

bool run(const QStringList& args) {
  // Program name, three fixed operands and at least one size make five.
  if (args.size() < 5) return fail(QStringLiteral("usage: bsx-icons SOURCE.svg OUT_FOLDER NAME SIZE..."));
  const QString source = args[1], out = args[2], name = args[3];
  QFile f(source);
  if (!f.open(QIODevice::ReadOnly)) return fail(source + QStringLiteral(": cannot read"));
  QString error;
  const QByteArray svg = inlineSharedDefs(f.readAll(), QFileInfo(source).absolutePath(), &error);
  if (svg.isEmpty()) return fail(source + QStringLiteral(": ") + error);
  if (!writeFile(out + QStringLiteral("/scalable/apps/") + name + QStringLiteral(".svg"), svg)) return false;
  for (const QString& text : args.mid(4)) {
    bool number = false;
    const int size = text.toInt(&number);
    // Sizes are checked as their turn comes, so for "48 abc" the 48 pixel PNG is already written
    // when "abc" stops the run.
    if (!number || size < 16 || size > 1024) return fail(QStringLiteral("not an icon size: ") + text);
    const QImage image = renderSvgScaled(svg, QSize(size, size), QColor(), &error);
    if (image.isNull()) return fail(source + QStringLiteral(": ") + error);
    // arg fills both places: 48 gives /48x48/apps/. The name is joined on afterwards, so a percent
    // sign in it is not taken for a placeholder.
    const QString path = out + QStringLiteral("/%1x%1/apps/").arg(size) + name + QStringLiteral(".png");
    if (!writeFile(path, encodePng(image))) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Lets the tool run without a display; a platform the caller has chosen is kept. Must come
  // before the QGuiApplication is constructed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  return run(QGuiApplication::arguments()) ? 0 : 1;
}
