// SPDX-License-Identifier: GPL-3.0-or-later
// The short sounds the windows make for what the child does: a part chosen, a
// paint click, a surprise face. Played by platform().playSound(); a new one
// cuts the one before.
#pragma once

enum class Sound { PartChosen, PaintClick, Surprise };
