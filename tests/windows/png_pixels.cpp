/*
 * Decodes PNG bytes with gdk-pixbuf's PNG loader into tightly packed 8-bit RGBA rows, so tests can
 * compare them with another RGBA buffer byte by byte. The loader is owned here, the pixbuf by the
 * loader, and rows are copied without the stride padding.
 */
#include "png_pixels.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <string>

#include "bytes.hpp"
#include "glib_ptr.hpp"

namespace winres {
Pixels decode_png(std::span<const std::uint8_t> png) {
  ObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type("png", nullptr));
  if (!loader) throw FormatError("gdk-pixbuf has no PNG loader");
  GError* raw = nullptr;
  // close finishes the decode; if write fails, close is skipped and raw holds the write's error.
  const bool ok = gdk_pixbuf_loader_write(loader.get(), png.data(), png.size(), &raw) &&
                  gdk_pixbuf_loader_close(loader.get(), &raw);
  ErrorPtr error(raw);
  if (!ok) throw FormatError(std::string("PNG does not decode: ") + error->message);

  GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());  // owned by the loader
  // Anything other than 4 channels of 8 bits, such as RGB without alpha, is refused.
  if (gdk_pixbuf_get_n_channels(pixbuf) != 4 || gdk_pixbuf_get_bits_per_sample(pixbuf) != 8) {
    throw FormatError("PNG is not 8-bit RGBA");
  }
  Pixels out;
  out.width = gdk_pixbuf_get_width(pixbuf);
  out.height = gdk_pixbuf_get_height(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guint8* base = gdk_pixbuf_read_pixels(pixbuf);
  for (int y = 0; y < out.height; ++y) {
    const guint8* row = base + static_cast<std::size_t>(y) * stride;
    // Copies only width times 4 bytes of each row, computed in size_t, leaving any rowstride
    // padding behind.
    out.rgba.insert(out.rgba.end(), row, row + static_cast<std::size_t>(out.width) * 4);
  }
  return out;
}

}  // namespace winres
