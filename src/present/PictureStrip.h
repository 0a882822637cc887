// SPDX-License-Identifier: GPL-3.0-or-later
// A picture strip: one bitmap divided into rows x columns of equal cells, each
// read as a picture of its own. Cells are numbered from 0, left to right along
// the top row, then row by row downward. The splash screen and the About box
// animate their figures and titles from strips.
#pragma once

#include "core/ErrorReport.h"

#include <QImage>
#include <QString>

class PictureStrip {
 public:
  PictureStrip(int rows, int columns);

  // Holds the picture of a bitmap file; a file that cannot be read as a
  // picture raises err::InvalidPicture and leaves the strip empty.
  void load(const QString& path);
  void setPicture(const QImage& picture);
  void clear();

  bool hasPicture() const { return !picture_.isNull(); }
  int rows() const { return rows_; }
  int columns() const { return columns_; }
  int cellCount() const { return rows_ * columns_; }
  QSize cellSize() const;

  // Cell n; raises err::PictureStrip when the strip holds no picture or has
  // no cell n.
  QImage cell(int n) const;

 private:
  int rows_;
  int columns_;
  QImage picture_;
};

// Runs an animation tick of a window's timer: a strip's failure ends the tick
// quietly (a strip without its picture is not worth a message every 200 ms),
// any other is reported under procedure. True when the tick ran to its end.
template <class Body>
bool stripTick(const char* procedure, Body&& body) {
  try {
    std::forward<Body>(body)();
    return true;
  } catch (const BsxError& e) {
    if (e.code() != err::PictureStrip) subReportError(e.code(), e.message(), QString::fromLatin1(procedure));
  } catch (...) {
    auto [code, text] = detail::currentFailure();
    subReportError(code, text, QString::fromLatin1(procedure));
  }
  return false;
}
