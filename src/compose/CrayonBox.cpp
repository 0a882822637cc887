// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/CrayonBox.h"

#include "compose/WindowLook.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QPainter>

#include <algorithm>
#include <array>

namespace compose {

namespace {

// The position here sets a crayon's grid cell and its object name, so reordering changes both.
// Eighteen crayons fill three rows of six.
constexpr std::array<Crayon, 18> Box{{
    {"Red", qRgb(229, 30, 37)},
    {"Orange", qRgb(255, 140, 0)},
    {"Yellow", qRgb(255, 221, 0)},
    {"Light green", qRgb(140, 214, 70)},
    {"Green", qRgb(20, 140, 50)},
    {"Turquoise", qRgb(0, 190, 200)},
    {"Light blue", qRgb(120, 190, 250)},
    {"Blue", qRgb(25, 80, 220)},
    {"Purple", qRgb(130, 40, 170)},
    {"Pink", qRgb(250, 140, 190)},
    {"Brown", qRgb(150, 80, 15)},
    {"Black", qRgb(0, 0, 0)},
    {"Grey", qRgb(150, 150, 150)},
    {"White", qRgb(255, 255, 255)},
    {"Light skin", qRgb(255, 224, 196)},
    {"Peach skin", qRgb(240, 190, 140)},
    {"Tan skin", qRgb(200, 140, 90)},
    {"Dark skin", qRgb(92, 58, 40)},
}};

// One crayon: a rounded block of its colour; the one last used wears a ring.
class Swatch : public QAbstractButton {
 public:
  Swatch(QWidget* parent, const Crayon& crayon, bool marked, int size)
      : QAbstractButton(parent), colour_(QColor::fromRgb(crayon.rgb)), marked_(marked) {
    setAccessibleName(QString::fromLatin1(crayon.name));
    setFixedSize(size, size);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(partPointer());
  }
  const QColor& colour() const { return colour_; }
  bool marked() const { return marked_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Measures are sixteenths of the width, so the drawing grows with the box: at 64 pixels a unit
    // is 4.
    const qreal unit = width() / 16.0;
    const QRectF whole = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (marked_ || hasFocus()) {
      p.setPen(QPen(marked_ ? Qt::white : Qt::gray, unit));
      p.setBrush(Qt::NoBrush);
      // A pen is centred on its path; moving in by half its width keeps the ring from being cut
      // off at the widget's edge.
      p.drawRoundedRect(whole.adjusted(unit / 2, unit / 2, -unit / 2, -unit / 2), 3 * unit, 3 * unit);
    }
    // A grey edge keeps the black crayon visible on the black window; the
    // colour itself fills more than 48 pixels of the 64.
    p.setPen(QPen(QColor(90, 90, 90), unit / 2));
    p.setBrush(colour_);
    // At 64 pixels the inset is 6, which leaves a block 63 - 12 = 51 wide; the edge pen covers one
    // more pixel on each side, leaving 49 of pure colour.
    const qreal inset = 1.5 * unit;
    p.drawRoundedRect(whole.adjusted(inset, inset, -inset, -inset), 2 * unit, 2 * unit);
  }

 private:
  QColor colour_;
  bool marked_;
};

}  // namespace

// The span points into a constant with static storage, so it stays valid for the whole run.
std::span<const Crayon> crayons() { return Box; }

CrayonBox::CrayonBox(QWidget* parent, const QColor& current, int scale) : QDialog(parent) {
  setObjectName(QStringLiteral("CrayonBox"));
  setWindowTitle(CrayonBoxTitle);
  setModal(true);
  setBackground(this, Qt::black);
  const int s = std::max(1, scale);
  auto* grid = new QGridLayout(this);
  grid->setSpacing(Gap * s);
  grid->setContentsMargins(Gap * s, Gap * s, Gap * s, Gap * s);
  grid->setSizeConstraint(QLayout::SetFixedSize);
  int index = 0;
  for (const Crayon& crayon : crayons()) {
    // An invalid colour reads as black through rgb(), so without the isValid() test the black
    // crayon would be marked when there is no last colour.
    const bool marked = current.isValid() && current.rgb() == QColor::fromRgb(crayon.rgb).rgb();
    auto* swatch = new Swatch(this, crayon, marked, SwatchSize * s);
    swatch->setObjectName(QStringLiteral("crayon%1").arg(index));
    connect(swatch, &QAbstractButton::clicked, this, [this, swatch] {
      // Stored before accept(), which ends the loop in exec(), so choose() finds the colour there.
      chosen_ = swatch->colour();
      accept();
    });
    // Index 8 goes to row 8 / 6 = 1, column 8 % 6 = 2.
    grid->addWidget(swatch, index / Columns, index % Columns);
    if (marked) swatch->setFocus();
    ++index;
  }
}

std::optional<QColor> CrayonBox::choose(QWidget* parent, const QColor& current, int scale) {
  CrayonBox box(parent, current, scale);
  // Escape and the close box both end here as a rejection, and the caller gets no colour.
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  return box.chosen();
}

}  // namespace compose
