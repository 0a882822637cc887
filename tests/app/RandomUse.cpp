// SPDX-License-Identifier: GPL-3.0-or-later
#include "RandomUse.h"

#include "compose/ChildLock.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <array>
#include <cstdio>
#include <utility>

namespace {

constexpr std::array Keys{
    Qt::Key_A,        Qt::Key_C,     Qt::Key_E,      Qt::Key_L,     Qt::Key_N,     Qt::Key_O,         Qt::Key_P,
    Qt::Key_S,        Qt::Key_U,     Qt::Key_X,      Qt::Key_Y,     Qt::Key_Z,     Qt::Key_1,         Qt::Key_5,
    Qt::Key_Return,   Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Tab,   Qt::Key_Space, Qt::Key_Backspace, Qt::Key_Delete,
    Qt::Key_Up,       Qt::Key_Down,  Qt::Key_Left,   Qt::Key_Right, Qt::Key_Home,  Qt::Key_End,       Qt::Key_PageUp,
    Qt::Key_PageDown, Qt::Key_F1,    Qt::Key_F2,     Qt::Key_F3,    Qt::Key_F4,    Qt::Key_F5,        Qt::Key_F6,
    Qt::Key_F8,       Qt::Key_F10,   Qt::Key_F12,    Qt::Key_Insert};

constexpr std::array Modifiers{Qt::NoModifier,    Qt::NoModifier, Qt::NoModifier,      Qt::NoModifier,
                               Qt::NoModifier,    Qt::NoModifier, Qt::ControlModifier, Qt::ControlModifier,
                               Qt::ShiftModifier, Qt::AltModifier};

// In the order a keyboard sends them.
constexpr std::array<std::pair<Qt::KeyboardModifier, Qt::Key>, 3> ModifierKeys{
    {{Qt::ShiftModifier, Qt::Key_Shift}, {Qt::ControlModifier, Qt::Key_Control}, {Qt::AltModifier, Qt::Key_Alt}}};

template <class List>
auto pickFrom(const List& list, int index) {
  return list[static_cast<std::size_t>(index)];
}

// A window a person can reach: on screen (not a widget shown in a scene).
bool isOurWindow(const QWidget* w) {
  return w->isVisible() && w->windowHandle() && w->windowType() != Qt::ToolTip && !w->size().isEmpty() &&
         !w->testAttribute(Qt::WA_DontShowOnScreen);
}

QString nameOf(const QWidget* w) {
  return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

}  // namespace

RandomUse::RandomUse(ProgramSession& session, std::mt19937& random, bool childLock)
    : session_(session),
      random_(random),
      childLock_(childLock),
      tracing_(qEnvironmentVariableIsSet("BSX_RANDOM_TRACE")) {}

// How many windows may be running a loop of their own: the modal ones and a menu.
int RandomUse::openLoops() {
  int n = QApplication::activePopupWidget() ? 1 : 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->isModal()) ++n;
  return n;
}

int RandomUse::below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

void RandomUse::trace(const QString& what) const {
  if (tracing_) std::fprintf(stderr, "%d %s\n", sent_, qPrintable(what));
}

int RandomUse::run(int count) {
  count_ = count;
  sent_ = 0;
  QEventLoop loop;
  loop_ = &loop;
  QTimer::singleShot(0, this, &RandomUse::step);
  loop.exec();
  loop_ = nullptr;
  return sent_;
}

void RandomUse::step() {
  // A person's input waits while the program lets only its own events run
  // (processEvents inside an event); it reaches a window's own loop at once.
  // Nor does it reach a window's loop that is ending, its window closed.
  // A window opened just as another closed runs its loop above the closed
  // one's, which ends only after it: a person's input reaches it all the same.
  const int level = QThread::currentThread()->loopLevel();
  const bool aboveEnded = level > 1 + openLoops();
  if (!aboveEnded)
    heldClock_.invalidate();
  else if (!heldClock_.isValid())
    heldClock_.start();
  const bool ending = aboveEnded && !(heldClock_.elapsed() > 2000 && QApplication::activeModalWidget());
  if ((!stepLevels_.isEmpty() && stepLevels_.last() >= level) || ending) {
    QTimer::singleShot(1, this, &RandomUse::step);
    return;
  }
  if (sent_ < count_ && session_.form) {
    // Armed first: the event may open a window whose own loop must get the next.
    QTimer::singleShot(0, this, &RandomUse::step);
    ++sent_;
    stepLevels_.append(level);
    act();
    stepLevels_.removeLast();
    return;
  }
  if (windUp()) {
    QTimer::singleShot(0, this, &RandomUse::step);
    return;
  }
  loop_->quit();
}

// The innermost open menu or modal window goes; true while there was one.
bool RandomUse::windUp() {
  session_.fake.answers.clear();
  session_.fake.fileAnswers.clear();
  // Some windows close only by their own timer (the printing banner): a
  // count of quick steps can run out before it fires, ten seconds cannot.
  if (!windUpClock_.isValid()) windUpClock_.start();
  if (windUpClock_.elapsed() > 10000) qFatal("random use: a window does not close");
  return closeInnermost();
}

