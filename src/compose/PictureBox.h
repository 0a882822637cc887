// SPDX-License-Identifier: GPL-3.0-or-later
// A picture box: a persistent image over a background picture. The image is
// what the box shows and what drawing changes; cls() clears it back to the
// picture. With autoSize the box takes the size of its picture. Pixels are
// Qt's RGB32 layout inside; point() hands out colours in the Windows layout.
#pragma once

#include <QAccessible>
#include <QImage>
#include <QWidget>

#include <functional>

class PictureBox : public QWidget {
  Q_OBJECT

 public:
  enum class Border { None, Sunken3D };

  explicit PictureBox(QWidget* parent = nullptr);

  // The background picture. Setting it resets the persistent image to it (and
  // resizes the box when autoSize is set). A null image removes it. It is
  // kept as RGB32, or as it came when it is two-colour (raster::isTwoColour)
  // and the box keeps two-colour pictures.
  void setPicture(const QImage& picture);
  const QImage& picture() const { return picture_; }
  // A holder of an item image (read by the AND overlay) or a group button
  // keeps it one bit a pixel, shared with the item image cache; the button's
  // image is spread from it when shown.
  void setKeepsTwoColour(bool on) { keepsTwoColour_ = on; }

  // The persistent image (RGB32). Code that draws into it calls refresh() after.
  QImage& image() {
    if (imageStale_) restoreImage();
    return image_;
  }
  const QImage& image() const {
    if (imageStale_) restoreImage();
    return image_;
  }

  // Back to the picture, or to the background colour without one.
  void cls();
  // Shows the image's current contents.
  void refresh() { update(); }

  // Colour of one pixel of the image in the Windows layout; -1 outside it.
  qint64 point(int x, int y) const;

  void setAutoSize(bool on) { autoSize_ = on; }
  void setBorder(Border border);
  int borderWidth() const { return border_ == Border::Sunken3D ? 2 : 0; }
  void setBackColor(QColor color);
  // The drawable area inside the border.
  QRect clientRect() const;

  // How assistive technology sees the box: its role, and what its press
  // action does (without one the box offers no press).
  void setAccessibleRole(QAccessible::Role role) { accessibleRole_ = role; }
  QAccessible::Role accessibleRole() const { return accessibleRole_; }
  void setPressAction(std::function<void()> action) { pressAction_ = std::move(action); }
  bool hasPressAction() const { return static_cast<bool>(pressAction_); }
  void press() {
    if (pressAction_) pressAction_();
  }

  // A box that takes the focus and has a press action is a keyboard button:
  // Space or Return presses it on release (a held key presses once), and a
  // dotted mark inside its picture shows the focus. The mark shows once the
  // keyboard is in use (the focus came by Tab, or a key was pressed), not
  // after a click, and stays while another window or a menu is in front.
  bool focusMarkShown() const { return hasFocus() && focusMarked_; }
  // The mark's outline, inside the drawable area.
  QRect focusMarkRect() const;

 signals:
  void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);
  void mouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint position);
  void clicked();  // left button pressed and released over the box

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  bool isPressKey(const QKeyEvent* event) const;

  void fitImageToClient();
  // The persistent image back to the picture, as cls() asked.
  void restoreImage() const;

  QImage picture_;
  mutable QImage image_;
  mutable bool imageStale_ = false;
  QColor backColor_ = Qt::white;
  Border border_ = Border::None;
  bool autoSize_ = false;
  bool keepsTwoColour_ = false;
  bool pressedInside_ = false;
  bool focusMarked_ = false;
  bool keyArmed_ = false;
  QAccessible::Role accessibleRole_ = QAccessible::Graphic;
  std::function<void()> pressAction_;
};
