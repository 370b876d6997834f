// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tunes as note data. A voice is a line of notes: a pitch ("C4", "F#5", "Bb3") or a rest ("r"),
// each optionally followed by "/" and its length in steps (1 when left out); "|" marks a bar and
// is ignored. A tune plays its voices together at a number of steps per second and loops.

#include <string>
#include <string_view>
#include <vector>

#include "tools/soundgen/synth.h"

namespace gv::sound {

struct Note {
  int midi = -1;  // -1: a rest
  int steps = 1;
};

struct ParsedNotes {
  std::vector<Note> notes;
  std::string error;  // empty on success; otherwise names the first bad token
};

/// Parses one voice line of the notation above.
ParsedNotes ParseNotes(std::string_view text);

/// The total length of some notes in steps.
int StepCount(const std::vector<Note>& notes);

/// One voice: its notes and the instrument that plays them (the tone's pitch is the note's).
struct Voice {
  std::string notes;
  Tone instrument;
  double gate = 0.9;   // share of a note's length that sounds before its release ends
  double sweep = 1.0;  // the pitch at the end of each note, as a multiple of its start (drums)
};

struct Tune {
  double stepsPerSecond = 8.0;
  std::vector<Voice> voices;
};

struct RenderedTune {
  Samples samples;
  std::string error;  // a bad voice line, or voices of different lengths
};

/// Renders a tune as exactly one loop: notes that ring past the end wrap round to the start, so the
/// loop plays on without a seam.
RenderedTune RenderTune(const Tune& tune);

}  // namespace gv::sound
