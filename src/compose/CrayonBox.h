// SPDX-License-Identifier: GPL-3.0-or-later
// The crayon box: large colour swatches a young child can pick without
// reading, in place of the colour dialog. One click on a swatch is the
// dialog's OK with that colour; closing the window is its Cancel.
#pragma once

#include <QColor>
#include <QDialog>
#include <QString>

#include <optional>
#include <span>

namespace compose {

struct Crayon {
  const char* name;  // the accessible name: the colour as a child says it
  QRgb rgb;
};

// The crayons, in the order the box shows them, row by row.
std::span<const Crayon> crayons();

inline const QString CrayonBoxTitle = QStringLiteral("Crayons");

class CrayonBox : public QDialog {
  Q_OBJECT

 public:
  static constexpr int Columns = 6;
  static constexpr int SwatchSize = 64;  // pixels at scale 1
  static constexpr int Gap = 12;

  // current is the colour last used, marked in the box; scale enlarges the
  // box as the child lock enlarges the main window.
  CrayonBox(QWidget* parent, const QColor& current, int scale);

  std::optional<QColor> chosen() const { return chosen_; }

  // Opens the box modally; the colour clicked, or nullopt when closed.
  static std::optional<QColor> choose(QWidget* parent, const QColor& current, int scale);

 private:
  std::optional<QColor> chosen_;
};

}  // namespace compose
