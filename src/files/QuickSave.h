// SPDX-License-Identifier: GPL-3.0-or-later
// File > Save For Me: the picture saved without a dialog under a new name of
// the date and time in the pictures folder, so that a child can save alone.
#pragma once

#include <QDateTime>
#include <QString>

class PictureView;

namespace files {

inline constexpr int QuickSaveStatusMs = 5000;  // how long the status line names the file
inline constexpr int QuickSaveMaxTries = 999;

// "Face 2026-12-20 17.05.bsn" for try 1; "Face 2026-12-20 17.05 (2).bsn" and
// on for the tries after a clash.
QString quickSaveName(const QDateTime& when, int attempt);
// The status line's words for a saved file name.
QString quickSavedText(const QString& name);

// Saves the picture as a BSN file under the first of those names free in
// folder (ending in "/"), never over a file; the name, or empty when it
// failed ("frmBSXMain.FILESAVEFORME_Click()").
QString saveForMe(PictureView& view, const QString& folder);

}  // namespace files
