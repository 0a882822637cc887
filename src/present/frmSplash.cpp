// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/frmSplash.h"

#include "compose/WindowLook.h"
#include "core/ErrorReport.h"
#include "core/Folders.h"
#include "core/Globals.h"
#include "core/MusicPlayer.h"
#include "core/Platform.h"
#include "core/ProgramTitle.h"
#include "model/CompositionState.h"
#include "present/ArtworkCheck.h"
#include "raster/FrameSet.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

// Shows a window that animates three picture strips to a repeating tune and hands over to the
// window that follows. showSplash() builds it and runs Form_Load(), which checks and loads the
// artwork, opens the tune, calls next_.load and starts the timer. Start closes the window;
// closeEvent() then runs Form_Unload(), which stops everything and calls next_.showWithDemo.
// mainLoaded_ links the two halves: without a load that got that far, the unload shows no
// following window.
const QString frmSplash::MakerText = kProgramTitle;
// QT_TRANSLATE_NOOP only marks the text for translation. These constants are set during static
// initialisation, before a translator can be installed, so the lookup by tr() waits until
// buildControls().
const QString frmSplash::PresentsText = QStringLiteral(QT_TRANSLATE_NOOP("frmSplash", "presents"));
const QString frmSplash::Credit1Text =
    QStringLiteral(QT_TRANSLATE_NOOP("frmSplash", "Pictures and tunes: the Bumblesnoot team"));
const QString frmSplash::Credit2Text =
    QStringLiteral(QT_TRANSLATE_NOOP("frmSplash", "Traditional tunes, arranged for children"));
const QString frmSplash::TitleTune = QStringLiteral("qxtune1.mid");

namespace {

QLabel* whiteLabel(QWidget* parent, const char* name, const QString& text, const QRect& place, const QFont& font) {
  return compose::whiteLabel(parent, name, text, place, font, Qt::AlignHCenter | Qt::AlignTop);
}

}  // namespace

