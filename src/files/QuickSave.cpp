// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/QuickSave.h"

#include "core/ErrorReport.h"
#include "core/Platform.h"
#include "core/WholeFile.h"
#include "files/PictureFiles.h"
#include "model/PictureView.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

namespace files {

QString quickSaveName(const QDateTime& when, int attempt) {
  const QString stem = QStringLiteral("Face ") + when.toString(QStringLiteral("yyyy-MM-dd HH.mm"));
  const QString number = attempt > 1 ? QStringLiteral(" (%1)").arg(attempt) : QString();
  return stem + number + QStringLiteral(".bsn");
}

QString quickSavedText(const QString& name) {
  return QCoreApplication::translate("files", "Saved as \"%1\"").arg(name);
}

namespace {

// The words go again after a while, unless something else has been said since.
void sayForAWhile(PictureView& view, const QString& text) {
  view.setStatusLine(text);
  // The window is the timer's context: it goes with the window, and the view with it.
  QWidget* window = view.dialogParent();
  if (!window) return;
  QTimer::singleShot(QuickSaveStatusMs, window, [&view, text] {
    if (view.statusLine() == text) view.setStatusLine(QString());
  });
}

}  // namespace

QString saveForMe(PictureView& view, const QString& folder) {
  return guardValue<QString>("frmBSXMain.FILESAVEFORME_Click()", QString(), [&]() -> QString {
    const QDateTime now = platform().now();
    const QByteArray bytes = raster::bsn::encode(currentPicture());
    for (int attempt = 1; attempt <= QuickSaveMaxTries; ++attempt) {
      const QString name = quickSaveName(now, attempt);
      if (!writeNewWholeFile(folder + name, bytes)) continue;
      sayForAWhile(view, quickSavedText(name));
      return name;
    }
    raiseError(err::PathFileAccess);
  });
}

}  // namespace files
