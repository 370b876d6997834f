// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the replay reader, as they come and with their check made to match (so
// that the fuzzer gets past the check to the fields). Whatever the reader accepts, it must write
// back byte for byte, and read again to the same replay.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "game/world/replay/level_hash.h"
#include "game/world/replay/replay_file.h"

namespace {

void Check(std::span<const std::uint8_t> bytes) {
  const gv::ReplayReading read = gv::DecodeReplay(bytes);
  if (!read.ok()) {
    if (read.detail.empty()) std::abort();  // every refusal says why
    return;
  }
  const std::vector<std::uint8_t> again = gv::EncodeReplay(read.replay);
  if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end())) std::abort();
  if (!(gv::DecodeReplay(again).replay == read.replay)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  Check(bytes);
  if (size >= 8) {
    std::vector<std::uint8_t> sealed(data, data + size);
    const std::uint64_t check = gv::Fnv1a64(std::span(sealed).first(size - 8));
    for (int i = 0; i < 8; ++i) sealed[size - 8 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(check >> (8 * i));
    Check(sealed);
  }
  return 0;
}
