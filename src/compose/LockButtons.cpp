// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/LockButtons.h"

#include "compose/WindowLook.h"
#include "raster/FrameSet.h"

#include <QAbstractButton>
#include <QAction>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace compose {

namespace {

// 3 * 4 + 4 = 16 pixels around each button for the frame, which the column paints outside the
// button's face.
constexpr int Margin = 3 * LockButtons::FrameStep + 4;

void drawUndo(QPainter& p) {
  QPainterPath arc;
  arc.moveTo(30, 40);
  arc.cubicTo(50, 18, 86, 22, 88, 56);
  arc.cubicTo(90, 82, 62, 94, 44, 86);
  // The path must be drawn before a brush is set, or the open curve would be filled as a shape.
  p.drawPath(arc);
  p.setBrush(Qt::black);
  p.drawPolygon(QPolygonF({QPointF(18, 22), QPointF(46, 30), QPointF(22, 52)}));
}

void drawSurprise(QPainter& p) {
  QPolygonF star;
  // Ten corners, 36 degrees apart, alternate between radius 40 and 18. The first is at -90
  // degrees, straight up: (56, 18).
  for (int i = 0; i < 10; ++i) {
    const double r = i % 2 ? 18 : 40;
    const double a = M_PI / 5 * i - M_PI / 2;
    star << QPointF(56 + r * std::cos(a), 58 + r * std::sin(a));
  }
  p.setBrush(QColor(255, 221, 0));
  p.drawPolygon(star);
}

void drawSave(QPainter& p) {
  p.drawLine(QPointF(56, 16), QPointF(56, 66));
  p.setBrush(Qt::black);
  p.drawPolygon(QPolygonF({QPointF(36, 52), QPointF(76, 52), QPointF(56, 74)}));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF({QPointF(20, 66), QPointF(20, 94), QPointF(92, 94), QPointF(92, 66)}));
}

void drawGallery(QPainter& p) {
  // Squares start at 20 and 58. With half the 8-pixel pen outside each edge, the first ends at 50
  // + 4 = 54, just where the second begins.
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 2; ++col) p.drawRect(QRectF(20 + col * 38, 20 + row * 38, 30, 30));
}

class BigButton : public QAbstractButton {
 public:
  BigButton(QWidget* parent, LockButtons::Picture picture) : QAbstractButton(parent), picture_(picture) {
    setFixedSize(LockButtons::ButtonSize, LockButtons::ButtonSize);
    setCursor(partPointer());
    // A fist on the keyboard must not press them; assistive technology still can.
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), isEnabled() ? Qt::white : QColor(160, 160, 160));
    p.setRenderHint(QPainter::Antialiasing);
    // The pictures are drawn on a grid of 112 units, so they follow the face if ButtonSize
    // changes.
    p.scale(width() / 112.0, height() / 112.0);
    p.setPen(QPen(Qt::black, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // A new Picture value needs a case here, or its button shows an empty face.
    switch (picture_) {
      case LockButtons::Picture::Undo:
        drawUndo(p);
        break;
      case LockButtons::Picture::Surprise:
        drawSurprise(p);
        break;
      case LockButtons::Picture::Save:
        drawSave(p);
        break;
      case LockButtons::Picture::Gallery:
        drawGallery(p);
        break;
    }
  }

 private:
  LockButtons::Picture picture_;
};

}  // namespace

LockButtons::LockButtons(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("lockButtons"));
  setBackground(this, Qt::black);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(Margin, Margin, Margin, Margin);
  column->setSpacing(2 * Margin);
  // Two stretches share the spare height equally; the buttons go between them and so stay centred.
  column->addStretch();
  column->addStretch();
}

void LockButtons::addButton(QAction* action, const QString& name, Picture picture) {
  auto* button = new BigButton(this, picture);
  // Works on a copy, since remove() changes the string it is called on and the name is still
  // needed with its blanks.
  button->setObjectName(QStringLiteral("lockButton") + QString(name).remove(QLatin1Char(' ')));
  button->setAccessibleName(name);
  button->setToolTip(name);
  button->setEnabled(action->isEnabled());
  // With the button as context, the connection ends when the button is deleted, even if the action
  // lives on.
  connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
  connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
  auto* column = static_cast<QVBoxLayout*>(layout());
  // Just before the last stretch: the first button goes in at 2 - 1 = 1, the next at 3 - 1 = 2.
  column->insertWidget(column->count() - 1, button, 0, Qt::AlignHCenter);
}

// Each button framed as the main window frames its controls.
void LockButtons::paintEvent(QPaintEvent*) {
  QPainter p(this);
  for (const QAbstractButton* button : findChildren<QAbstractButton*>())
    FrameSet::around(button->geometry(), FrameStep, FrameStep + 1).paint(p, Qt::white);
}

}  // namespace compose
