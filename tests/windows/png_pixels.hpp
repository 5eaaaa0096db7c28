// PNG decoding with gdk-pixbuf, independent of the build tool's libpng path.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace winres {

struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // rows from the top, no padding
};

// Throws FormatError when the bytes are not a PNG with an alpha channel.
Pixels decode_png(std::span<const std::uint8_t> png);

}  // namespace winres
