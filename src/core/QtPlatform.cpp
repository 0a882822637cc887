// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/QtPlatform.h"

#include "core/FluidMusicPlayer.h"
#include "core/FluidSoundPlayer.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>

namespace {

QMessageBox::Icon toQt(Platform::Icon icon) {
  switch (icon) {
    case Platform::Icon::Information:
      return QMessageBox::Information;
    case Platform::Icon::Warning:
      return QMessageBox::Warning;
    case Platform::Icon::Critical:
      return QMessageBox::Critical;
    case Platform::Icon::Question:
      return QMessageBox::Question;
    case Platform::Icon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQt(Platform::Buttons buttons) {
  switch (buttons) {
    case Platform::Buttons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case Platform::Buttons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case Platform::Buttons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Platform::Buttons::Ok:
      break;
  }
  return QMessageBox::Ok;
}

// The answer nobody can regret when there is no person to ask.
Platform::Answer safeAnswer(Platform::Buttons buttons) {
  switch (buttons) {
    case Platform::Buttons::OkCancel:
    case Platform::Buttons::YesNoCancel:
      return Platform::Answer::Cancel;
    case Platform::Buttons::YesNo:
      return Platform::Answer::No;
    case Platform::Buttons::Ok:
      break;
  }
  return Platform::Answer::Ok;
}

QWidget* usableOwner(QWidget* widget) {
  if (!widget) return nullptr;
  QWidget* window = widget->window();
  const Qt::WindowType type = window->windowType();
  if (!window->isVisible() || type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop) return nullptr;
  return window;
}

// The visible window shown last: the newest of Qt's top-level windows.
QWidget* newestVisibleWindow() {
  const QWindowList windows = QGuiApplication::topLevelWindows();
  QWidget* newest = nullptr;
  qsizetype newestIndex = -1;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (!usableOwner(widget) || !widget->windowHandle()) continue;
    const qsizetype index = windows.indexOf(widget->windowHandle());
    if (index > newestIndex) {
      newest = widget;
      newestIndex = index;
    }
  }
  return newest;
}

// A box or dialog belongs to a visible window of the program, so that it
// stands over that window and its closing is never taken for the closing of
// the program's last window. The active window is no help there: it is empty
// once the box before has closed. nullptr only while no window is shown.
QWidget* visibleOwner(QWidget* preferred = nullptr) {
  for (QWidget* candidate : {preferred, QApplication::activeModalWidget(), QApplication::activeWindow()})
    if (QWidget* owner = usableOwner(candidate)) return owner;
  return newestVisibleWindow();
}

// Qt sizes a box for its text and leaves room for a caption's text only, so a
// short message got a caption cut to its first letter beside the frame's icon
// and buttons. The height of the owner's title bar gives the buttons' size:
// the icon, three buttons and their gaps take up to six of them. The window
// manager's font is not ours, so its text gets a quarter more.
void fitCaption(QMessageBox& box, const QWidget* owner) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  const QFontMetrics metrics(font);
  int titleBar = owner && owner->windowHandle() ? owner->windowHandle()->frameMargins().top() : 0;
  if (titleBar <= 0) titleBar = metrics.height() + 8;
  int width = metrics.horizontalAdvance(box.windowTitle()) * 5 / 4 + 6 * titleBar;
  if (const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
    width = std::min(width, screen->availableGeometry().width() - 2 * titleBar);
  const QMargins margins = grid->contentsMargins();
  width -= margins.left() + margins.right();
  if (width > 0)
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

}  // namespace

QtPlatform::QtPlatform(bool messagesToStderr) : messagesToStderr_(messagesToStderr) {}

QtPlatform::~QtPlatform() = default;

Platform::Answer QtPlatform::messageBox(const QString& text, const QString& caption, Buttons buttons, Icon icon) {
  if (messagesToStderr_) {
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    std::fprintf(stderr, "[%s]\n%s\n\n", caption.toLocal8Bit().constData(), shown.toLocal8Bit().constData());
    std::fflush(stderr);
    return safeAnswer(buttons);
  }
  // Our messages separate lines with a bare carriage return.
  QString shown = text;
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QWidget* owner = visibleOwner();
  QMessageBox box(toQt(icon), caption, shown, toQt(buttons), owner);
  // Error texts are not markup, whatever characters they hold.
  box.setTextFormat(Qt::PlainText);
  fitCaption(box, owner);
  switch (box.exec()) {
    case QMessageBox::Cancel:
      return Answer::Cancel;
    case QMessageBox::Yes:
      return Answer::Yes;
    case QMessageBox::No:
      return Answer::No;
    default:
      break;
  }
  return Answer::Ok;
}

namespace {

std::optional<QString> runFileDialog(QWidget* parent, const Platform::FileDialog& dialog, bool save) {
  QFileDialog box(visibleOwner(parent), dialog.caption, dialog.directory, dialog.filter);
  box.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  box.setFileMode(save || !dialog.mustExist ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!dialog.defaultSuffix.isEmpty()) box.setDefaultSuffix(dialog.defaultSuffix);
  if (!dialog.fileName.isEmpty()) box.selectFile(dialog.fileName);
  if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return std::nullopt;
  return box.selectedFiles().constFirst();
}

}  // namespace

std::optional<QString> QtPlatform::openFileName(QWidget* parent, const FileDialog& dialog) {
  return runFileDialog(parent, dialog, false);
}

std::optional<QString> QtPlatform::saveFileName(QWidget* parent, const FileDialog& dialog) {
  return runFileDialog(parent, dialog, true);
}

std::optional<QColor> QtPlatform::chooseColor(QWidget* parent, const QColor& initial) {
  const QColor color = QColorDialog::getColor(initial, visibleOwner(parent));
  if (!color.isValid()) return std::nullopt;
  return color;
}

void QtPlatform::setClipboardImage(const QImage& image) {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setImage(image);
}

QPrinter& QtPlatform::printer() {
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer_;
}

bool QtPlatform::printerSetup(QWidget* parent) {
  QPrintDialog dialog(&printer(), visibleOwner(parent));
  dialog.setWindowTitle(QCoreApplication::translate("QtPlatform", "Print Setup"));
  // The dialog only chooses; printing comes later from the Print command.
  if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
    if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
      ok->setText(QCoreApplication::translate("QtPlatform", "OK"));
  return dialog.exec() == QDialog::Accepted;
}

namespace {

class QtProcess : public Platform::Process {
 public:
  bool start(const QString& program, const QStringList& arguments, const QString& workingDirectory) {
    process_.setWorkingDirectory(workingDirectory);
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.start(program, arguments);
    return process_.waitForStarted();
  }
  // A process still running here has outlived every wait for it: it ends with us.
  ~QtProcess() override {
    if (process_.state() != QProcess::NotRunning) process_.waitForFinished(5000);
  }
  bool finished() override {
    process_.waitForFinished(0);
    return process_.state() == QProcess::NotRunning;
  }
  int exitCode() override { return process_.exitStatus() == QProcess::CrashExit ? -1 : process_.exitCode(); }
  QString errorOutput() override {
    errors_ += QString::fromLocal8Bit(process_.readAllStandardError());
    return errors_;
  }

 private:
  QProcess process_;
  QString errors_;
};

}  // namespace

std::unique_ptr<Platform::Process> QtPlatform::startProcess(const QString& program, const QStringList& arguments,
                                                            const QString& workingDirectory) {
  auto process = std::make_unique<QtProcess>();
  if (!process->start(program, arguments, workingDirectory)) return nullptr;
  return process;
}

void QtPlatform::processEvents() { QCoreApplication::processEvents(); }

QDateTime QtPlatform::now() { return QDateTime::currentDateTime(); }

void QtPlatform::setMusicSynth(std::shared_ptr<SharedSynth> synth) {
  sounds_.reset();
  synth_ = std::move(synth);
}

std::unique_ptr<MusicPlayer> QtPlatform::createMusicPlayer() {
  if (!synth_) {
    synth_ = std::make_shared<SharedSynth>();
    synth_->load();
  }
  return std::make_unique<FluidMusicPlayer>(synth_);
}

void QtPlatform::playSound(Sound sound) {
  if (!synth_) {
    synth_ = std::make_shared<SharedSynth>();
    synth_->setSoundsWanted(true);
  }
  if (!sounds_) sounds_ = std::make_unique<FluidSoundPlayer>(synth_);
  sounds_->play(sound);
}

void QtPlatform::pause(int milliseconds) {
  if (QCoreApplication::instance() == nullptr) {
    QThread::msleep(static_cast<unsigned long>(milliseconds));
    return;
  }
  QCoreApplication::processEvents();
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}
