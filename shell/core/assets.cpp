/*
 * Serves embedded documents. lookup_document normalises a request path, tries a fixed chain of
 * candidate keys in the Brotli asset table, and decompresses the first entry that decodes cleanly,
 * labelling it by its extension. Nothing is cached, so every call decompresses again.
 */
#include "shell/core/assets.hpp"

#include <brotli/decode.h>

#include <array>
#include <memory>

#include "shell/core/percent_decode.hpp"

namespace shell {
namespace {

struct DecoderFree {
  void operator()(BrotliDecoderState* s) const { BrotliDecoderDestroyInstance(s); }
};

// Streams through a 64 KiB buffer, appending what each round produced; returns nothing on a
// decoder error, on truncated input, or when bytes remain after the stream ends.
std::optional<std::vector<std::uint8_t>> decompress(std::span<const std::uint8_t> in) {
  std::unique_ptr<BrotliDecoderState, DecoderFree> state(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!state) return std::nullopt;
  std::vector<std::uint8_t> out;
  std::array<std::uint8_t, 65536> chunk;
  std::size_t avail_in = in.size();
  const std::uint8_t* next_in = in.data();
  for (;;) {
    std::size_t avail_out = chunk.size();
    std::uint8_t* next_out = chunk.data();
    const auto result = BrotliDecoderDecompressStream(state.get(), &avail_in, &next_in, &avail_out,
                                                      &next_out, nullptr);
    // Output is copied before the result is inspected, so the final chunk of a successful stream
    // is kept.
    out.insert(out.end(), chunk.data(), next_out);
    switch (result) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        // Bytes after the end of the stream mean the entry is not one stream.
        if (avail_in != 0) return std::nullopt;
        return out;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT: continue;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:  // truncated
      case BROTLI_DECODER_RESULT_ERROR: return std::nullopt;
    }
  }
}

bool ends_with(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

std::string content_type_for(std::string_view path) {
  if (ends_with(path, ".html")) return "text/html";
  if (ends_with(path, ".js")) return "text/javascript";
  if (ends_with(path, ".css")) return "text/css";
  if (ends_with(path, ".svg")) return "image/svg+xml";
  return "application/octet-stream";
}

std::optional<Document> lookup_document(const AssetTable& table, std::string_view request_path) {
  std::string_view raw = request_path;
  if (!raw.empty() && raw.back() == '/') raw.remove_suffix(1);
  std::string path = percent_decode_lenient(raw);
  // An empty path, as "/" gives once its slash is removed, means the root document.
  if (path.empty()) {
    path = "index.html";
  } else if (path.front() == '/') {
    path.erase(0, 1);
  }
  // Example: "/guide/" becomes "guide", which tries "/guide", "/guide.html", "/guide/index.html"
  // and then "/index.html".
  for (const std::string& candidate :
       {path, path + ".html", path + "/index.html", std::string("index.html")}) {
    const auto found = table.files.find("/" + candidate);
    if (found == table.files.end()) continue;
    auto bytes = decompress(found->second);
    // An entry that fails to decompress is skipped, so the chain falls through to the next
    // candidate and finally to index.html.
    if (!bytes) continue;
    return Document{found->first, content_type_for(found->first), std::move(*bytes)};
  }
  return std::nullopt;
}

}  // namespace shell
