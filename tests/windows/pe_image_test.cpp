// The stub image linked with the recorded link options carries the image
// properties the Windows executable needs.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "bytes.hpp"
#include "res_file.hpp"

namespace {

// One optional-header field: size bytes read at offset, then matched as a whole value or by its
// mask bits.
struct HeaderField {
  std::string name;
  std::size_t offset;  // from the optional header (PE32+)
  std::size_t size;
  std::uint64_t value;
  std::uint64_t mask;  // bits that must be set; 0 compares the whole value
};

void PrintTo(const HeaderField& f, std::ostream* os) { *os << f.name; }

class PeImage : public testing::TestWithParam<HeaderField> {
 protected:
  // Reads the image once for the whole suite; every test shares this buffer through the static
  // pointer.
  static void SetUpTestSuite() {
    file = new std::vector<std::uint8_t>(winres::read_file(STUB_IMAGE));
  }
  static void TearDownTestSuite() { delete file; }

  static std::size_t coff_header(const winres::Bytes& b) {
    // The u32 at 0x3C gives the offset of the PE signature, and the COFF header follows its 4
    // bytes.
    const std::size_t pe = b.u32(0x3C);
    if (b.u32(pe) != 0x00004550) throw winres::FormatError("no PE signature");
    return pe + 4;
  }

  static std::vector<std::uint8_t>* file;
};
std::vector<std::uint8_t>* PeImage::file = nullptr;

TEST_F(PeImage, IsLargeAddressAwareX8664) {
  const winres::Bytes b(*file);
  const std::size_t coff = coff_header(b);
  // The COFF header begins with the machine field, with the characteristics flags at 18 and the
  // optional header's magic right after its 20 bytes.
  EXPECT_EQ(b.u16(coff), 0x8664) << "machine";
  EXPECT_TRUE(b.u16(coff + 18) & 0x0020) << "IMAGE_FILE_LARGE_ADDRESS_AWARE";
  EXPECT_EQ(b.u16(coff + 20), 0x20B) << "PE32+";
}

TEST_P(PeImage, OptionalHeaderField) {
  const HeaderField& f = GetParam();
  const winres::Bytes b(*file);
  // The optional header starts after the 20-byte COFF header, and every table offset is counted
  // from there.
  const std::size_t opt = coff_header(b) + 20;
  // Any size other than 2 or 4 reads 8 bytes.
  const std::uint64_t v = f.size == 2   ? b.u16(opt + f.offset)
                          : f.size == 4 ? b.u32(opt + f.offset)
                                        : b.u64(opt + f.offset);
  // With a mask only those bits must be set, e.g. a DllCharacteristics value of 0x8160 passes the
  // masks 0x0020, 0x0040, 0x0100 and 0x8000 alike.
  if (f.mask == 0) {
    EXPECT_EQ(v, f.value) << f.name;
  } else {
    EXPECT_EQ(v & f.mask, f.mask) << f.name;
  }
}

// Flags sharing offset 70 get one case each, so a failure names the exact flag.
INSTANTIATE_TEST_SUITE_P(Recorded, PeImage,
                         testing::Values(HeaderField{"MajorOperatingSystemVersion", 40, 2, 6, 0},
                                         HeaderField{"MinorOperatingSystemVersion", 42, 2, 0, 0},
                                         HeaderField{"MajorSubsystemVersion", 48, 2, 6, 0},
                                         HeaderField{"MinorSubsystemVersion", 50, 2, 0, 0},
                                         HeaderField{"SubsystemWindowsGui", 68, 2, 2, 0},
                                         HeaderField{"HighEntropyVa", 70, 2, 0, 0x0020},
                                         HeaderField{"DynamicBase", 70, 2, 0, 0x0040},
                                         HeaderField{"NxCompat", 70, 2, 0, 0x0100},
                                         HeaderField{"TerminalServerAware", 70, 2, 0, 0x8000},
                                         HeaderField{"SizeOfStackReserve", 72, 8, 0x100000, 0},
                                         HeaderField{"SizeOfStackCommit", 80, 8, 0x1000, 0},
                                         HeaderField{"SizeOfHeapReserve", 88, 8, 0x100000, 0},
                                         HeaderField{"SizeOfHeapCommit", 96, 8, 0x1000, 0}),
                         [](const testing::TestParamInfo<HeaderField>& info) {
                           // The field name becomes the test's name.
                           return info.param.name;
                         });

}  // namespace
