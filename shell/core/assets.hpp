// The embedded documents: a constant map path -> Brotli bytes, and the lookup.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

struct AssetTable {
  std::map<std::string, std::span<const std::uint8_t>> files;  // "/index.html"
  std::string script_hash;  // "'sha256-...'" over all documents
  std::map<std::string, std::vector<std::string>> per_document_hashes;  // empty
};

struct Document {
  std::string path;          // the key that answered
  std::string content_type;  // "text/html", "text/javascript", ...
  std::vector<std::uint8_t> bytes;
};

// The lookup of the window shell: trailing "/" removed, percent-decoded,
// candidate chain, decompressed anew for every request.
std::optional<Document> lookup_document(const AssetTable& table,
                                        std::string_view request_path);

// Generated at build time from dist/ (tools/embed_assets).
AssetTable embedded_assets();

}  // namespace shell
