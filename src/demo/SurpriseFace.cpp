// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo/SurpriseFace.h"

#include "core/ErrorReport.h"
#include "demo/DemoMode.h"
#include "model/ComposeGlobals.h"
#include "model/CompositionState.h"
#include "model/PictureView.h"

namespace demo {

void surpriseFace(PictureView& view) {
  guard("frmBSXMain.PARTSSURPRISE_Click()", [&] {
    if (composition().isDemoRunning()) return;
    Counts counts{};
    for (int group = 0; group < schema::GroupCount; ++group) counts[static_cast<size_t>(group)] = view.itemCount(group);
    const Face face = drawFace(counts, generator());
    for (int group = 0; group < schema::GroupCount; ++group) {
      const short item = face[static_cast<size_t>(group)];
      if (item >= 0) {
        Globals::subLoadItem(group, item, true, true);  // an item the library lacks keeps the last one
        continue;
      }
      // An empty group looks as after New: no item, its default button.
      composition().currentItems[static_cast<size_t>(group)].item = -1;
      Globals::subSetButtonPic(group);
    }
    view.redrawPicture();
    view.repaintPicture();
  });
}

}  // namespace demo
