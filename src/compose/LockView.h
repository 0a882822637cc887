// SPDX-License-Identifier: GPL-3.0-or-later
// The child lock's view of the main window's client area: the client sits in
// a scene of its own, shown scaled up in whole pixel steps and centred on
// black. Clicks reach its controls at their own pixel places.
#pragma once

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPointer>

class QGraphicsProxyWidget;

namespace compose {

class LockView : public QGraphicsView {
  Q_OBJECT

 public:
  // Takes client in, shown in the font and palette it had in its window; it
  // comes back out through takeClient() or goes with the view.
  LockView(QWidget* client, const QFont& font, const QPalette& palette);
  ~LockView() override;

  // Gives the client back, without a parent, and leaves the view empty.
  QWidget* takeClient();
  // The whole-pixel scale the client is shown at.
  int scale() const { return scale_; }
  // True while one of the view's handlers runs, a dialog's loop inside it
  // included: the view must not go then.
  bool handling() const { return handling_ > 0; }

 signals:
  // The last handler running has returned.
  void handled();

 protected:
  bool event(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fitScale();
  template <class Handler>
  bool counted(Handler&& handler);

  QGraphicsScene scene_;
  QPointer<QWidget> client_;
  QGraphicsProxyWidget* proxy_ = nullptr;  // owned by the scene
  // Whether the client took these from its window, not set its own.
  bool inheritsFont_;
  bool inheritsPalette_;
  int scale_ = 1;
  int handling_ = 0;
};

// The largest whole scale at which client fits into available, at least 1.
int wholeScale(QSize client, QSize available);

}  // namespace compose
