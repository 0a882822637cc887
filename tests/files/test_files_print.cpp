// SPDX-License-Identifier: GPL-3.0-or-later
// Print and Print Setup through the main window's menu: the status window, the
// page as a PDF rasterised again at the printer's resolution, and the failures.
#include "FilesSession.h"
#include "MainWindowControls.h"

#include "ShownMessages.h"
#include "files/PicturePrint.h"
#include "files/frmPrtBanner.h"
#include "model/CompositionState.h"
#include "paint/PaintState.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Long enough for the status window to come up modally before its print.
constexpr int ShortDelayMs = 20;

const QRgb Red = qRgb(255, 0, 0), Green = qRgb(0, 255, 0), Blue = qRgb(0, 0, 255), Black = qRgb(0, 0, 0);

// Quadrants of four colours, so position, size and orientation all show on the page.
void paintQuadrants(QImage& image) {
  QPainter p(&image);
  const int w = image.width(), h = image.height();
  p.fillRect(0, 0, w / 2, h / 2, Red);
  p.fillRect(w / 2, 0, w - w / 2, h / 2, Green);
  p.fillRect(0, h / 2, w / 2, h - h / 2, Blue);
  p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, Black);
}

QString run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return QString();
  return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QImage rasterise(const QString& pdf, int resolution) {
  const QString stem = pdf + QStringLiteral(".page");
  run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(resolution), QStringLiteral("-png"),
                                   QStringLiteral("-singlefile"), pdf, stem});
  return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

QRect inkBounds(const QImage& page) {
  QRect bounds;
  for (int y = 0; y < page.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
    for (int x = 0; x < page.width(); ++x)
      if (qRed(line[x]) < 128 || qGreen(line[x]) < 128 || qBlue(line[x]) < 128) bounds |= QRect(x, y, 1, 1);
  }
  return bounds;
}

bool near(const QRect& a, const QRect& b, int slack) {
  return std::abs(a.left() - b.left()) <= slack && std::abs(a.top() - b.top()) <= slack &&
         std::abs(a.right() - b.right()) <= slack && std::abs(a.bottom() - b.bottom()) <= slack;
}

bool sameColour(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40 && std::abs(qBlue(a) - qBlue(b)) < 40;
}

// The printable area's offset on the paper, in printer pixels: the printer's
// minimum margins, whatever margins its page layout asks for.
QPoint printableOffset(QPrinter& printer) {
  QPageLayout printable = printer.pageLayout();
  printable.setMargins(printable.minimumMargins());
  return printable.paintRectPixels(printer.resolution()).topLeft();
}

// Checks the page in pdf against the picture's rectangle at resolution.
void checkPage(QPrinter& printer, const QString& pdf, int resolution, const QRect& onPrintableArea) {
  QVERIFY2(QFile::exists(pdf), "no page was printed");
  const QImage page = rasterise(pdf, resolution);
  QVERIFY(!page.isNull());
  const QRect expected = onPrintableArea.translated(printableOffset(printer));
  const QRect found = inkBounds(page);
  QVERIFY2(near(found, expected, 1), qPrintable(QStringLiteral("picture at %1,%2 %3x%4, expected %5,%6 %7x%8")
                                                    .arg(found.x())
                                                    .arg(found.y())
                                                    .arg(found.width())
                                                    .arg(found.height())
                                                    .arg(expected.x())
                                                    .arg(expected.y())
                                                    .arg(expected.width())
                                                    .arg(expected.height())));
  const int qx = expected.width() / 4, qy = expected.height() / 4;
  const QPoint c = expected.topLeft();
  QVERIFY(sameColour(page.pixel(c + QPoint(qx, qy)), Red));
  QVERIFY(sameColour(page.pixel(c + QPoint(3 * qx, qy)), Green));
  QVERIFY(sameColour(page.pixel(c + QPoint(qx, 3 * qy)), Blue));
  QVERIFY(sameColour(page.pixel(c + QPoint(3 * qx, 3 * qy)), Black));
}

}  // namespace

class FilesPrintTest : public QObject {
  Q_OBJECT

 private slots:
  // A page at 600 dpi is larger than Qt's default image reading limit.
  void initTestCase() { QImageReader::setAllocationLimit(0); }
  // The page tests need not wait the status window's second; the tests of the
  // window itself set it back.
  void init() { frmPrtBanner::setPrintDelay(ShortDelayMs); }
  void cleanup() { frmPrtBanner::setPrintDelay(frmPrtBanner::PrintDelayMs); }

