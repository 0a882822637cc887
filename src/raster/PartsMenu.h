// SPDX-License-Identifier: GPL-3.0-or-later
// Parts menu captions: each group name with an access-key marker "&" put
// before its first character whose upper-case form no earlier entry has taken.
#pragma once

#include <QString>

#include <span>
#include <vector>

namespace raster {

// The caption of one name; used collects the upper-case key characters taken
// so far and gains this one's. A name without a free character is returned
// unchanged. Blanks count as characters.
QString partsCaption(const QString& name, QString& used);

std::vector<QString> partsCaptions(std::span<const QString> names);

}  // namespace raster
