// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/LockView.h"

#include <QGraphicsProxyWidget>

#include <algorithm>

namespace compose {

int wholeScale(QSize client, QSize available) {
  if (client.isEmpty()) return 1;
  return std::max(1, std::min(available.width() / client.width(), available.height() / client.height()));
}

LockView::LockView(QWidget* client, const QFont& font, const QPalette& palette)
    : client_(client),
      inheritsFont_(!client->testAttribute(Qt::WA_SetFont)),
      inheritsPalette_(!client->testAttribute(Qt::WA_SetPalette)) {
  setObjectName(QStringLiteral("childLockView"));
  setScene(&scene_);
  setFrameShape(QFrame::NoFrame);
  setBackgroundBrush(Qt::black);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setAlignment(Qt::AlignCenter);
  // Out of its window the client would fall back to the application's.
  if (inheritsFont_) client->setFont(font);
  if (inheritsPalette_) client->setPalette(palette);
  proxy_ = scene_.addWidget(client);
  client->show();  // taken out of its window, it was hidden
  proxy_->setPos(0, 0);
}

// The scene goes after the view that shows it.
LockView::~LockView() { setScene(nullptr); }

QWidget* LockView::takeClient() {
  QWidget* client = client_;
  if (proxy_) proxy_->setWidget(nullptr);
  // Back in its window it inherits them again.
  if (client && inheritsFont_) client->setFont(QFont());
  if (client && inheritsPalette_) client->setPalette(QPalette());
  client_ = nullptr;
  return client;
}

template <class Handler>
bool LockView::counted(Handler&& handler) {
  ++handling_;
  const bool done = handler();
  if (--handling_ == 0) emit handled();
  return done;
}

// Every event of the view comes through one of these two: its own, and its
// viewport's (mouse, paint), which reach the scene and the client's controls.
bool LockView::event(QEvent* event) {
  return counted([&] { return QGraphicsView::event(event); });
}

bool LockView::viewportEvent(QEvent* event) {
  return counted([&] { return QGraphicsView::viewportEvent(event); });
}

void LockView::resizeEvent(QResizeEvent* event) {
  QGraphicsView::resizeEvent(event);
  fitScale();
}

void LockView::fitScale() {
  if (!client_) return;
  scale_ = wholeScale(client_->size(), viewport()->size());
  setTransform(QTransform::fromScale(scale_, scale_));
  centerOn(proxy_);
}

}  // namespace compose
