// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/soundgen/score.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace gv::sound {
namespace {

// Semitones above C of each letter A..G.
constexpr int kLetterSemitones[7] = {9, 11, 0, 2, 4, 5, 7};

// Takes letters in either case, but the rest and the flat sign in lower case only. C4 gives 12 * 5
// + 0 = 60, F#5 gives 72 + 6 = 78, and Cb4 drops below its octave to 59. `midi` is left alone on
// failure.
bool ParsePitch(std::string_view text, int& midi) {
  if (text == "r") {
    midi = -1;
    return true;
  }
  if (text.empty()) return false;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  if (letter < 'A' || letter > 'G') return false;
  int semitone = kLetterSemitones[letter - 'A'];
  std::size_t at = 1;
  if (at < text.size() && (text[at] == '#' || text[at] == 'b')) {
    semitone += text[at] == '#' ? 1 : -1;
    ++at;
  }
  // Exactly one digit must remain, so "C" and "C10" are both refused.
  if (at + 1 != text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) return false;
  const int octave = text[at] - '0';
  midi = 12 * (octave + 1) + semitone;
  return true;
}

}  // namespace

ParsedNotes ParseNotes(std::string_view text) {
  ParsedNotes result;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    std::size_t end = at;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    const std::string_view token = text.substr(at, end - at);
    at = end;
    // The token is empty when white space ends the text.
    if (token.empty() || token == "|") continue;
    Note note;
    // Without a slash this is npos: substr then takes the whole token and the length stays at 1
    // step.
    const std::size_t slash = token.find('/');
    bool ok = ParsePitch(token.substr(0, slash), note.midi);
    if (ok && slash != std::string_view::npos) {
      const std::string_view length = token.substr(slash + 1);
      const auto [ptr, ec] = std::from_chars(length.data(), length.data() + length.size(), note.steps);
      // The number must fill the rest of the token, so "C4/" and "C4/2x" fail, as do lengths
      // outside 1 to 256.
      ok = ec == std::errc() && ptr == length.data() + length.size() && note.steps >= 1 && note.steps <= 256;
    }
    if (!ok) {
      result.error = "bad note \"" + std::string(token) + "\"";
      result.notes.clear();
      return result;
    }
    result.notes.push_back(note);
  }
  return result;
}

int StepCount(const std::vector<Note>& notes) {
  int steps = 0;
  for (const Note& n : notes) steps += n.steps;
  return steps;
}

RenderedTune RenderTune(const Tune& tune) {
  RenderedTune result;
  std::vector<std::vector<Note>> voices;
  int loopSteps = -1;
  for (const Voice& voice : tune.voices) {
    ParsedNotes parsed = ParseNotes(voice.notes);
    if (!parsed.error.empty()) {
      result.error = parsed.error;
      return result;
    }
    const int steps = StepCount(parsed.notes);
    // -1 stands for no voice yet, so the first voice sets the length the others must match.
    if (loopSteps >= 0 && steps != loopSteps) {
      result.error = "voices of " + std::to_string(loopSteps) + " and " + std::to_string(steps) + " steps";
      return result;
    }
    loopSteps = steps;
    voices.push_back(std::move(parsed.notes));
  }
  // Covers a tune without voices (-1) and voices holding nothing but bars (0).
  if (loopSteps <= 0) {
    result.error = "a tune without notes";
    return result;
  }
  const double stepSeconds = 1.0 / tune.stepsPerSecond;
  result.samples.assign(static_cast<std::size_t>(SampleCount(loopSteps * stepSeconds)), 0.0f);
  for (std::size_t v = 0; v < voices.size(); ++v) {
    const Voice& voice = tune.voices[v];
    int step = 0;
    for (const Note& note : voices[v]) {
      if (note.midi >= 0) {
        Tone tone = voice.instrument;
        tone.startHz = MidiHz(note.midi);
        tone.endHz = tone.startHz * voice.sweep;
        // At 8 steps a second and a gate of 0.9, a note of 2 steps sounds for 0.225 of its 0.25
        // seconds.
        tone.seconds = note.steps * stepSeconds * voice.gate;
        // The step is added so that noise notes differ within a voice, yet come out the same on
        // each run.
        tone.noiseSeed = voice.instrument.noiseSeed + static_cast<std::uint32_t>(step);
        // The start is worked out from the total steps, so rounding to whole samples does not add
        // up along the tune.
        MixWrapped(result.samples, Render(tone), SampleCount(step * stepSeconds));
      }
      // Rests advance the position too.
      step += note.steps;
    }
  }
  return result;
}

}  // namespace gv::sound
