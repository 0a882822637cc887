// SPDX-License-Identifier: GPL-3.0-or-later
// What the procedures that change the picture need of the window showing it:
// paint, files, printing, demo mode and the Library Manager work on the
// composition model and this interface, never on the window's controls. The
// main window is the program's one view.
#pragma once

#include <QImage>
#include <QString>

class QWidget;

class PictureView {
 public:
  virtual ~PictureView() = default;

  // ---- the picture --------------------------------------------------------
  // The persistent image of the picture window (RGB32): drawing goes here.
  virtual QImage& pictureImage() = 0;
  // Back to the run-time template (or the background without one).
  virtual void clearPicture() = 0;
  // Shows the image's current contents after drawing into it.
  virtual void refreshPicture() = 0;
  // The group's current item image, drawn by the redraw (null: none loaded):
  // two colours one bit a pixel as the library keeps it, or RGB32.
  virtual QImage itemImage(int group) const = 0;
  virtual void setItemImage(int group, const QImage& image) = 0;
  // The run-time template the picture clears to (null: a white picture).
  virtual QImage templatePicture() const = 0;

  // ---- the window around it -------------------------------------------------
  // The picture as the library keeps it (two-colour or RGB32); the button shows it as RGB32.
  virtual void setButtonPicture(int group, const QImage& picture) = 0;
  // What a group button shows without an item.
  virtual QImage logoPicture() const = 0;
  // The caption names the picture ("frmBSXMain.subSetPictureName()").
  virtual void setCaption(const QString& pictureName) = 0;
  // The picture the caption names.
  virtual QString pictureName() const = 0;
  virtual void setStatusLine(const QString& text) = 0;
  virtual QString statusLine() const = 0;
  // The parent of the dialogs a command opens.
  virtual QWidget* dialogParent() = 0;
  // Shows the view's window again after a window that stood in for it has closed.
  virtual void showWindow() = 0;

  // ---- the window's procedures ------------------------------------------------
  // The redraw ("Globals.subRedraw()") and the paint replay ("Globals.subRepaint()").
  virtual void redrawPicture() = 0;
  virtual void repaintPicture() = 0;
  // A new picture: no items, no paint, the template reloaded, the buttons reset.
  virtual void newPicture() = 0;
  // Before a picture file is applied: the buttons, the items and the paint reset.
  virtual void resetPicture() = 0;
  // Recounts each group's items after the library changed ("frmBSXMain.InitItemCount()").
  virtual void recountItems() = 0;
  // Group 0-6's item count as last counted.
  virtual short itemCount(int group) const = 0;

  // ---- demo mode ------------------------------------------------------------
  virtual void subStopDemo() = 0;
  // The menus of a demo (editing disabled, Demo Mode checked) or of editing.
  virtual void subSetMenuState(bool demo) = 0;
  // The demo timer: its tick runs the main window's tmrDemoTimer_Timer hook.
  virtual void startDemoTimer(int intervalMs) = 0;
  virtual void stopDemoTimer() = 0;
};

namespace model {

// The view the shared procedures work on; nullptr before the main window loads.
PictureView* currentView();
void setCurrentView(PictureView* view);
// The current view; raises err::ObjectNotSet when there is none.
PictureView& requireView();

}  // namespace model
