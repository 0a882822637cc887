// SPDX-License-Identifier: GPL-3.0-or-later
// whenModalShown for a window of type W: once the modal window is up, act
// runs on it; one still up after the time limit is closed, so a failure never
// leaves the test waiting.
#pragma once

#include "ModalWindow.h"

#include <functional>

template <class W>
class ModalDriver {
 public:
  explicit ModalDriver(std::function<void(W*)> act, int limitMs = 5000) {
    whenModalShown(
        [act = std::move(act)](QWidget& window) {
          if (auto* w = qobject_cast<W*>(&window)) act(w);
        },
        limitMs);
  }
};