  void pageGeometry_data() {
    QTest::addColumn<int>("resolution");
    QTest::addColumn<QRect>("rect");
    QTest::newRow("300 dpi") << 300 << QRect(150, 450, 2100, 2016);
    QTest::newRow("600 dpi") << 600 << QRect(300, 900, 4200, 4032);
  }
  void pageGeometry() {
    QFETCH(int, resolution);
    QFETCH(QRect, rect);
    FilesSession s;
    QVERIFY(s.ok());
    paintQuadrants(s.form->pictureImage());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    s.fake.usePdfPrinter(pdf, resolution);
    controls(s.form).FILEPRINT->trigger();
    QCOMPARE(s.fake.messages.size(), 0);
    checkPage(s.fake.printer(), pdf, resolution, rect);

    // The picture goes into the page whole, not as a JPEG.
    const QStringList rows = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split('\n');
    QVERIFY(rows.size() > 2);
    const QStringList columns = rows[2].simplified().split(' ');
    QVERIFY(columns.size() > 9);
    QCOMPARE(columns[3], QStringLiteral("405"));
    QCOMPARE(columns[4], QStringLiteral("388"));
    QCOMPARE(columns[8], QStringLiteral("image"));  // lossless; a JPEG would show "jpeg"
    QCOMPARE(columns[9], QStringLiteral("no"));     // no smoothing of the stretched pixels
  }

