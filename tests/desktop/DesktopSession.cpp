// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopSession.h"

#include "MainWindowControls.h"

#include "app/BSXModule.h"
#include "app/CommandHooks.h"
#include "compose/MainWindowHooks.h"
#include "compose/frmBSXMain.h"
#include "libmgr/frmLibMgr.h"
#include "model/CompositionState.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QTest>

std::optional<QString> DesktopPlatform::openFileName(QWidget*, const FileDialog&) {
  return fileAnswers.isEmpty() ? std::nullopt : fileAnswers.dequeue();
}

std::optional<QString> DesktopPlatform::saveFileName(QWidget*, const FileDialog&) {
  return fileAnswers.isEmpty() ? std::nullopt : fileAnswers.dequeue();
}

namespace {

// A window manager frames a window a moment after it maps; past this many
// polls the box is answered unframed all the same.
constexpr int FramePolls = 50;

}  // namespace

QRect frameOf(const QWidget& window) {
  const QWindow* handle = window.windowHandle();
  return handle ? handle->frameGeometry() : window.geometry();
}

bool framed(const QWidget& window) { return frameOf(window) != window.geometry(); }

BoxAnswerer::BoxAnswerer() {
  timer_.setInterval(20);
  connect(&timer_, &QTimer::timeout, this, &BoxAnswerer::poll);
  timer_.start();
}

QStringList BoxAnswerer::texts() const {
  QStringList all;
  for (const SeenBox& box : seen) all << box.text;
  return all;
}

void BoxAnswerer::poll() {
  if (!waiting_) {
    waiting_ = shownWindow<QMessageBox>();
    waitedPolls_ = 0;
    if (!waiting_) return;
  }
  QMessageBox& box = *waiting_;
  if (!box.windowHandle() || !box.windowHandle()->isExposed() || (!framed(box) && ++waitedPolls_ < FramePolls)) return;
  QWidget* owner = box.parentWidget();
  seen.append({box.windowTitle(), box.text(), owner ? owner->window()->objectName() : QString(),
               owner && owner->window()->isVisible(), frameOf(box), box.geometry()});
  if (onSeen) onSeen(box);
  const QMessageBox::StandardButton answer = answers.isEmpty() ? QMessageBox::Ok : answers.dequeue();
  QAbstractButton* button = box.button(answer);
  if (!button) button = box.escapeButton() ? box.escapeButton() : box.buttons().value(0);
  waiting_ = nullptr;
  QTest::mouseClick(button, Qt::LeftButton);
}

DesktopSession::DesktopSession(const FixtureOptions& options) : previous_(QDir::currentPath()) {
  if (!dir_.isValid() || !FixtureLibrary::buildAppFolder(dir_.path(), options)) return;
  QDir::setCurrent(dir_.path());
  setPlatform(&platform);
  // The program's own start-up, with the main window as its first window:
  // the splash screen and the demo are not what these tests look at.
  BSXModule::setFirstWindowHook([] {
    installPaintCommands();
    installFileCommands();
    installLibraryManager();
    installAboutCommand();
    frmBSXMain::showMainWindow();
  });
  started_ = BSXModule::Main();
}

DesktopSession::~DesktopSession() {
  BSXModule::setFirstWindowHook({});
  delete frmLibMgr::instance();
  delete frmBSXMain::instance();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  if (BSXModule::engine()) BSXModule::subCloseDBMS();
  mainWindowHooks() = MainWindowHooks{};
  composition().demoRunning = 0;
  setPlatform(nullptr);
  QDir::setCurrent(previous_);
}

frmBSXMain* DesktopSession::mainWindow() const { return frmBSXMain::instance(); }

int DesktopSession::runProgram(const std::function<void()>& script, const Exit& exit) {
  exitChosen_ = false;
  QTimer::singleShot(0, [this, script, exit] {
    script();
    leaveAsUser(exit);
  });
  // A hang fails the test instead of waiting for CTest's limit.
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  watchdog.start(60000);
  const int rc = BSXModule::eventLoop();
  endedEarly_ = !exitChosen_;
  return rc;
}

void DesktopSession::leaveAsUser(const Exit& exit) {
  if (frmLibMgr* manager = frmLibMgr::instance())
    if (auto* button = control<QAbstractButton>(*manager, "btnExit")) QTest::mouseClick(button, Qt::LeftButton);
  QTest::qWait(100);
  // A main window that is gone or hidden here was not closed by the user.
  frmBSXMain* form = mainWindow();
  if (!form || !form->isVisible()) return;
  exitChosen_ = true;
  if (exit)
    exit(*form);
  else
    controls(form).FILEEXIT->trigger();
}
