// Reads the compiled Windows resources back and checks their content.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "bytes.hpp"
#include "icons/default_icon.hpp"
#include "markup.hpp"
#include "png_pixels.hpp"
#include "res_file.hpp"
#include "version_info.hpp"

namespace {

using winres::Bytes;
using winres::Resource;

// Standard resource type ordinals used with find.
constexpr std::uint16_t kIcon = 3, kGroupIcon = 14, kVersion = 16, kManifest = 24;

class Resources : public testing::Test {
 protected:
  // Runs once per suite, so the IconGroupEntry suite loads its own copy of the file.
  static void SetUpTestSuite() {
    all = new std::vector<Resource>(winres::parse_res(winres::read_file(RES_FILE)));
  }
  static void TearDownTestSuite() { delete all; }

  // The one resource of this type and ordinal id; fails the test otherwise.
  static const Resource& find(std::uint16_t type, std::uint16_t id) {
    const Resource* found = nullptr;
    // Counting every match makes a duplicate fail the same way as a missing resource.
    int count = 0;
    for (const auto& r : *all) {
      if (r.type.number == type && r.name.number == id) {
        found = &r;
        ++count;
      }
    }
    // gtest reports the thrown exception as a failure of the calling test.
    if (count != 1)
      throw winres::FormatError("expected one resource " + std::to_string(type) + "/" +
                                std::to_string(id) + ", found " + std::to_string(count));
    return *found;
  }

