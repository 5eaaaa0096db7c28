/*
 * Checks pixbuf_of, which turns a shell::Icon of width, height and RGBA bytes into either an owned
 * GdkPixbuf or an error message. Rows must land at the pixbuf's own stride. An icon with no pixels
 * must give a null pixbuf rather than an error, and a byte count that does not fit the size must
 * be refused with a message.
 */
#include "shell/webkit/window_icon.hpp"

#include <gtest/gtest.h>

namespace {

using shell::gtk::GObjectPtr;
using shell::gtk::pixbuf_of;

TEST(WindowIcon, CopiesEveryPixelIntoItsRow) {
  // 3 pixels wide: 12 bytes a row, which GdkPixbuf pads to 12 or more.
  shell::Icon icon{3, 2, {}};
  // Each byte holds its own source offset, so the second source row begins with 12 (3 pixels times
  // 4 bytes).
  for (std::uint8_t i = 0; i < 3 * 2 * 4; ++i) icon.rgba.push_back(i);
  auto made = pixbuf_of(icon);
  ASSERT_TRUE(std::holds_alternative<GObjectPtr<GdkPixbuf>>(made));
  GdkPixbuf* pixbuf = std::get<GObjectPtr<GdkPixbuf>>(made).get();
  ASSERT_NE(pixbuf, nullptr);
  EXPECT_EQ(gdk_pixbuf_get_width(pixbuf), 3);
  EXPECT_EQ(gdk_pixbuf_get_height(pixbuf), 2);
  EXPECT_TRUE(gdk_pixbuf_get_has_alpha(pixbuf));
  // Steps by the rowstride, not by 12, because the pixbuf may pad its rows.
  const guchar* second_row = gdk_pixbuf_get_pixels(pixbuf) + gdk_pixbuf_get_rowstride(pixbuf);
  EXPECT_EQ(second_row[0], 12);  // first byte of the second row of the source
  EXPECT_EQ(second_row[11], 23);
}

TEST(WindowIcon, NoPixelsMeansNoIcon) {
  auto made = pixbuf_of(shell::Icon{});
  ASSERT_TRUE(std::holds_alternative<GObjectPtr<GdkPixbuf>>(made));
  EXPECT_EQ(std::get<GObjectPtr<GdkPixbuf>>(made).get(), nullptr);
}

TEST(WindowIcon, RefusesPixelsThatDoNotFitTheSize) {
  // 32 by 32 by 4 is 4096 bytes, so this buffer is one byte short.
  shell::Icon icon{32, 32, std::vector<std::uint8_t>(4095)};
  auto made = pixbuf_of(icon);
  ASSERT_TRUE(std::holds_alternative<std::string>(made));
  EXPECT_EQ(std::get<std::string>(made), "window icon of 32x32 has 4095 bytes of RGBA, not 4096");
}

}  // namespace
