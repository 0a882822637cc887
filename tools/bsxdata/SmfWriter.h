// SPDX-License-Identifier: GPL-3.0-or-later
// Standard MIDI File output of a tune: format 1, a conductor track with the
// title, tempo and time signature, then one track per instrument. Every track
// ends at the tune's length, so a player that loops the file keeps the beat.
#pragma once

#include "TuneText.h"

#include <QByteArray>

QByteArray writeSmf(const Tune& tune);
