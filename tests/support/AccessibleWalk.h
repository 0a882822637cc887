// SPDX-License-Identifier: GPL-3.0-or-later
// A window as a screen reader walks it: the accessible tree from the window
// down, and what in it a person could press or focus but not hear named.
#pragma once

#include <QStringList>

class QWidget;

// One entry per pressable or focusable object without a name: its role and
// object name. Empty when every such object is named.
QStringList unnamedControls(QWidget* window);
// How many pressable or focusable objects the walk met, named or not.
int reachableControls(QWidget* window);
