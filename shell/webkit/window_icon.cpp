/*
 * Converts an RGBA icon into a GdkPixbuf with alpha. An entirely empty icon gives an empty
 * pointer, and an error text is returned when the size and byte count disagree.
 */
#include "shell/webkit/window_icon.hpp"

#include <cstring>

namespace shell::gtk {

std::variant<GObjectPtr<GdkPixbuf>, std::string> pixbuf_of(const Icon& icon) {
  if (icon.width == 0 && icon.height == 0 && icon.rgba.empty()) return GObjectPtr<GdkPixbuf>();
  // For example, a 16x16 icon needs 16*16*4 = 1024 bytes.
  const std::size_t expected = std::size_t{icon.width} * icon.height * 4;
  if (icon.width == 0 || icon.height == 0 || icon.rgba.size() != expected) {
    return "window icon of " + std::to_string(icon.width) + "x" + std::to_string(icon.height) +
           " has " + std::to_string(icon.rgba.size()) + " bytes of RGBA, not " +
           std::to_string(expected);
  }
  auto pixbuf = adopt(gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(icon.width),
                                     static_cast<int>(icon.height)));
  if (!pixbuf) return std::string("cannot allocate the window icon");
  // The pixbuf's rows may be padded; copy row by row.
  const int stride = gdk_pixbuf_get_rowstride(pixbuf.get());
  guchar* pixels = gdk_pixbuf_get_pixels(pixbuf.get());
  const std::size_t row_bytes = std::size_t{icon.width} * 4;
  // Source rows are packed at width*4 bytes each; every row is copied to its own stride offset,
  // and any padding is left as it is.
  for (std::uint32_t y = 0; y < icon.height; ++y) {
    std::memcpy(pixels + static_cast<std::size_t>(y) * stride, icon.rgba.data() + y * row_bytes,
                row_bytes);
  }
  return pixbuf;
}

}  // namespace shell::gtk