bool RandomUse::closeInnermost() {
  if (QWidget* popup = QApplication::activePopupWidget()) {
    popup->close();
    return true;
  }
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal) return false;
  if (auto* dialog = qobject_cast<QDialog*>(modal))
    dialog->reject();
  else
    modal->close();
  return true;
}

void RandomUse::act() {
  // A person is slower than the loop: what a window left to do when it
  // closed (its deletion) is done before the next event.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  answerAtRandom();
  QWidget* window = pickWindow();
  if (!window) return;
  auto* main = qobject_cast<QMainWindow*>(window);
  // Menus and the close box only where a person could reach them.
  QWidget* modal = QApplication::activeModalWidget();
  const bool reachable = !QApplication::activePopupWidget() && (!modal || modal == window);
  const bool locked = session_.form && session_.form->childLock().locked();
  const int roll = below(100);
  if (childLock_ && !locked && chance(5) && session_.form && !modal && session_.form->isVisible()) {
    trace(QStringLiteral("lock"));
    session_.form->childLock().lock();
  } else if (locked && roll < 2)
    typeUnlockWord(window);
  else if (roll < 45)
    click(window, false);
  else if (roll < 50)
    click(window, true);
  else if (roll < 55)
    move(window);
  else if (roll < 77)
    key(window);
  else if (roll < 80 && main == session_.form && reachable)
    useMenu(main, QStringLiteral("OPTIONSLIBRARYMANAGER"));
  else if (roll < 95 && main && reachable)
    useMenu(main, {});
  // Closing a main window ends the session or the Library Manager: rarer, so
  // what lies behind them gets its turn.
  else if (reachable && (!main || chance(20))) {
    trace(QStringLiteral("close %1").arg(nameOf(window)));
    window->close();
  }
}

// What the dialogs and message boxes of the next event answer.
void RandomUse::answerAtRandom() {
  FakePlatform& fake = session_.fake;
  fake.answers.clear();
  fake.answers.enqueue(
      pickFrom(std::array{Platform::Answer::Ok, Platform::Answer::Cancel, Platform::Answer::Yes, Platform::Answer::No},
               below(4)));
  fake.colorAnswers.clear();
  if (chance(80)) fake.colorAnswers.enqueue(QColor::fromRgb(static_cast<QRgb>(random_()) | 0xFF000000u));
  fake.fileAnswers.clear();
  const QString folder = session_.app.folder();
  const QStringList pictures = QDir(folder + QStringLiteral("PICTURES")).entryList(QDir::Files);
  const QStringList images = QDir(folder + QStringLiteral("BSXLIB/IMAGES")).entryList(QDir::Files);
  switch (below(7)) {
    case 0:
      fake.fileAnswers.enqueue(std::nullopt);
      break;
    case 1:
      if (!pictures.isEmpty())
        fake.fileAnswers.enqueue(folder + QStringLiteral("PICTURES/") + pictures[below(int(pictures.size()))]);
      break;
    case 2:
      if (!images.isEmpty())
        fake.fileAnswers.enqueue(folder + QStringLiteral("BSXLIB/IMAGES/") + images[below(int(images.size()))]);
      break;
    case 3:
      fake.fileAnswers.enqueue(folder + QStringLiteral("nowhere/x.bsn"));
      break;
    default:
      fake.fileAnswers.enqueue(folder + QStringLiteral("PICTURES/p%1.%2")
                                            .arg(below(5))
                                            .arg(pickFrom(std::array{"bsn", "bmp", "png", "BSN"}, below(4))));
  }
  fake.printerSetupAnswers.clear();
  if (chance(50)) fake.printerSetupAnswers.enqueue(PrinterChoice{folder + QStringLiteral("print.pdf"), 36});
}

QWidget* RandomUse::pickWindow() {
  if (QWidget* popup = QApplication::activePopupWidget()) return popup;
  QWidget* modal = QApplication::activeModalWidget();
  if (modal && chance(85)) return modal;
  QList<QWidget*> windows;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (isOurWindow(w)) windows.append(w);
  return windows.isEmpty() ? nullptr : windows[below(int(windows.size()))];
}

// A click somewhere on one of the window's controls (or the window itself).
void RandomUse::click(QWidget* window, bool twice) {
  QList<QWidget*> places{window};
  for (QWidget* w : window->findChildren<QWidget*>())
    if (w->isVisible() && !w->isWindow() && !w->size().isEmpty()) places.append(w);
  QWidget* place = places[below(int(places.size()))];
  const QPoint at = place->mapTo(window, QPoint(below(place->width()), below(place->height())));
  const Qt::MouseButton button = chance(85) ? Qt::LeftButton : (chance(70) ? Qt::RightButton : Qt::MiddleButton);
  const Qt::KeyboardModifiers modifiers =
      chance(90) ? Qt::NoModifier : pickFrom(Modifiers, below(int(Modifiers.size())));
  trace(QStringLiteral("%1 %2 %3 at %4,%5 (%6)")
            .arg(twice ? "double-click" : "click", nameOf(window))
            .arg(int(button))
            .arg(at.x())
            .arg(at.y())
            .arg(nameOf(place)));
  const QPointer<QWindow> target = window->windowHandle();
  pressAndRelease(target, button, modifiers, at);
  // Two quick clicks make the double-click, as the window system makes it.
  if (twice) pressAndRelease(target, button, modifiers, at);
}

