// Any bytes: the reader either refuses them with a reason or yields a record
// that the writer writes and the reader reads back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/nrbf_reader.h"
#include "core/nrbf_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fontanal::LevelFileRead first = fontanal::readLevelFile(std::span<const std::uint8_t>(data, size));
  if (!first) {
    if (first.error.rfind("unreadable: ", 0) != 0) std::abort();
    return 0;
  }
  const std::vector<std::uint8_t> bytes = fontanal::writeLevelFile(*first.save);
  const fontanal::LevelFileRead second = fontanal::readLevelFile(bytes);
  if (!second || !(*second.save == *first.save)) std::abort();
  if (fontanal::writeLevelFile(*second.save) != bytes) std::abort();
  return 0;
}