frmSplash::frmSplash(MainWindow next, QString dataFolder, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      next_(std::move(next)),
      dataFolder_(std::move(dataFolder)) {
  setObjectName(QStringLiteral("frmSplash"));
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(Layout::Client);
  compose::setBackground(this, Qt::black);
  buildControls();
}

frmSplash::~frmSplash() = default;

void frmSplash::buildControls() {
  Label1[0] = whiteLabel(this, "Label1_0", MakerText, Layout::Maker, compose::arialFont(18, true, true));
  Label1[1] = whiteLabel(this, "Label1_1", tr(qUtf8Printable(PresentsText)), Layout::Presents,
                         compose::arialFont(9.75, false, true));
  Label1[4] = whiteLabel(this, "Label1_4", tr(qUtf8Printable(Credit1Text)), Layout::Credit1, compose::arialFont(9.75));
  Label1[2] = whiteLabel(this, "Label1_2", tr(qUtf8Printable(Credit2Text)), Layout::Credit2, compose::arialFont(9.75));
  Image2 = compose::imageArea(this, "Image2", Layout::Title1);
  Image1 = compose::imageArea(this, "Image1", Layout::Figure);
  Image3 = compose::imageArea(this, "Image3", Layout::Title2);

  cmdStart = new QPushButton(tr("&Start"), this);
  cmdStart->setObjectName(QStringLiteral("cmdStart"));
  cmdStart->setGeometry(Layout::Start);
  cmdStart->setFont(compose::windowFont());
  connect(cmdStart, &QPushButton::clicked, this, &frmSplash::cmdStart_Click);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(TimerMs);
  connect(Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);
}

frmSplash* frmSplash::showSplash(MainWindow next, const QString& dataFolder) {
  auto form = std::make_unique<frmSplash>(std::move(next), dataFolder);
  form->Form_Load();
  // Until here the unique_ptr destroys the window if Form_Load() raises. Afterwards the window
  // owns itself: WA_DeleteOnClose deletes it when it closes, so callers must not.
  frmSplash* shown = form.release();
  shown->show();
  return shown;
}

QString frmSplash::dataFile(const QString& name) const { return BSXModule::resolvePath(dataFolder_, name); }

void frmSplash::checkArtwork(const QString& path) {
  // Tested first because artworkIsOurs() answers false for a missing file too, and the two cases
  // get different messages.
  if (!QFileInfo(path).isFile())
    raiseError(err::FileNotFound, ErrorText(err::Detail::DataFileMissing).arg(QDir::toNativeSeparators(path)));
  if (!artworkIsOurs(path))
    raiseError(err::InvalidPicture, ErrorText(err::Detail::DataFileForeign).arg(QDir::toNativeSeparators(path)));
}

void frmSplash::Form_Load() {
  figureCell_ = 0;
  titleCell_ = 0;
  mainLoaded_ = 0;
  // Without its own artwork the program does not go on: start-up reports
  // which file it is and the program ends.
  for (const char* name : ArtworkFiles) checkArtwork(dataFile(QLatin1String(name)));
  // Loading starts only after every file has passed its check. Index i is also the Strip value, so
  // ArtworkFiles, PictureClip and the enum must keep one order.
  for (size_t i = 0; i < ArtworkFiles.size(); ++i) PictureClip[i].load(dataFile(QLatin1String(ArtworkFiles[i])));
  cmdStart->setCursor(compose::partPointer());
  Globals::subCenterForm(this);

  MMControl1 = platform().createMusicPlayer();
  MMControl1->setDoneHandler([this] { MMControl1_Done(); });
  MMControl1->open(dataFile(TitleTune));
  platform().processEvents();

  composition().startupDemo = -1;
  // Set even when no load callback was given; an unload before this point does not call
  // showWithDemo.
  mainLoaded_ = 1;
  if (next_.load) next_.load();
  // The window's first paint shows the first frame; the timer the ones after it.
  Timer1_Timer();
  Timer1->start();
}

void frmSplash::MMControl1_Done() {
  // Whatever the command's outcome: the tune starts and starts again at its end.
  if (MMControl1) MMControl1->play(0);
}

void frmSplash::Timer1_Timer() {
  // The three strips share one tick, so a failure of the figure skips the titles as well. With 200
  // ms a cell the figure's 8 cells take 1.6 s, in which the 4 title cells go round twice.
  stripTick("frmSplash.Timer1_Timer()", [&] {
    if (figureCell_ > FigureCells - 1) figureCell_ = 0;
    compose::showPicture(Image1, PictureClip[FigureStrip].cell(figureCell_));
    ++figureCell_;
    if (titleCell_ > TitleCells - 1) titleCell_ = 0;
    compose::showPicture(Image2, PictureClip[Title1Strip].cell(titleCell_));
    compose::showPicture(Image3, PictureClip[Title2Strip].cell(titleCell_));
    ++titleCell_;
  });
}

void frmSplash::cmdStart_Click() {
  Timer1->stop();
  // Reaches Form_Unload() through closeEvent(), the same way as any other close of the window.
  close();
}

void frmSplash::Form_Unload() {
  // A second call must not call showWithDemo again.
  if (unloaded_) return;
  unloaded_ = true;
  Timer1->stop();
  if (MMControl1) MMControl1->close();
  // reset() empties the pointer before it destroys the player, so a notice sent during the
  // destruction finds null in MMControl1_Done() and plays nothing.
  MMControl1.reset();
  for (QLabel* area : {Image1, Image2, Image3}) area->clear();
  for (PictureStrip& s : PictureClip) s.clear();
  // Last, so that this window's tune and pictures are released before the demo starts.
  if (mainLoaded_ > 0 && next_.showWithDemo) next_.showWithDemo();
}

void frmSplash::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintBand(painter, Layout::Frame, Layout::FrameWidth, Qt::red);
}

void frmSplash::closeEvent(QCloseEvent* event) {
  // Unloading comes before the close is accepted, so the following window can appear while this
  // one is still open; otherwise Qt could take this for the last window and quit the application.
  Form_Unload();
  event->accept();
}
