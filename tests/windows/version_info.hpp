// The VS_VERSIONINFO tree of a version resource.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace winres {

struct VersionNode {
  std::string key;
  std::uint16_t type = 0;  // 1: text value, 0: binary value
  std::vector<std::uint8_t> value;
  std::vector<VersionNode> children;

  // The value as text, up to its terminator (type 1 nodes).
  std::string text() const;
  const VersionNode* child(const std::string& key) const;  // first with this key
};

// Throws FormatError on a malformed block.
VersionNode parse_version_info(std::span<const std::uint8_t> data);

}  // namespace winres
