// SPDX-License-Identifier: GPL-3.0-or-later
// The test's part in a window of ours that runs its own exec(): once the
// modal window is up, act on it. A window that never comes, or an action that
// leaves it open, must not keep the test waiting, so any modal dialog still
// open after the time given is closed as cancelled.
#pragma once

#include <QWidget>

#include <functional>

void whenModalShown(std::function<void(QWidget& window)> act, int giveUpMs = 5000);
