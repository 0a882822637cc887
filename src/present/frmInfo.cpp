// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/frmInfo.h"

#include "core/Translated.h"

#include "compose/PictureBox.h"
#include "compose/WindowLook.h"
#include "core/ErrorReport.h"
#include "core/Folders.h"
#include "core/Globals.h"
#include "core/Platform.h"
#include "present/AboutText.h"
#include "present/ArtworkCheck.h"
#include "present/frmSplash.h"
#include "raster/FrameSet.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

// Runs a modal box driven by two timers: one steps through the cells of two picture strips, the
// other draws the scrolling text frame by frame. Form_Load() fills the strips and the text, opens
// the tune and starts the timers, so it has to run before exec(). Form_Unload() undoes this, and
// its callers done() and the destructor test unloaded_ so that it is not repeated. The positions
// live in one static State and outlast the window; strips, text lines and player belong to the
// single box.
frmInfo::State& frmInfo::state() {
  static State s;
  return s;
}

present::about::TextPen frmInfo::textPen() {
  // The text is drawn into the box's own pixels, so its size is given in
  // them: 12 points at the layout's 96 dots per inch, whatever the screen's.
  QFont font = compose::arialFont(12);
  // 12 x 96 / 72 = 16 pixels; a pixel size replaces the point size the font came with.
  font.setPixelSize(16);
  return {font, QColor(0, 255, 0)};
}

frmInfo::frmInfo(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("frmInfo"));
  setWindowTitle(tr("Bumblesnoot Information"));
  setModal(true);
  setFixedSize(Layout::Client);
  compose::setBackground(this, Qt::black);

  Image2 = compose::imageArea(this, "Image2", Layout::Image2);
  Image1 = compose::imageArea(this, "Image1", Layout::Image1);

  picAbout = new PictureBox(this);
  picAbout->setObjectName(QStringLiteral("picAbout"));
  picAbout->setGeometry(Layout::picAbout);
  picAbout->setBackColor(Qt::black);
  picAbout->setEnabled(false);  // takes no clicks
  // The visible text is only painted pixels, so a screen reader gets its words from here.
  picAbout->setAccessibleDescription(present::about::aboutTextToRead());

  // The splash screen's credit line.
  Label1_4 = compose::whiteLabel(this, "Label1_4", translated("frmSplash", frmSplash::Credit1Text), Layout::Label1_4,
                                 compose::arialFont(9.75), Qt::AlignCenter);

  cmdAction0 = new QPushButton(tr("&Ok"), this);
  cmdAction0->setObjectName(QStringLiteral("cmdAction0"));
  cmdAction0->setGeometry(Layout::cmdAction0);
  cmdAction0->setDefault(true);
  cmdAction0->setAutoDefault(true);
  cmdAction0->setFont(compose::windowFont());
  cmdAction0->setCursor(compose::partPointer());
  connect(cmdAction0, &QPushButton::clicked, this, [this] { cmdAction_Click(0); });

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(AnimationMs);
  connect(Timer1, &QTimer::timeout, this, &frmInfo::Timer1_Timer);
  Timer2 = new QTimer(this);
  Timer2->setObjectName(QStringLiteral("Timer2"));
  Timer2->setInterval(FirstScrollMs);
  connect(Timer2, &QTimer::timeout, this, &frmInfo::Timer2_Timer);
}

frmInfo::~frmInfo() {
  // Covers a box that goes without passing through done(). Form_Load() may not have run by then,
  // which is why Form_Unload() tests the player for null.
  if (!unloaded_) Form_Unload();
}

void frmInfo::showModal(QWidget* owner) {
  frmInfo box(owner);
  box.Form_Load();
  box.exec();
}

void frmInfo::Form_Load() {
  State& s = state();
  s.scroll.topLine = 0;
  s.figureCell = 0;
  subSetAboutText();
  // A missing or foreign picture leaves its strip empty and the box opens
  // with the rest; the splash screen has already told the user at start.
  loadStrip(PictureClip1, FigureFile);
  loadStrip(PictureClip2, HeadingFile);
  Globals::subCenterForm(this);
  // Every completion notice, the open's included, starts the tune again.
  MMControl1 = platform().createMusicPlayer();
  // Set before open(), whose completion notice is what first starts the tune.
  MMControl1->setDoneHandler([player = MMControl1.get()] { player->play(0); });
  MMControl1->open(BSXModule::resolvePath(BSXModule::folders().data, QString::fromLatin1(TuneFile)));
  Timer1->start();
  Timer2->start(FirstScrollMs);
  platform().processEvents();
}

