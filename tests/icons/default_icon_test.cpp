// The compiled-in default window icon: size, layout and the artwork's shape.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "icons/default_icon.hpp"

namespace {

struct Rgba {
  std::uint8_t r, g, b, a;
};

Rgba pixel(const shell::Icon& icon, std::uint32_t x, std::uint32_t y) {
  // Rows run top to bottom with 4 bytes per pixel and no row padding: (31, 0) starts at byte 124
  // and (0, 31) at 31*32*4 = 3968. The size_t cast keeps the product from being computed in 32
  // bits.
  const std::size_t i = (std::size_t{y} * icon.width + x) * 4;
  return {icon.rgba[i], icon.rgba[i + 1], icon.rgba[i + 2], icon.rgba[i + 3]};
}

bool is_white(Rgba p) { return p.r == 255 && p.g == 255 && p.b == 255 && p.a == 255; }
// Opaque, with blue more than 40 above red and above green; for example (42, 92, 170, 255) passes
// because 170 > 82 and 170 > 92.
bool is_blue(Rgba p) { return p.a == 255 && p.b > p.r + 40 && p.b > p.g; }
// Sum of the three colour channels, from 0 to 765; alpha is ignored.
int lightness(Rgba p) { return p.r + p.g + p.b; }

class DefaultIcon : public testing::Test {
 protected:
  // Each test gets its own icon from default_window_icon_rgba.
  const shell::Icon icon = default_window_icon_rgba();
};

TEST_F(DefaultIcon, IsThirtyTwoSquareRgbaWithoutPadding) {
  EXPECT_EQ(icon.width, 32u);
  EXPECT_EQ(icon.height, 32u);
  // 32 * 32 * 4 = 4096, so the buffer holds the pixels and nothing more.
  EXPECT_EQ(icon.rgba.size(), 4096u);
}

enum class Kind { Transparent, White, Blue };

struct Probe {
  std::string where;
  std::uint32_t x, y;
  Kind kind;
};

// Names a failing probe by its description.
void PrintTo(const Probe& p, std::ostream* os) { *os << p.where; }

class DefaultIconPixel : public DefaultIcon, public testing::WithParamInterface<Probe> {};

// A flipped, mirrored or shifted image, or one decoded with rows from the
// bottom, lands a cross or a corner pixel in the wrong class.
TEST_P(DefaultIconPixel, ShowsShieldCrossAndTransparentBackground) {
  const Probe& probe = GetParam();
  const Rgba p = pixel(icon, probe.x, probe.y);
  switch (probe.kind) {
    case Kind::Transparent: EXPECT_EQ(p.a, 0) << probe.where; break;
    case Kind::White: EXPECT_TRUE(is_white(p)) << probe.where; break;
    case Kind::Blue:
      EXPECT_TRUE(is_blue(p)) << probe.where << ": " << int(p.r) << ',' << int(p.g) << ','
                              << int(p.b) << ',' << int(p.a);
      break;
  }
}

// The name generator swaps spaces for underscores because gtest parameter names allow only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Probes, DefaultIconPixel,
                         testing::Values(Probe{"top left corner", 0, 0, Kind::Transparent},
                                         Probe{"top right corner", 31, 0, Kind::Transparent},
                                         Probe{"bottom left corner", 0, 31, Kind::Transparent},
                                         Probe{"bottom right corner", 31, 31, Kind::Transparent},
                                         Probe{"cross centre", 15, 11, Kind::White},
                                         Probe{"lower arm", 16, 22, Kind::White},
                                         Probe{"left arm", 10, 12, Kind::White},
                                         Probe{"shield upper left", 6, 7, Kind::Blue},
                                         Probe{"shield lower left", 9, 24, Kind::Blue},
                                         Probe{"shield lower right", 22, 24, Kind::Blue}),
                         [](const testing::TestParamInfo<Probe>& info) {
                           std::string name;
                           for (char c : info.param.where) name += c == ' ' ? '_' : c;
                           return name;
                         });

TEST_F(DefaultIcon, ShieldIsLighterAtTheTopThanAtTheBottom) {
  // Both probes are the shield points also checked in the pixel table.
  const Rgba top = pixel(icon, 6, 7), bottom = pixel(icon, 9, 24);
  ASSERT_TRUE(is_blue(top));
  ASSERT_TRUE(is_blue(bottom));
  // The 60-point margin on the channel sum needs a clear gradient, not rounding noise.
  EXPECT_GT(lightness(top), lightness(bottom) + 60);
}

// Walks from the centre of the cross along each arm while the pixels stay white.
TEST_F(DefaultIcon, CrossHasTheLongestArmBelow) {
  const std::uint32_t cx = 15, cy = 11;
  // Counts consecutive white pixels from the centre in direction (dx, dy), leaving out the centre
  // pixel itself and stopping at the image edge or at the first pixel that is not white.
  auto run = [&](int dx, int dy) {
    int n = 0;
    for (int x = int(cx) + dx, y = int(cy) + dy;
         x >= 0 && y >= 0 && x < 32 && y < 32 && is_white(pixel(icon, x, y)); x += dx, y += dy)
      ++n;
    return n;
  };
  const int up = run(0, -1), down = run(0, 1), left = run(-1, 0), right = run(1, 0);
  EXPECT_GT(down, up);
  EXPECT_GT(down, left);
  EXPECT_GT(down, right);
  // Each shorter arm must still reach at least one pixel past the centre.
  EXPECT_GT(up, 0);
  EXPECT_GT(left, 0);
  EXPECT_GT(right, 0);
}

}  // namespace