// Each half goes to the window only while it is there: a press may close it,
// and a person's release then reaches nothing. (A click or key sent whole
// went on to a window the press had destroyed, and crashed the run.)
void RandomUse::pressAndRelease(const QPointer<QWindow>& target, Qt::MouseButton button,
                                Qt::KeyboardModifiers modifiers, QPoint at) {
  if (target) QTest::mousePress(target, button, modifiers, at);
  if (target) QTest::mouseRelease(target, button, modifiers, at);
}

// A key with its modifiers is several events, with the program's own events
// run between them: any of those may close the window, so each event looks.
void RandomUse::pressAndRelease(const QPointer<QWindow>& target, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  const auto send = [&target](QEvent::Type type, Qt::Key code, Qt::KeyboardModifiers held, const QString& text) {
    if (!target) return;
    qt_handleKeyEvent(target, type, code, held, text);
    QCoreApplication::processEvents();
  };
  const char ascii = QTest::keyToAscii(key);
  const QString text = ascii ? QString(QChar::fromLatin1(ascii)) : QString();
  Qt::KeyboardModifiers held;
  for (const auto& [modifier, modifierKey] : ModifierKeys)
    if (modifiers & modifier) {
      send(QEvent::KeyPress, modifierKey, held, {});
      held |= modifier;
    }
  send(QEvent::KeyPress, key, held, text);
  send(QEvent::KeyRelease, key, held, text);
  for (auto it = ModifierKeys.rbegin(); it != ModifierKeys.rend(); ++it)
    if (modifiers & it->first) send(QEvent::KeyRelease, it->second, held, {});
}

void RandomUse::move(QWidget* window) {
  const QPoint at(below(window->width()), below(window->height()));
  trace(QStringLiteral("move %1 to %2,%3").arg(nameOf(window)).arg(at.x()).arg(at.y()));
  QTest::mouseMove(window->windowHandle(), at);
}

void RandomUse::key(QWidget* window) {
  // A keyboard types into the modal window: sent to a window behind it, a
  // key would still fire that window's shortcuts, where a person's go to
  // the modal window (a part chosen over the printing banner left the run
  // waiting on a loop below the selection window's).
  if (QWidget* modal = QApplication::activeModalWidget(); modal && !QApplication::activePopupWidget()) window = modal;
  const Qt::Key k = pickFrom(Keys, below(int(Keys.size())));
  const Qt::KeyboardModifiers modifiers = pickFrom(Modifiers, below(int(Modifiers.size())));
  trace(QStringLiteral("key %1 %2 to %3").arg(int(k), 0, 16).arg(int(modifiers), 0, 16).arg(nameOf(window)));
  pressAndRelease(QPointer<QWindow>(window->windowHandle()), k, modifiers);
}

// An entry of one of the window's menus (the one named, if given): chosen, or
// its menu opened from the menu bar for the next events to use.
void RandomUse::useMenu(QMainWindow* window, const QString& name) {
  if (!name.isEmpty()) {
    if (auto* entry = window->findChild<QAction*>(name); entry && entry->isEnabled()) {
      trace(QStringLiteral("menu %1").arg(name));
      entry->trigger();
    }
    return;
  }
  QMenuBar* bar = window->menuBar();
  QList<QAction*> menus;
  for (QAction* a : bar->actions())
    if (a->menu() && a->isVisible()) menus.append(a);
  if (menus.isEmpty()) return;
  QAction* menu = menus[below(int(menus.size()))];
  if (chance(30)) {
    trace(QStringLiteral("open menu %1").arg(menu->text()));
    const QRect place = bar->actionGeometry(menu);
    pressAndRelease(QPointer<QWindow>(window->windowHandle()), Qt::LeftButton, Qt::NoModifier,
                    bar->mapTo(window, place.center()));
    return;
  }
  QList<QAction*> entries;
  for (QAction* a : menu->menu()->actions())
    if (!a->isSeparator() && a->isEnabled() && a->isVisible()) entries.append(a);
  if (entries.isEmpty()) return;
  QAction* entry = entries[below(int(entries.size()))];
  trace(QStringLiteral("menu %1 > %2").arg(menu->text(), entry->text()));
  entry->trigger();
}

void RandomUse::typeUnlockWord(QWidget* window) {
  trace(QStringLiteral("unlock word to %1").arg(nameOf(window)));
  const QPointer<QWindow> keys = window->windowHandle();
  for (QChar ch : compose::UnlockWord)
    if (keys)
      pressAndRelease(keys, Qt::Key(Qt::Key_A + (ch.unicode() - u'a')), Qt::ControlModifier | Qt::ShiftModifier);
}