  static std::vector<Resource>* all;
};
std::vector<Resource>* Resources::all = nullptr;

TEST_F(Resources, HoldOnlyTheFourKindsAllInEnglishUnitedStates) {
  std::map<std::uint16_t, int> per_type;
  for (const auto& r : *all) {
    // These ASSERTs stop the test before any empty optional is dereferenced below.
    ASSERT_TRUE(r.type.number.has_value()) << "named type " << r.type.name;
    ASSERT_TRUE(r.name.number.has_value()) << "named resource " << r.name.name;
    EXPECT_EQ(r.language, 0x409) << "type " << *r.type.number << " id " << *r.name.number;
    ++per_type[*r.type.number];
  }
  const std::map<std::uint16_t, int> expected{
      {kIcon, 6}, {kGroupIcon, 1}, {kVersion, 1}, {kManifest, 1}};
  // Map equality catches both a stray type and a wrong count.
  EXPECT_EQ(per_type, expected);
}

// ---- version block -------------------------------------------------------

TEST_F(Resources, VersionFixedPartCarriesTheTabledFields) {
  const auto root = winres::parse_version_info(find(kVersion, 1).data);
  EXPECT_EQ(root.key, "VS_VERSION_INFO");
  // The fixed part is 13 u32 fields of 4 bytes each.
  ASSERT_EQ(root.value.size(), 52u);  // VS_FIXEDFILEINFO
  const Bytes fixed(root.value);
  struct Field {
    const char* name;
    std::size_t offset;
    std::uint32_t value;
  };
  const Field fields[] = {
      {"signature", 0, 0xFEEF04BD},
      {"structure version", 4, 0x00010000},
      {"file version high", 8, 0x00000001},
      {"file version low", 12, 0},
      {"product version high", 16, 0x00000001},
      {"product version low", 20, 0},
      {"flag mask", 24, 0x3F},
      {"flags", 28, 0},
      {"operating system", 32, 0x00040004},
      {"file type", 36, 1},
      {"file subtype", 40, 0},
      {"date high", 44, 0},
      {"date low", 48, 0},
  };
  // Each mismatch is reported with its field name.
  for (const auto& f : fields) EXPECT_EQ(fixed.u32(f.offset), f.value) << f.name;
}

TEST_F(Resources, VersionStringsAreExactlyTheFiveInOrder) {
  const auto root = winres::parse_version_info(find(kVersion, 1).data);
  const auto* info = root.child("StringFileInfo");
  ASSERT_NE(info, nullptr);
  ASSERT_EQ(info->children.size(), 1u);
  const auto& table = info->children[0];
  EXPECT_EQ(table.key, "000004b0");
  std::vector<std::pair<std::string, std::string>> strings;
  for (const auto& s : table.children) {
    EXPECT_EQ(s.type, 1) << s.key;
    // A text value counts its terminator, e.g. "0.1.0" has 5 characters and 12 bytes.
    EXPECT_EQ(s.value.size(), 2 * (s.text().size() + 1)) << s.key << " without its terminator";
    strings.emplace_back(s.key, s.text());
  }
  const std::vector<std::pair<std::string, std::string>> expected{{"CompanyName", "kelvo"},
                                                                  {"FileDescription", "Zentrivo"},
                                                                  {"FileVersion", "0.1.0"},
                                                                  {"ProductName", "Zentrivo"},
                                                                  {"ProductVersion", "0.1.0"}};
  // Comparing whole vectors checks order and that no extra string exists.
  EXPECT_EQ(strings, expected);
}

TEST_F(Resources, VersionHasOneNeutralUnicodeTranslation) {
  const auto root = winres::parse_version_info(find(kVersion, 1).data);
  // Any extra block would change this count.
  EXPECT_EQ(root.children.size(), 2u);  // StringFileInfo and VarFileInfo only
  const auto* var = root.child("VarFileInfo");
  ASSERT_NE(var, nullptr);
  ASSERT_EQ(var->children.size(), 1u);
  const auto& translation = var->children[0];
  EXPECT_EQ(translation.key, "Translation");
  // The value is two u16 words.
  ASSERT_EQ(translation.value.size(), 4u);
  const Bytes v(translation.value);
  EXPECT_EQ(v.u16(0), 0x0000);
  EXPECT_EQ(v.u16(2), 0x04B0);
}

// ---- icon group ----------------------------------------------------------

struct IconEntry {
  std::uint16_t id;
  int size;  // pixels; the directory writes 256 as 0
};

// Adds a size_t parameter to the fixture, so each case can use find on the shared resources.
class IconGroupEntry : public Resources, public testing::WithParamInterface<std::size_t> {};

// Image id and pixel size in directory order; the test parameter indexes it.
constexpr std::array<IconEntry, 6> kGroup{{{1, 32}, {2, 16}, {3, 24}, {4, 48}, {5, 64}, {6, 256}}};

TEST_F(Resources, IconGroupListsSixImages) {
  const Bytes group(find(kGroupIcon, 32512).data);
  // A 6-byte header plus 14 bytes per entry: 6 entries give 90.
  EXPECT_EQ(group.size(), 6u + 6 * 14);
  EXPECT_EQ(group.u16(0), 0);  // reserved
  EXPECT_EQ(group.u16(2), 1);  // icons, not cursors
  EXPECT_EQ(group.u16(4), 6);
}

TEST_P(IconGroupEntry, MatchesItsPngImage) {
  const std::size_t index = GetParam();
  const IconEntry want = kGroup[index];
  const Bytes group(find(kGroupIcon, 32512).data);
  // Entry offsets step by 14 after the header: index 2 starts at 34.
  const std::size_t at = 6 + 14 * index;
  // The directory holds sizes in one byte, so 256 is written as 0.
  const std::uint8_t dir_size = want.size == 256 ? 0 : static_cast<std::uint8_t>(want.size);
  EXPECT_EQ(group.u8(at), dir_size) << "width";
  EXPECT_EQ(group.u8(at + 1), dir_size) << "height";
  EXPECT_EQ(group.u8(at + 2), 0) << "colour count";
  EXPECT_EQ(group.u8(at + 3), 0) << "reserved";
  EXPECT_EQ(group.u16(at + 4), 1) << "planes";
  EXPECT_EQ(group.u16(at + 6), 32) << "bits per pixel";
  // Stops here on a wrong id, so the image checks never look at another entry's image.
  ASSERT_EQ(group.u16(at + 12), want.id) << "icon id";

  const auto& image = find(kIcon, want.id).data;
  // The directory's byte count must match the image resource exactly.
  EXPECT_EQ(group.u32(at + 8), image.size()) << "bytes in resource";
  const std::vector<std::uint8_t> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // 8 signature bytes, chunk length and type, 13 IHDR bytes and the CRC make 33, so every read
  // below stays inside the image.
  ASSERT_GE(image.size(), 33u);
  EXPECT_EQ(std::vector<std::uint8_t>(image.begin(), image.begin() + 8), signature);
  // IHDR: width, height, bit depth 8, colour type 6 (RGBA), interlace 0.
  const Bytes png(image);
  // PNG stores numbers big-endian, while Bytes only reads little-endian, so the word is built from
  // single bytes.
  auto be32 = [&](std::size_t o) {
    return std::uint32_t{png.u8(o)} << 24 | png.u8(o + 1) << 16 | png.u8(o + 2) << 8 |
           png.u8(o + 3);
  };
  EXPECT_EQ(be32(16), static_cast<std::uint32_t>(want.size));
  EXPECT_EQ(be32(20), static_cast<std::uint32_t>(want.size));
  EXPECT_EQ(png.u8(24), 8);
  EXPECT_EQ(png.u8(25), 6);
  EXPECT_EQ(png.u8(28), 0);
  // The stored image must match the artwork file of that size byte for byte.
  EXPECT_EQ(image,
            winres::read_file(std::string(ICONS_DIR) + "/" + std::to_string(want.size) + ".png"))
      << "not the artwork's " << want.size << " pixel image";
}

// One case per directory entry, named by pixel size, such as size32.
INSTANTIATE_TEST_SUITE_P(InGroupOrder, IconGroupEntry,
                         testing::Range<std::size_t>(0, kGroup.size()),
                         [](const testing::TestParamInfo<std::size_t>& info) {
                           return "size" + std::to_string(kGroup[info.param].size);
                         });

TEST_F(Resources, ThirtyTwoPixelImageIsTheDefaultWindowIcon) {
  // Image id 1 is the 32-pixel entry in kGroup.
  const auto pixels = winres::decode_png(find(kIcon, 1).data);
  const shell::Icon icon = default_window_icon_rgba();
  EXPECT_EQ(pixels.width, static_cast<int>(icon.width));
  EXPECT_EQ(pixels.height, static_cast<int>(icon.height));
  ASSERT_EQ(pixels.rgba.size(), icon.rgba.size());
  std::size_t differing = 0, first = 0;
  for (std::size_t i = 0; i < icon.rgba.size(); ++i) {
    // The post-increment is 0 only at the first mismatch, so first keeps that index while the
    // count goes on.
    if (pixels.rgba[i] != icon.rgba[i] && differing++ == 0) first = i;
  }
  EXPECT_EQ(differing, 0u) << "first difference at byte " << first;
}

// ---- manifest ------------------------------------------------------------

TEST_F(Resources, ManifestDeclaresOnlyCommonControlsSix) {
  const auto& data = find(kManifest, 1).data;
  const auto markup = winres::parse_markup(std::string(data.begin(), data.end()));
  using Attrs = std::vector<std::pair<std::string, std::string>>;
  // Elements in document order, with depth and attributes in their written order.
  const std::vector<winres::Element> expected{
      {0, "assembly",
       Attrs{{"xmlns", "urn:schemas-microsoft-com:asm.v1"}, {"manifestVersion", "1.0"}}},
      {1, "dependency", {}},
      {2, "dependentAssembly", {}},
      {3, "assemblyIdentity",
       Attrs{{"type", "win32"},
             {"name", "Microsoft.Windows.Common-Controls"},
             {"version", "6.0.0.0"},
             {"processorArchitecture", "*"},
             {"publicKeyToken", "6595b64144ccf1df"},
             {"language", "*"}}},
  };
  // Checked first so the indexed loop below stays within both vectors.
  ASSERT_EQ(markup.elements.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(markup.elements[i].depth, expected[i].depth) << expected[i].name;
    EXPECT_EQ(markup.elements[i].name, expected[i].name);
    EXPECT_EQ(markup.elements[i].attributes, expected[i].attributes) << expected[i].name;
  }
  EXPECT_EQ(markup.text, "");
  // gtest builds the message only when the expectation fails, so front() runs only on a non-empty
  // list.
  EXPECT_TRUE(markup.other.empty()) << "declaration or comment: " << markup.other.front();
}

}  // namespace
