// SPDX-License-Identifier: GPL-3.0-or-later
// The About box: an animated heading and figure, a text about the program that
// scrolls upward without end, a credit line and OK. Modal over the main
// window; a thin shell over the procedures below, which tests call directly.
#pragma once

#include "core/MusicPlayer.h"
#include "present/AboutScroll.h"
#include "present/PictureStrip.h"

#include <QDialog>
#include <QStringList>

#include <array>
#include <memory>

class PictureBox;
class QLabel;
class QPushButton;
class QTimer;

class frmInfo : public QDialog {
  Q_OBJECT

 public:
  // Places in pixels of the client area (the layout's twips divided by 15).
  struct Layout {
    static constexpr QSize Client{406, 453};
    // Red, green and blue, outermost first.
    static constexpr std::array<QRect, 3> Shape1{{{1, 1, 402, 449}, {6, 5, 392, 440}, {10, 10, 383, 431}}};
    static constexpr int ShapeLineWidth = 3;
    static constexpr QRect Image2{117, 22, 176, 32};
    static constexpr QRect picAbout{43, 92, 313, 138};
    static constexpr QRect Image1{172, 242, 50, 50};
    static constexpr QRect Label1_4{66, 301, 272, 19};
    static constexpr QRect cmdAction0{153, 394, 89, 27};
  };
  static constexpr int AnimationMs = 200;
  static constexpr int FirstScrollMs = 200;
  static constexpr int ScrollMs = 50;
  static constexpr int FigureCells = 8;
  static constexpr int HeadingCells = 4;
  // Files of the data folder.
  static constexpr const char* FigureFile = "TOON0.BMP";
  static constexpr const char* HeadingFile = "SWHEAD0.BMP";
  static constexpr const char* TuneFile = "qxtune4.mid";

  // What the box remembers. Top line and figure cell start again at every
  // opening; the pixel offset and the heading cell carry on where they were.
  struct State {
    short lineCount = 0;
    present::about::ScrollPosition scroll;
    short figureCell = 0;
    short headingCell = 0;
  };
  static State& state();

  explicit frmInfo(QWidget* parent = nullptr);
  ~frmInfo() override;

  // Loads the box over owner and shows it modally; returns when it has closed.
  static void showModal(QWidget* owner);

  // ---- event procedures ---------------------------------------------------
  void Form_Load();
  void subSetAboutText();
  void Timer1_Timer();
  void Timer2_Timer();
  void cmdAction_Click(int index);
  void Form_Unload();

  // The text's font and colour in the text box.
  static present::about::TextPen textPen();

  // The lines, each LineLength characters.
  const QStringList& aboutText() const { return aboutText_; }
  // The strips hold the data folder's artwork from load to unload.
  bool holdsArtwork() const { return PictureClip1.hasPicture() || PictureClip2.hasPicture(); }

 public slots:
  // Escape and a close request are OK.
  void reject() override;
  void done(int result) override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void loadStrip(PictureStrip& strip, const char* fileName);

  // ---- controls: found by their object names in tests --------------------
  QLabel* Image1 = nullptr;  // the figure
  QLabel* Image2 = nullptr;  // the heading
  PictureBox* picAbout = nullptr;
  QLabel* Label1_4 = nullptr;
  QPushButton* cmdAction0 = nullptr;
  QTimer* Timer1 = nullptr;
  QTimer* Timer2 = nullptr;
  PictureStrip PictureClip1{2, 4};  // the figure, 8 cells of 50 x 50
  PictureStrip PictureClip2{4, 1};  // the heading, 4 cells of 176 x 32
  std::unique_ptr<MusicPlayer> MMControl1;

  QStringList aboutText_;
  bool unloaded_ = false;
};
