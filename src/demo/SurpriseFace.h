// SPDX-License-Identifier: GPL-3.0-or-later
// Parts > Surprise Me: one random face drawn as demo mode draws its faces,
// kept as the child's own picture: the group buttons show its parts and the
// paint is replayed over it.
#pragma once

class PictureView;

namespace demo {

// "frmBSXMain.PARTSSURPRISE_Click()". Does nothing while the demo runs.
void surpriseFace(PictureView& view);

}  // namespace demo
