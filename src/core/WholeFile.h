// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a whole file so that a failure or a crash never leaves it cut:
// the bytes go beside the file and are renamed into its place once all are
// on disk. What a writer killed before its rename leaves is recognised by its
// name and cleared away later.
#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QString>

// Writes bytes to path, replacing any file there only once all are written.
// Throws BsxError; the file at path is then as it was. The bytes go first to
// a hidden file beside the target, named pendingStem({}) + a number: short
// whatever the target's name, so every name the folder takes can be saved.
// Once the save succeeds, the folder's leftovers are cleared.
void writeWholeFile(const QString& path, const QByteArray& bytes);

// The same for a new file: false, with nothing written, when anything is at
// path already, even when it comes there during the write.
bool writeNewWholeFile(const QString& path, const QByteArray& bytes);

inline constexpr char PendingMark[] = ".bsxtmp.";
// Leftovers that name no writer are cleared only once this old, so that a
// writer still at work keeps its file.
inline constexpr int LeftoverMinutes = 10;

// The start of a name this process gives to what it writes before renaming it
// into place: prefix + ".bsxtmp." + the process id + "."; the writer ends it
// with letters or digits of its own. The library archive program names its
// files the same way.
QString pendingStem(const QString& prefix = {});

// True when name is prefix + ".bsxtmp." + a process id + "." + letters or
// digits, and that process is gone.
bool isPendingOfGoneProcess(const QString& name, const QString& prefix = {});

// True when the file name in folder was left by a write killed before its
// rename: a pending name of a gone process, or a beside name of the form
// earlier versions used ("." + the target's name + "." + six letters or
// digits + ".bsxtmp"), which names no writer, once older than LeftoverMinutes.
bool isLeftoverFile(const QString& folder, const QString& name);

// Removes every leftover file of folder. Never fails; what cannot be removed stays.
void clearLeftovers(const QString& folder);

// True when entry was last changed more than LeftoverMinutes ago.
bool isStale(const QFileInfo& entry);
