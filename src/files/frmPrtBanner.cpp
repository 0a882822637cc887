// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/frmPrtBanner.h"

#include "core/ErrorReport.h"
#include "core/Globals.h"
#include "core/Platform.h"
#include "files/PicturePrint.h"
#include "raster/FrameSet.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace {

// Shows a frameless modal notice and prints the picture from a timer, so the window can be painted
// before the printing holds up the event loop. Form_Load starts the timer, its timeout stops it
// and prints, and accept then closes the window. The delay is shared by the whole program and read
// once in the constructor, so setPrintDelay affects only banners made later.
int g_printDelay = frmPrtBanner::PrintDelayMs;

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& place) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  QFont font(QStringLiteral("Arial"));
  font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
  font.setPointSize(24);
  font.setBold(true);
  font.setItalic(true);
  label->setFont(font);
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, Qt::black);
  label->setPalette(pal);
  label->setAutoFillBackground(false);
  label->setAttribute(Qt::WA_TranslucentBackground);
  label->setGeometry(place);
  return label;
}

}  // namespace

// Only the pointer is kept, so the image must outlive the wait and the print.
frmPrtBanner::frmPrtBanner(const QImage* picture, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), picture_(picture) {
  setObjectName(QStringLiteral("frmPrtBanner"));
  setModal(true);
  setFixedSize(Layout::Size);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  Label1_1 = makeLabel(this, "Label1_1", tr("Printing"), Layout::Printing);
  Label1_0 = makeLabel(this, "Label1_0", tr("Picture"), Layout::Picture);
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(g_printDelay);
  connect(Timer1, &QTimer::timeout, this, &frmPrtBanner::Timer1_Timer);
}

void frmPrtBanner::setPrintDelay(int milliseconds) { g_printDelay = milliseconds; }

void frmPrtBanner::Form_Load() {
  guard("frmPrtBanner.Form_Load()", [&] {
    Globals::subCenterForm(this);
    // The constructor only sets the timer up. Without this call nothing is printed and the window
    // stays open, since reject does nothing.
    Timer1->start();
  });
}

void frmPrtBanner::Timer1_Timer() {
  guard("frmPrtBanner.Timer1_Timer()", [&] {
    // QTimer repeats by default; stopping it first keeps a slow print from being started a second
    // time.
    Timer1->stop();
    subPrintImage();
  });
  // The window goes whatever the print did, which ends the modal wait.
  accept();
}

void frmPrtBanner::subPrintImage() {
  guard("frmPrtBanner.subPrintImage()", [&] {
    if (!picture_) raiseError(err::ObjectNotSet);
    files::printPicture(platform().printer(), *picture_);
  });
}

void frmPrtBanner::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  // The frames nest from the outside in. On the left and top each starts where the one before
  // ends: 0 + 2 = 2, 2 + 3 = 5, 5 + 3 = 8, 8 + 3 = 11. A changed width therefore means moving the
  // rectangles inside it.
  paintBand(painter, Layout::Shape2, 2, Qt::black);
  paintBand(painter, Layout::shpPrtOuter, 3, QColor(255, 0, 0));
  paintBand(painter, Layout::shpPrtMiddle, 3, QColor(0, 0, 255));
  paintBand(painter, Layout::Shape1, 3, QColor(0, 255, 0));
  paintBand(painter, Layout::Shape3, 2, Qt::black);
}
