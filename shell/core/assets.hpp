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
  std::string script_hash;                                     // "'sha256-...'" over all documents
  std::map<std::string, std::vector<std::string>> per_document_hashes;  // empty
};

struct Document {
  std::string path;          // the key that answered
  std::string content_type;  // "text/html", "text/javascript", ...
  std::vector<std::uint8_t> bytes;
};

// The Content-Security-Policy every document is served with: sandboxed
// without top navigation, so that no frame inside a page (the sandbox holds
// for every frame below) can replace the top document; the page keeps its
// origin, scripts, forms, dialogs, downloads and window requests.
inline constexpr std::string_view kDocumentPolicy =
    "sandbox allow-downloads allow-forms allow-modals allow-popups allow-same-origin allow-scripts";

// The lookup of the window shell: trailing "/" removed, percent-decoded,
// candidate chain, decompressed anew for every request. `request_path` is the
// URI's path without query or fragment. Nothing only when no candidate, not
// even "index.html", is stored and decompresses.
std::optional<Document> lookup_document(const AssetTable& table, std::string_view request_path);

// "text/html", "text/javascript", "text/css", "image/svg+xml" by extension;
// anything else "application/octet-stream".
std::string content_type_for(std::string_view path);

// Generated at build time from dist/ (tools/embed_assets).
AssetTable embedded_assets();

}  // namespace shell
