// SPDX-License-Identifier: GPL-3.0-or-later
#include "SvgArtwork.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

namespace {

// The contents of the first <defs> element of a document, without the tags.
QByteArray defsBody(const QByteArray& svg) {
  const qsizetype open = svg.indexOf("<defs");
  // An empty result is what inlineSharedDefs reports as having nothing to borrow.
  if (open < 0) return {};
  const qsizetype openEnd = svg.indexOf('>', open);
  const qsizetype close = svg.indexOf("</defs>", openEnd);
  if (openEnd < 0 || close < 0) return {};
  return svg.mid(openEnd + 1, close - openEnd - 1);
}

}  // namespace

QByteArray inlineSharedDefs(const QByteArray& svg, const QString& folder, QString* error) {
  // A link must have at least one character before the "#", so links that are already local do not
  // match.
  static const QRegularExpression link(QStringLiteral("href=\"([^\"#]+\\.svg)#"));
  QString text = QString::fromUtf8(svg);
  QStringList files;
  for (auto it = link.globalMatch(text); it.hasNext();) {
    const QString file = it.next().captured(1);
    // A file linked many times is listed once, so its definitions are copied in only once.
    if (!files.contains(file)) files << file;
  }
  if (files.isEmpty()) return svg;

  QByteArray borrowed;
  for (const QString& file : files) {
    QFile f(QDir(folder).filePath(file));
    if (!f.open(QIODevice::ReadOnly)) {
      *error = QStringLiteral("cannot read %1").arg(f.fileName());
      return {};
    }
    const QByteArray body = defsBody(f.readAll());
    if (body.isEmpty()) {
      *error = QStringLiteral("%1 has no <defs> to borrow").arg(file);
      return {};
    }
    borrowed += body;
    // Each link to this file loses the file name: href="letters.svg#A" becomes href="#A". The ids
    // are not renamed, so those of the borrowed files and of the document itself must all differ.
    text.replace(QStringLiteral("href=\"%1#").arg(file), QStringLiteral("href=\"#"));
  }
  QByteArray out = text.toUtf8();
  const qsizetype root = out.indexOf("<svg");
  const qsizetype rootEnd = root < 0 ? -1 : out.indexOf('>', root);
  if (rootEnd < 0) {
    *error = QStringLiteral("no <svg> element");
    return {};
  }
  // Right after the root's opening tag, the definitions stand ahead of the elements that link to
  // them.
  out.insert(rootEnd + 1, "\n<defs>" + borrowed + "</defs>\n");
  return out;
}

QImage renderSvg(const QByteArray& svg, QSize expected, const QColor& background, QString* error) {
  QSvgRenderer renderer(svg);
  if (!renderer.isValid()) {
    *error = QStringLiteral("not a valid SVG document");
    return {};
  }
  if (renderer.defaultSize() != expected) {
    *error = QStringLiteral("the document is %1x%2, the picture must be %3x%4")
                 .arg(renderer.defaultSize().width())
                 .arg(renderer.defaultSize().height())
                 .arg(expected.width())
                 .arg(expected.height());
    return {};
  }
  // The sizes are equal here, so the shared drawing code renders without scaling.
  return renderSvgScaled(svg, expected, background, error);
}

QImage renderSvgScaled(const QByteArray& svg, QSize size, const QColor& background, QString* error) {
  QSvgRenderer renderer(svg);
  if (!renderer.isValid()) {
    *error = QStringLiteral("not a valid SVG document");
    return {};
  }
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels, so it must be filled even when the result is to be
  // transparent.
  image.fill(background.isValid() ? background : QColor(Qt::transparent));
  {
    // The inner block destroys the painter, which ends the painting before the image is converted.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  }
  return background.isValid() ? image.convertToFormat(QImage::Format_RGB32)
                              : image.convertToFormat(QImage::Format_ARGB32);
}

QByteArray encodeBitmap(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // RGB32 is written as 24 bits a pixel, the depth every reader of BMP knows.
  image.convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP");
  return bytes;
}

QByteArray encodePng(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // An opaque picture comes in as RGB32; the conversion gives it an alpha channel too, so the PNG
  // has 32 bits a pixel either way.
  image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
  return bytes;
}
