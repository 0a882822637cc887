// SPDX-License-Identifier: GPL-3.0-or-later
// The splash screen: the program's first window. It plays the title tune,
// animates the title words and the figure from picture strips, and loads the
// main window hidden meanwhile; Start closes it, and its closing shows the
// main window with the demo running.
#pragma once

#include "present/PictureStrip.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class MusicPlayer;
class QLabel;
class QPushButton;
class QTimer;

class frmSplash : public QWidget {
  Q_OBJECT

 public:
  // The window that follows: loaded hidden while the splash screen loads,
  // shown with the demo started when it closes. Given by start-up, which
  // knows the windows.
  struct MainWindow {
    std::function<void()> load;
    std::function<void()> showWithDemo;
  };

  // Client-area pixels (the layout in twips divided by 15).
  struct Layout {
    static constexpr QSize Client{371, 401};
    static constexpr QRect Frame{2, 0, 367, 399};
    static constexpr int FrameWidth = 3;
    static constexpr QRect Maker{100, 15, 153, 30};
    static constexpr QRect Presents{118, 48, 112, 26};
    static constexpr QRect Title1{69, 90, 220, 70};
    static constexpr QRect Figure{152, 162, 50, 50};
    static constexpr QRect Title2{93, 218, 170, 60};
    static constexpr QRect Credit1{50, 297, 272, 19};
    static constexpr QRect Credit2{55, 314, 272, 19};
    static constexpr QRect Start{147, 365, 72, 21};
  };
  static constexpr int TimerMs = 200;
  static constexpr int FigureCells = 8;
  static constexpr int TitleCells = 4;

  static const QString MakerText;
  static const QString PresentsText;
  static const QString Credit1Text;
  static const QString Credit2Text;
  static const QString TitleTune;  // in the data folder

  // dataFolder holds the artwork and the tune (ends in "/").
  frmSplash(MainWindow next, QString dataFolder, QWidget* parent = nullptr);
  ~frmSplash() override;

  // Creates, loads and shows the splash screen. A failure of the load is
  // raised to the caller (start-up reports it) and leaves no window.
  static frmSplash* showSplash(MainWindow next, const QString& dataFolder);

  void Form_Load();
  void Timer1_Timer();
  void MMControl1_Done();
  void cmdStart_Click();
  void Form_Unload();

  short figureCell() const { return figureCell_; }
  short titleCell() const { return titleCell_; }
  bool mainWindowLoaded() const { return mainLoaded_ > 0; }
  QTimer* timer() const { return Timer1; }

  // The strips hold the data folder's artwork from load to unload.
  enum Strip { FigureStrip, Title1Strip, Title2Strip };
  PictureStrip& strip(Strip which) { return PictureClip[which]; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // The artwork of each strip, in the order of Strip.
  static constexpr std::array<const char*, 3> ArtworkFiles{"TOON0.BMP", "BUMBLE0.BMP", "SNOOT0.BMP"};

  void buildControls();
  QString dataFile(const QString& name) const;
  // Raises with the file's name when an artwork bitmap is missing or not ours.
  static void checkArtwork(const QString& path);

  MainWindow next_;
  QString dataFolder_;
  short figureCell_ = 0;
  short titleCell_ = 0;
  short mainLoaded_ = 0;
  bool unloaded_ = false;

  std::array<QLabel*, 5> Label1{};  // 0 maker, 1 "presents", 2 and 4 the credits
  QLabel* Image1 = nullptr;
  QLabel* Image2 = nullptr;
  QLabel* Image3 = nullptr;
  QPushButton* cmdStart = nullptr;
  QTimer* Timer1 = nullptr;
  std::array<PictureStrip, ArtworkFiles.size()> PictureClip{{{2, 4}, {4, 1}, {4, 1}}};
  std::unique_ptr<MusicPlayer> MMControl1;
};
