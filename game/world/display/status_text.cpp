// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world/display/status_text.h"

#include "game/world/state/scoring.h"

namespace gv {

// Turns numbers into the texts the player reads; ScoreText scales the score and leaves the
// grouping to FormatGrouped, so a score of 0 shows as an empty text.
std::string FormatGrouped(long long value) {
  if (value == 0) return {};
  // Unsigned, so that the most negative value has a magnitude too.
  unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                           : static_cast<unsigned long long>(value);
  std::string digits = std::to_string(magnitude);
  std::string text;
  // The first group takes what is left over from threes, or a full three, so no comma leads:
  // 1234567 starts with 1, 123456 with 123.
  const std::size_t first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  text.append(digits, 0, first);
  for (std::size_t i = first; i < digits.size(); i += 3) {
    text.push_back(',');
    text.append(digits, i, 3);
  }
  return value < 0 ? "-" + text : text;
}

// Widened before multiplying, so that a large score does not overflow 32 bits.
std::string ScoreText(std::int32_t score) { return FormatGrouped(static_cast<long long>(score) * kShownScorePerUnit); }

std::string LifeText(std::int16_t lives) { return "LIFE : " + std::to_string(lives); }

}  // namespace gv
