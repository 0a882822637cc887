// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/WindowLook.h"

#include "core/Folders.h"
#include "raster/PictureFile.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPixmap>

namespace compose {

QFont windowFont() {
  QFont font(QStringLiteral("MS Sans Serif"));
  // The families are tried in this order, so the later names serve systems without the first.
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
  font.setPointSizeF(8.25);
  font.setBold(true);
  return font;
}

QFont arialFont(qreal points, bool bold, bool italic) {
  QFont font(QStringLiteral("Arial"));
  font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
  font.setPointSizeF(points);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

QImage dataFolderImage(const QString& fileName) {
  const QString data = BSXModule::folders().data;
  // Stops here so that the file name is not resolved against an empty folder.
  if (data.isEmpty()) return {};
  const QString path = BSXModule::resolvePath(data, fileName);
  return raster::readPictureFile(path);
}

QCursor partPointer() {
  const QImage image = dataFolderImage(QStringLiteral("POINTER.PNG"));
  // The hot spot below belongs to the artwork of the data folder; the system's hand brings its
  // own.
  if (image.isNull()) return QCursor(Qt::PointingHandCursor);
  return QCursor(QPixmap::fromImage(image), kPointerHotSpotX, kPointerHotSpotY);
}

void setBackground(QWidget* window, const QColor& colour) {
  // A child widget does not fill its own background by default, so the palette colour alone might
  // not show.
  window->setAutoFillBackground(true);
  QPalette pal = window->palette();
  pal.setColor(QPalette::Window, colour);
  window->setPalette(pal);
}

void setWhiteText(QWidget* control) {
  // Changes a copy of the control's palette, so its other colours stay as they are.
  QPalette pal = control->palette();
  pal.setColor(QPalette::WindowText, Qt::white);
  control->setPalette(pal);
}

QLabel* whiteLabel(QWidget* parent, const char* name, const QString& text, const QRect& place, const QFont& font,
                   Qt::Alignment alignment) {
  // The parent owns the label and deletes it; callers must not.
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(place);
  label->setFont(font);
  label->setAlignment(alignment);
  setWhiteText(label);
  return label;
}

QLabel* imageArea(QWidget* parent, const char* name, const QRect& place) {
  auto* area = new QLabel(parent);
  area->setObjectName(QString::fromLatin1(name));
  area->setGeometry(place);
  return area;
}

void showPicture(QLabel* area, const QImage& picture) {
  area->setPixmap(QPixmap::fromImage(picture));
  // A null picture has size 0 x 0, so it shrinks the area to nothing.
  area->resize(picture.size());
}

void tieLabel(QLabel* label, QWidget* control) {
  label->setBuddy(control);
  // "&Items:" gives the name "Items": the mnemonic mark and the final colon are not meant to be
  // read out. The name is copied, so a caption changed later needs another call.
  QString name = label->text();
  name.remove(QLatin1Char('&'));
  if (name.endsWith(QLatin1Char(':'))) name.chop(1);
  control->setAccessibleName(name.trimmed());
  // A drop-down list is read by its entry; its open list goes by the caption.
  if (auto* combo = qobject_cast<QComboBox*>(control)) combo->view()->setAccessibleName(name.trimmed());
}

}  // namespace compose
