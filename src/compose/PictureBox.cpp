// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/PictureBox.h"

#include "raster/AndOverlay.h"
#include "raster/ColorRef.h"
#include "raster/Redraw.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// A picture box to a screen reader or switch access: its name, description
// and role, and a press action when the box has one.
class AccessiblePictureBox : public QAccessibleWidget {
 public:
  explicit AccessiblePictureBox(PictureBox* box) : QAccessibleWidget(box, box->accessibleRole()) {}

  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (box()->hasPressAction()) names.prepend(pressAction());
    return names;
  }
  void doAction(const QString& name) override {
    if (name == pressAction() && box()->hasPressAction())
      box()->press();
    else
      QAccessibleWidget::doAction(name);
  }

 private:
  PictureBox* box() const { return static_cast<PictureBox*>(widget()); }
};

QAccessibleInterface* accessibleFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("PictureBox") && object && object->isWidgetType())
    return new AccessiblePictureBox(static_cast<PictureBox*>(object));
  return nullptr;
}

// Alternate black and white pixels: visible on any picture.
void drawFocusMark(QPainter& painter, const QRect& r) {
  const auto dot = [&](int x, int y) { painter.fillRect(QRect(x, y, 1, 1), (x + y) % 2 ? Qt::black : Qt::white); };
  for (int x = r.left(); x <= r.right(); ++x) {
    dot(x, r.top());
    dot(x, r.bottom());
  }
  for (int y = r.top() + 1; y < r.bottom(); ++y) {
    dot(r.left(), y);
    dot(r.right(), y);
  }
}

// Focus that leaves for another window or a menu comes back the same way.
bool isPassingFocus(Qt::FocusReason reason) {
  return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

}  // namespace

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(&accessibleFactory);
    return true;
  }();
  Q_UNUSED(factoryInstalled);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
}

void PictureBox::setPicture(const QImage& picture) {
  if (picture.isNull())
    picture_ = QImage();
  else if (keepsTwoColour_)
    picture_ = raster::twoColourOrRgb32(picture);
  else
    picture_ = raster::toRgb32(picture);
  if (autoSize_ && !picture_.isNull()) {
    const int b = 2 * borderWidth();
    resize(picture_.width() + b, picture_.height() + b);
  }
  cls();
}

void PictureBox::cls() {
  // Made again when it is next drawn or shown: a hidden holder never pays for it.
  imageStale_ = true;
  update();
}

void PictureBox::restoreImage() const {
  imageStale_ = false;
  const QSize client = clientRect().size();
  if (!picture_.isNull() && picture_.size() == client) {
    // A two-colour picture is spread into the image's own buffer: one pass,
    // as the copy of an RGB32 one is.
    if (raster::isTwoColour(picture_))
      raster::toRgb32Into(image_, picture_);
    else
      raster::clearToBackground(image_, picture_, backColor_.rgb());
    return;
  }
  const QImage picture = raster::toRgb32(picture_);
  if (image_.size() != client || image_.format() != QImage::Format_RGB32)
    image_ = QImage(client.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  image_.fill(backColor_.rgb());
  if (!picture.isNull()) {
    QPainter painter(&image_);
    painter.drawImage(0, 0, picture);
  }
}

qint64 PictureBox::point(int x, int y) const {
  const QImage& shown = image();
  if (!shown.valid(x, y)) return -1;
  return raster::colorref::fromQRgb(shown.pixel(x, y));
}

void PictureBox::setBorder(Border border) {
  border_ = border;
  fitImageToClient();
}

void PictureBox::setBackColor(QColor color) {
  backColor_ = color;
  cls();
}

QRect PictureBox::clientRect() const {
  const int b = borderWidth();
  return rect().adjusted(b, b, -b, -b);
}

void PictureBox::fitImageToClient() {
  if (image_.size() != clientRect().size()) cls();
  update();
}

void PictureBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  fitImageToClient();
}

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect client = clientRect();
  painter.fillRect(client, backColor_);
  // No smoothing: at other screen scales pixels stay sharp.
  painter.drawImage(client.topLeft(), image(), QRect(QPoint(0, 0), client.size()));
  if (border_ == Border::Sunken3D) {
    // The classic sunken edge: grey and white outside, black and light grey
    // inside. Filled one-pixel strips, not pen lines: a pen is centred on the
    // pixel edge and lands half a pixel off at other screen scales.
    const int w = width(), h = height();
    painter.fillRect(QRect(0, 0, w - 1, 1), QColor(128, 128, 128));
    painter.fillRect(QRect(0, 0, 1, h - 1), QColor(128, 128, 128));
    painter.fillRect(QRect(0, h - 1, w, 1), Qt::white);
    painter.fillRect(QRect(w - 1, 0, 1, h), Qt::white);
    painter.fillRect(QRect(1, 1, w - 3, 1), Qt::black);
    painter.fillRect(QRect(1, 1, 1, h - 3), Qt::black);
    painter.fillRect(QRect(1, h - 2, w - 2, 1), QColor(192, 192, 192));
    painter.fillRect(QRect(w - 2, 1, 1, h - 2), QColor(192, 192, 192));
  }
  if (focusMarkShown()) drawFocusMark(painter, focusMarkRect());
}

QRect PictureBox::focusMarkRect() const { return clientRect().adjusted(2, 2, -3, -3); }

bool PictureBox::isPressKey(const QKeyEvent* event) const {
  const int key = event->key();
  return hasPressAction() && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter);
}

void PictureBox::keyPressEvent(QKeyEvent* event) {
  if (!isPressKey(event)) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  if (event->isAutoRepeat()) return;
  keyArmed_ = true;
  if (!focusMarked_) {
    focusMarked_ = true;
    update();
  }
}

void PictureBox::keyReleaseEvent(QKeyEvent* event) {
  if (!isPressKey(event)) {
    QWidget::keyReleaseEvent(event);
    return;
  }
  event->accept();
  // The press comes on the release, so a window it opens does not get the key too.
  if (event->isAutoRepeat() || !keyArmed_) return;
  keyArmed_ = false;
  press();
}

void PictureBox::focusInEvent(QFocusEvent* event) {
  const Qt::FocusReason reason = event->reason();
  if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
    focusMarked_ = true;
  else if (!isPassingFocus(reason))
    focusMarked_ = false;
  QWidget::focusInEvent(event);
}

void PictureBox::focusOutEvent(QFocusEvent* event) {
  if (!isPassingFocus(event->reason())) focusMarked_ = false;
  keyArmed_ = false;
  QWidget::focusOutEvent(event);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
  pressedInside_ = true;
  emit mousePressed(event->button(), event->modifiers(), event->position().toPoint() - clientRect().topLeft());
  event->accept();
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
  // A click is the left button pressed and released over the box.
  const bool inside =
      pressedInside_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressedInside_ = false;
  event->accept();
  if (inside) emit clicked();
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
  emit mouseMoved(event->buttons(), event->modifiers(), event->position().toPoint() - clientRect().topLeft());
  event->accept();
}
