/*
 * Reads a 32-bit .res file, a sequence of entries each holding data size, header size, type and
 * name ids, fixed fields and data, with every entry starting on a 4-byte boundary. The first entry
 * must be an empty marker, which is checked and dropped. read_file loads a whole file as raw bytes
 * for this parser and for tests.
 */
#include "res_file.hpp"

#include <fstream>
#include <iterator>

#include "bytes.hpp"

namespace winres {
namespace {

// An id opening with 0xFFFF is an ordinal in the next u16 and takes 4 bytes; otherwise it is a
// NUL-terminated UTF-16 name.
ResourceId read_id(const Bytes& bytes, std::size_t at, std::size_t* end) {
  if (bytes.u16(at) == 0xFFFF) {
    *end = at + 4;
    return {bytes.u16(at + 2), {}};
  }
  return {std::nullopt, bytes.utf16z(at, end)};
}

}  // namespace

std::vector<Resource> parse_res(const std::vector<std::uint8_t>& file) {
  const Bytes bytes(file);
  std::vector<Resource> out;
  std::size_t at = 0;
  bool first = true;
  // An entry cut short throws through Bytes instead of ending the loop.
  while (at < bytes.size()) {
    const std::uint32_t data_size = bytes.u32(at);
    const std::uint32_t header_size = bytes.u32(at + 4);
    std::size_t pos = 0;
    Resource r;
    r.type = read_id(bytes, at + 8, &pos);
    r.name = read_id(bytes, pos, &pos);
    pos = align4(pos);
    // DataVersion (4), MemoryFlags (2), LanguageId (2), Version, Characteristics.
    r.language = bytes.u16(pos + 6);
    // The fixed fields after the ids take 16 bytes, so a header that ends anywhere else shows the
    // ids were misread.
    if (pos + 16 != at + header_size) throw FormatError("header size does not match its fields");
    const auto data = bytes.slice(at + header_size, data_size);
    r.data.assign(data.begin(), data.end());
    // A named type or name holds no number, so it never equals 0 here.
    const bool empty_marker = first && data_size == 0 && r.type.number == 0 && r.name.number == 0;
    if (first && !empty_marker) throw FormatError("missing the empty entry of a 32-bit .res");
    if (!empty_marker) out.push_back(std::move(r));
    first = false;
    // E.g. an entry at 0 with a 32-byte header and 5 data bytes puts the next at 40.
    at = align4(at + header_size + data_size);
  }
  return out;
}

std::vector<std::uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FormatError("cannot open " + path);
  // Stream iterators take every byte unformatted, whitespace included.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace winres