  // Printers whose printable area is not what Qt's default margins leave: the
  // picture's place is measured from the printable area all the same.
  void printableArea_data() {
    QTest::addColumn<QMarginsF>("minimum");  // points
    QTest::addColumn<QMarginsF>("margins");  // the layout's own, points
    QTest::addColumn<QPoint>("corner");      // where the picture starts on the paper at 300 dpi
    QTest::newRow("whole page printable") << QMarginsF(0, 0, 0, 0) << QMarginsF(10, 10, 10, 10) << QPoint(150, 450);
    QTest::newRow("wide margins") << QMarginsF(36, 72, 36, 72) << QMarginsF(90, 90, 90, 90) << QPoint(300, 750);
  }
  void printableArea() {
    QFETCH(QMarginsF, minimum);
    QFETCH(QMarginsF, margins);
    QFETCH(QPoint, corner);
    FilesSession s;
    QVERIFY(s.ok());
    paintQuadrants(s.form->pictureImage());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    s.fake.usePdfPrinter(pdf, 300);
    QVERIFY(s.fake.printer().setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, margins, QPageLayout::Point, minimum)));
    controls(s.form).FILEPRINT->trigger();
    QCOMPARE(s.fake.messages.size(), 0);
    QCOMPARE(printableOffset(s.fake.printer()) + QPoint(150, 450), corner);
    checkPage(s.fake.printer(), pdf, 300, QRect(150, 450, 2100, 2016));
  }

  void printSetupChoosesNextPrint() {
    FilesSession s;
    QVERIFY(s.ok());
    paintQuadrants(s.form->pictureImage());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("chosen.pdf"));
    s.fake.printerSetupAnswers.enqueue(PrinterChoice{pdf, 150});
    controls(s.form).FILEPRINTSETUP->trigger();
    QCOMPARE(s.fake.printerSetupCalls, 1);
    QVERIFY(!QFile::exists(pdf));
    controls(s.form).FILEPRINT->trigger();
    QCOMPARE(s.fake.messages.size(), 0);
    checkPage(s.fake.printer(), pdf, 150, QRect(75, 225, 1050, 1008));
  }

  void printSetupCancelled() {
    FilesSession s;
    QVERIFY(s.ok());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("kept.pdf"));
    s.fake.usePdfPrinter(pdf, 300);
    s.fake.printerSetupAnswers.enqueue(std::nullopt);
    controls(s.form).FILEPRINTSETUP->trigger();
    QCOMPARE(s.fake.printerSetupCalls, 1);
    QCOMPARE(s.fake.messages.size(), 0);
    QCOMPARE(s.fake.printer().outputFileName(), pdf);
    QCOMPARE(s.fake.printer().resolution(), 300);
  }

  // No installed printer and no file chosen: the reporter's message, and the
  // status window still goes away.
  void noPrinter() {
    FilesSession s;
    QVERIFY(s.ok());
    s.choose({{0, 1}});
    s.paintAt(200, 200, 0x000000FF);
    s.form->subSetPictureName(QStringLiteral("face.bsn"));
    const QImage before = s.picture();
    const auto points = paintState().points;
    controls(s.form).FILEPRINT->trigger();
    QCOMPARE(s.fake.messages.size(), 1);
    QVERIFY(reportedErrorIn(s.fake, QStringLiteral("frmPrtBanner.subPrintImage()")));
    QVERIFY(s.fake.messages[0].text.contains(files::NoPrinterText));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(s.form->findChildren<frmPrtBanner*>().isEmpty());
    QCOMPARE(s.picture(), before);
    QCOMPARE(paintState().pointCount, short(1));
    QCOMPARE(paintState().points, points);
    QCOMPARE(s.form->windowTitle(), QStringLiteral("Bumblesnoot (face.bsn)"));
  }

  // Only the timer ends the status window: a key or a close request from
  // outside leaves it waiting, and the page is still printed.
  void statusWindowWaitsForItsPrint_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Escape") << true;
    QTest::newRow("closed by the window system") << false;
  }
  void statusWindowWaitsForItsPrint() {
    QFETCH(bool, escape);
    frmPrtBanner::setPrintDelay(frmPrtBanner::PrintDelayMs);
    FilesSession s;
    QVERIFY(s.ok());
    paintQuadrants(s.form->pictureImage());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    s.fake.usePdfPrinter(pdf, 150);
    bool stillUp = false;
    QTimer::singleShot(300, [&] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w) return;
      if (escape)
        QTest::keyClick(w, Qt::Key_Escape);
      else
        w->close();
      stillUp = w->isVisible();
    });
    QElapsedTimer clock;
    clock.start();
    controls(s.form).FILEPRINT->trigger();
    QVERIFY(stillUp);
    QVERIFY(clock.elapsed() >= 950);
    QCOMPARE(s.fake.messages.size(), 0);
    checkPage(s.fake.printer(), pdf, 150, QRect(75, 225, 1050, 1008));
  }

  // The status window is modal, centred and laid out while it waits its second.
  void statusWindow() {
    frmPrtBanner::setPrintDelay(frmPrtBanner::PrintDelayMs);
    FilesSession s;
    QVERIFY(s.ok());
    QTemporaryDir dir;
    s.fake.usePdfPrinter(dir.filePath(QStringLiteral("p.pdf")), 150);
    QString name;
    bool modal = false;
    QRect geometry;
    QStringList texts;
    QImage look;
    QTimer::singleShot(300, [&] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w) return;
      name = w->objectName();
      modal = w->isModal() && w->isVisible();
      geometry = w->frameGeometry();
      for (QLabel* l : w->findChildren<QLabel*>()) texts << l->text();
      look = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    });
    QElapsedTimer clock;
    clock.start();
    controls(s.form).FILEPRINT->trigger();
    QVERIFY(clock.elapsed() >= 950);
    QCOMPARE(name, QStringLiteral("frmPrtBanner"));
    QVERIFY(modal);
    QCOMPARE(geometry.size(), QSize(211, 136));
    const QRect screen = s.form->screen()->geometry();
    QVERIFY(std::abs(geometry.center().x() - screen.center().x()) <= 1);
    QVERIFY(std::abs(geometry.center().y() - screen.center().y()) <= 1);
    texts.sort();
    QCOMPARE(texts, (QStringList{QStringLiteral("Picture"), QStringLiteral("Printing")}));
    QCOMPARE(look.size(), QSize(211, 136));
    // Across the middle row from the left edge: black, red, blue, green, black, then white.
    const int y = 60;
    const QList<QPair<int, QRgb>> bands{{0, Black},
                                        {1, Black},
                                        {2, Red},
                                        {4, Red},
                                        {5, Blue},
                                        {7, Blue},
                                        {8, Green},
                                        {10, Green},
                                        {11, Black},
                                        {12, Black},
                                        {13, qRgb(255, 255, 255)}};
    for (const auto& [x, colour] : bands) QCOMPARE(look.pixel(x, y), colour);
    QCOMPARE(look.pixel(210, y), Black);
    QCOMPARE(look.pixel(206, y), Red);
    QCOMPARE(look.pixel(203, y), Blue);
    QCOMPARE(look.pixel(200, y), Green);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
  }
};

QTEST_MAIN(FilesPrintTest)
#include "test_files_print.moc"
