// SPDX-License-Identifier: GPL-3.0-or-later
#include "AccessibleWalk.h"

#include <QAccessible>
#include <QSet>
#include <QWidget>

#include <functional>

namespace {

// Walks a window's accessible tree depth first and hands each object a person could press or focus
// to a callback. The two public functions share that walk and differ only in the callback: one
// lists the objects without a name, the other counts what was met. An empty list therefore says
// something only when the count for the same window is above zero.
bool pressable(QAccessibleInterface* iface) {
  QAccessibleActionInterface* actions = iface->actionInterface();
  if (!actions) return false;
  const QStringList names = actions->actionNames();
  return names.contains(QAccessibleActionInterface::pressAction()) ||
         names.contains(QAccessibleActionInterface::toggleAction()) ||
         names.contains(QAccessibleActionInterface::showMenuAction());
}

// Calls visit on every pressable or focusable object of the tree, hidden ones
// too: a menu's entries are there for the reader before the menu opens.
void walk(QWidget* window, const std::function<void(QAccessibleInterface*)>& visit) {
  QSet<QAccessibleInterface*> seen;
  const std::function<void(QAccessibleInterface*, int)> down = [&](QAccessibleInterface* iface, int depth) {
    // The seen set keeps an object reached by two paths from being reported twice. The depth limit
    // bounds the recursion: the window is at depth 0 and objects down to depth 32 are visited.
    if (!iface || !iface->isValid() || seen.contains(iface) || depth > 32) return;
    seen.insert(iface);
    if (pressable(iface) || iface->state().focusable) visit(iface);
    for (int i = 0; i < iface->childCount(); ++i) down(iface->child(i), depth + 1);
  };
  down(QAccessible::queryAccessibleInterface(window), 0);
}

}  // namespace

QStringList unnamedControls(QWidget* window) {
  QStringList unnamed;
  walk(window, [&](QAccessibleInterface* iface) {
    // A name of blanks alone counts as no name.
    if (!iface->text(QAccessible::Name).trimmed().isEmpty()) return;
    const QObject* object = iface->object();
    unnamed << QStringLiteral("role %1 %2")
                   .arg(int(iface->role()))
                   .arg(object
                            ? object->objectName() + QLatin1Char(' ') + QLatin1String(object->metaObject()->className())
                            : QStringLiteral("(no object)"));
  });
  return unnamed;
}

int reachableControls(QWidget* window) {
  int count = 0;
  walk(window, [&](QAccessibleInterface*) { ++count; });
  return count;
}
