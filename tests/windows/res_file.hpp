// Reader for compiled resource files (.res, the 32-bit format).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace winres {

struct ResourceId {
  std::optional<std::uint16_t> number;  // set for an ordinal
  std::string name;                     // set for a named id
  bool operator==(const ResourceId&) const = default;
};

struct Resource {
  ResourceId type, name;
  std::uint16_t language = 0;
  std::vector<std::uint8_t> data;
};

// Every resource in file order, without the empty entry that opens the file.
// Throws FormatError on a malformed file.
std::vector<Resource> parse_res(const std::vector<std::uint8_t>& file);

std::vector<std::uint8_t> read_file(const std::string& path);

}  // namespace winres
