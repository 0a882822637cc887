// SPDX-License-Identifier: GPL-3.0-or-later
// A window's control as a test reaches it: by the object name the window
// gives it. A missing one aborts the test, naming it.
#pragma once

#include <QString>
#include <QWidget>
#include <QtGlobal>

template <class T>
T* findControl(const QWidget* window, const QString& name) {
  T* control = window ? window->findChild<T*>(name) : nullptr;
  if (!control) qFatal("control %s not found", qPrintable(name));
  return control;
}
