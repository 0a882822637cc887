// SPDX-License-Identifier: GPL-3.0-or-later
// The printing status window: "Printing" and "Picture" in coloured frames,
// shown modally while the page is made. One second after it loads its timer
// prints the main window's picture and the window closes itself.
#pragma once

#include <QDialog>
#include <QImage>
#include <QRect>

class QLabel;
class QTimer;

class frmPrtBanner : public QDialog {
  Q_OBJECT

 public:
  // Places in pixels (the layout's twips divided by 15).
  struct Layout {
    static constexpr QSize Size{211, 136};
    static constexpr QRect Printing{41, 28, 138, 42};
    static constexpr QRect Picture{47, 68, 120, 42};
    static constexpr QRect Shape2{0, 0, 211, 136};        // black, 2
    static constexpr QRect shpPrtOuter{2, 2, 206, 131};   // red, 3
    static constexpr QRect shpPrtMiddle{5, 5, 200, 125};  // blue, 3
    static constexpr QRect Shape1{8, 8, 194, 119};        // green, 3
    static constexpr QRect Shape3{11, 11, 189, 114};      // black, 2
  };
  static constexpr int PrintDelayMs = 1000;
  // The wait before the print of the windows made afterwards, PrintDelayMs
  // unless a test shortens it.
  static void setPrintDelay(int milliseconds);

  // picture: the image to print, taken when the timer fires.
  explicit frmPrtBanner(const QImage* picture, QWidget* parent = nullptr);

  void Form_Load();
  void Timer1_Timer();
  void subPrintImage();

  QLabel* Label1_0 = nullptr;  // "Picture"
  QLabel* Label1_1 = nullptr;  // "Printing"
  QTimer* Timer1 = nullptr;

 public slots:
  // Neither Escape nor a close request ends the window: only its timer does,
  // once the page is printed.
  void reject() override {}

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const QImage* picture_;
};
