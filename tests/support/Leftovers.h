// SPDX-License-Identifier: GPL-3.0-or-later
// What killed writers leave behind, made on purpose: the id of a process that
// has ended, and entries made to look old.
#pragma once

#include <QString>

// The id of a child process that has ended and been reaped.
qint64 goneProcessId();

// Sets the modification time of path (a link itself, not its target) minutes back.
bool backdate(const QString& path, int minutes);
