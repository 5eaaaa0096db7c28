/*
 * Parses a VS_VERSIONINFO block into a VersionNode tree. Each node's length word bounds its key,
 * its 4-byte-aligned value and its aligned children, which are parsed recursively until that
 * length is used up. text reads a value as UTF-16LE, and child finds the first child with a given
 * key. parse_version_info starts at offset 0 and drops the end offset of the root.
 */
#include "version_info.hpp"

#include "bytes.hpp"

namespace winres {
namespace {

// wLength, wValueLength, wType, szKey, padding, value, padding, children.
VersionNode parse_node(const Bytes& bytes, std::size_t at, std::size_t* next) {
  const std::uint16_t length = bytes.u16(at);
  const std::uint16_t value_length = bytes.u16(at + 2);
  // Under 6 bytes the header cannot fit, and the minimum also makes each node move the cursor
  // forward, so the child loop cannot spin.
  if (length < 6) throw FormatError("version node shorter than its header");
  const std::size_t end = at + length;
  VersionNode node;
  node.type = bytes.u16(at + 4);
  std::size_t pos = 0;
  node.key = bytes.utf16z(at + 6, &pos);
  pos = align4(pos);
  // Text values count UTF-16 units, binary values bytes.
  const std::size_t value_bytes = node.type == 1 ? std::size_t{value_length} * 2 : value_length;
  if (pos + value_bytes > end) throw FormatError("version value overruns its node: " + node.key);
  const auto value = bytes.slice(pos, value_bytes);
  node.value.assign(value.begin(), value.end());
  pos = align4(pos + value_bytes);
  // Children fill the rest of the node up to its length.
  while (pos < end) {
    node.children.push_back(parse_node(bytes, pos, &pos));
    // A child's aligned end may pass its parent's end only when it overruns it.
    if (pos > end) throw FormatError("version child overruns its parent: " + node.key);
  }
  *next = align4(end);
  return node;
}

}  // namespace

std::string VersionNode::text() const {
  std::string out;
  // Reads whole UTF-16 units; an odd trailing byte is ignored.
  for (std::size_t i = 0; i + 1 < value.size(); i += 2) {
    const unsigned c = value[i] | value[i + 1] << 8;
    // Stops at the first zero unit, so trailing padding never reaches the text.
    if (c == 0) break;
    out += c < 0x80 ? static_cast<char>(c) : '?';
  }
  return out;
}

const VersionNode* VersionNode::child(const std::string& wanted) const {
  for (const auto& c : children) {
    // The pointer stays valid only while children is left unchanged.
    if (c.key == wanted) return &c;
  }
  return nullptr;
}

VersionNode parse_version_info(std::span<const std::uint8_t> data) {
  const Bytes bytes(data);
  std::size_t end = 0;
  return parse_node(bytes, 0, &end);
}

}  // namespace winres