void frmInfo::loadStrip(PictureStrip& strip, const char* fileName) {
  const QString path = BSXModule::resolvePath(BSXModule::folders().data, QString::fromLatin1(fileName));
  // Only a missing or foreign file is passed over with a warning; an error raised by load() itself
  // goes on to the caller of Form_Load().
  if (artworkIsOurs(path))
    strip.load(path);
  else
    qWarning("bumblesnoot: %s is missing or not the program's own; the About box shows it empty", fileName);
}

void frmInfo::subSetAboutText() {
  guard("frmInfo.subSetAboutText()", [&] {
    const QStringList lines = present::about::aboutTextLines(textPen().font, Layout::picAbout.width());
    // Counted from the same list that fills aboutText_ below, one padded entry per line, so the
    // count and the list agree when the scroll code gets both.
    state().lineCount = static_cast<short>(lines.size());
    aboutText_.clear();
    for (const QString& line : lines) aboutText_.append(present::about::paddedLine(line));
  });
}

void frmInfo::Timer1_Timer() {
  // Each animation on its own, so that a strip without its picture stops only itself.
  State& s = state();
  stripTick("frmAbout.Timer1_Timer()", [&] {
    // After cell 7 the index stands at 8; it is turned back to 0 here, before cell() would raise
    // for it.
    if (s.figureCell > FigureCells - 1) s.figureCell = 0;
    compose::showPicture(Image1, PictureClip1.cell(s.figureCell));
    // Not reached when cell() raises, so a strip without a picture keeps its index.
    ++s.figureCell;
  });
  stripTick("frmAbout.Timer1_Timer()", [&] {
    if (s.headingCell > HeadingCells - 1) s.headingCell = 0;
    compose::showPicture(Image2, PictureClip2.cell(s.headingCell));
    ++s.headingCell;
  });
}

void frmInfo::Timer2_Timer() {
  // A failure leaves the timer held: the text stops until the box is opened again.
  stripTick("frmAbout.Timer2_Timer()", [&] {
    Timer2->stop();
    State& s = state();
    present::about::drawScrollFrame(picAbout->image(), textPen(), aboutText_, s.lineCount, s.scroll);
    s.scroll = present::about::nextScrollPosition(s.scroll, s.lineCount);
    // Replaces the opening interval: the first frame comes after 200 ms, later ones 50 ms after
    // the one before was drawn. The restart stands before processEvents() so that, if a click on
    // OK is handled there, its stop() has the last word.
    Timer2->start(ScrollMs);
    picAbout->refresh();
    platform().processEvents();
  });
}

void frmInfo::cmdAction_Click(int index) {
  if (index != 0) return;
  Timer1->stop();
  Timer2->stop();
  done(QDialog::Accepted);
}

void frmInfo::reject() { cmdAction_Click(0); }

void frmInfo::done(int result) {
  // Tune and pictures are let go before exec() returns, and the destructor then finds unloaded_
  // set.
  if (!unloaded_) Form_Unload();
  QDialog::done(result);
}

void frmInfo::Form_Unload() {
  unloaded_ = true;
  Timer1->stop();
  Timer2->stop();
  if (MMControl1) MMControl1->close();
  Image1->clear();
  Image2->clear();
  // From here cell() raises err::PictureStrip, which stripTick() drops without a message, so a
  // late tick shows nothing.
  PictureClip1.clear();
  PictureClip2.clear();
}

void frmInfo::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  const std::array<QColor, 3> colours{QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)};
  // Rectangles and colours are paired by index, so Shape1 needs an entry for each colour, in the
  // same order.
  for (size_t i = 0; i < colours.size(); ++i) paintBand(painter, Layout::Shape1[i], Layout::ShapeLineWidth, colours[i]);
}
