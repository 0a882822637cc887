// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/PictureView.h"

#include "core/ErrorReport.h"

namespace model {

namespace {
PictureView* g_view = nullptr;
}  // namespace

PictureView* currentView() { return g_view; }

// Stores the pointer without taking ownership. Passing nullptr makes requireView() raise again, so
// clear it before the view is destroyed.
void setCurrentView(PictureView* view) { g_view = view; }

PictureView& requireView() {
  if (!g_view) raiseError(err::ObjectNotSet);
  return *g_view;
}

}  // namespace model
