/*
 * Tests shell::lookup_document against a hand-built AssetTable whose entries are Brotli-compressed
 * while the tests run. Table keeps the compressed buffers alive so the spans stored in the
 * AssetTable stay valid. site() builds one shared table that holds normal documents next to
 * corrupt, truncated and over-long streams. The parameterised cases send each request through
 * percent-decoding and the fallback chain, then check which stored key answered, its content type
 * and its decompressed text.
 */
#include <gtest/gtest.h>

#include <brotli/encode.h>

#include <list>
#include <optional>
#include <string>

#include "shell/core/assets.hpp"

namespace {

std::vector<std::uint8_t> brotli(const std::string& text) {
  // The buffer is sized to the encoder's worst case, then shrunk to the count it reports back
  // through `size`.
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(text.size()));
  std::size_t size = out.size();
  // Quality 11 is Brotli's highest setting, used with the default window and generic mode.
  const bool ok =
      BrotliEncoderCompress(11, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
                            reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data());
  // This is EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
  // returning void.
  EXPECT_TRUE(ok);
  out.resize(size);
  return out;
}

// Owns the stored bytes that the table's spans point into. Each document's
// text is its own key, so an answer shows which entry it came from.
class Table {
 public:
  Table& add(const std::string& key) { return add_raw(key, brotli("content of " + key)); }
  Table& add_raw(const std::string& key, std::vector<std::uint8_t> stored) {
    // A std::list keeps each element at a fixed address, so the span taken on the next line stays
    // valid as more documents are added.
    storage_.push_back(std::move(stored));
    // Adding the same key twice replaces the span, but the earlier buffer stays stored.
    table_.files[key] = std::span<const std::uint8_t>(storage_.back());
    return *this;
  }
  const shell::AssetTable& table() const { return table_; }

 private:
  std::list<std::vector<std::uint8_t>> storage_;
  shell::AssetTable table_;
};

std::vector<std::uint8_t> truncated(std::vector<std::uint8_t> bytes) {
  // Halving the bytes ends the stream part-way, so decompression cannot complete.
  bytes.resize(bytes.size() / 2);
  return bytes;
}

const Table& site() {
  // Built once on first use and shared by every test, which only read it.
  static const Table t = [] {
    Table t;
    t.add("/index.html")
        .add("/assets/index-C57mvMsW.css")
        .add("/assets/index-40r8ZXEA.js")
        .add("/assets/my file.js")
        .add("/shield.svg")
        .add("/about.html")
        .add("/docs/index.html")
        .add("/logo.png")
        .add("/变更.html")
        .add_raw("/broken.js", {0x1b, 0xff, 0xff, 0xff, 0x00, 0x42})
        .add_raw("/cut.js", truncated(brotli(std::string(5000, 'x') + "tail")))
        .add_raw("/trailing.js",
                 [] {
                   // One valid stream plus one extra byte; the test cases expect this trailing
                   // data to make the entry count as absent.
                   auto b = brotli("one stream");
                   b.push_back(0x00);
                   return b;
                 }())
        .add_raw("/damaged", {0x42})
        .add("/damaged.html");
    return t;
  }();
  return t;
}

struct LookupCase {
  const char* request;
  const char* key;  // the document that answers
  const char* content_type;
};

// Makes gtest name each failing case by its request text instead of dumping the struct's bytes.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << '"' << c.request << '"'; }

class Lookup : public testing::TestWithParam<LookupCase> {};

TEST_P(Lookup, AnswersTheDocumentOfTheCandidateChain) {
  const auto& c = GetParam();
  const auto doc = shell::lookup_document(site().table(), c.request);
  // Every case gets some answer, because site() holds a valid /index.html as the last fallback.
  ASSERT_TRUE(doc.has_value());
  EXPECT_EQ(doc->path, c.key);
  EXPECT_EQ(doc->content_type, c.content_type);
  EXPECT_EQ(std::string(doc->bytes.begin(), doc->bytes.end()), std::string("content of ") + c.key);
}

// The /damaged case shows that a corrupt exact match is skipped in favour of the next candidate,
// not only in favour of the root.
INSTANTIATE_TEST_SUITE_P(
    Cases, Lookup,
    testing::Values(
        LookupCase{"/", "/index.html", "text/html"}, LookupCase{"", "/index.html", "text/html"},
        LookupCase{"/index.html", "/index.html", "text/html"},
        LookupCase{"index.html", "/index.html", "text/html"},
        LookupCase{"/assets/index-C57mvMsW.css", "/assets/index-C57mvMsW.css", "text/css"},
        LookupCase{"/assets/index-C57mvMsW.css/", "/assets/index-C57mvMsW.css", "text/css"},
        LookupCase{"/assets/index-40r8ZXEA.js", "/assets/index-40r8ZXEA.js", "text/javascript"},
        LookupCase{"/shield.svg", "/shield.svg", "image/svg+xml"},
        LookupCase{"/logo.png", "/logo.png", "application/octet-stream"},
        // Only one trailing slash goes; the rest fall through to the root.
        LookupCase{"/assets/index-C57mvMsW.css//", "/index.html", "text/html"},
        // Unknown paths: path.html, then path/index.html, then the root.
        LookupCase{"/patients", "/index.html", "text/html"},
        LookupCase{"/about", "/about.html", "text/html"},
        LookupCase{"/docs", "/docs/index.html", "text/html"},
        LookupCase{"/docs/", "/docs/index.html", "text/html"},
        // Percent-decoded before the lookup; a stray "%" stays literal.
        LookupCase{"/assets/my%20file.js", "/assets/my file.js", "text/javascript"},
        LookupCase{"/%E5%8F%98%E6%9B%B4", "/变更.html", "text/html"},
        LookupCase{"/%69ndex.html", "/index.html", "text/html"},
        LookupCase{"/assets/my%2", "/index.html", "text/html"},
        LookupCase{"/100%", "/index.html", "text/html"},
        // Stored bytes that do not decompress count as absent.
        LookupCase{"/broken.js", "/index.html", "text/html"},
        LookupCase{"/cut.js", "/index.html", "text/html"},
        LookupCase{"/trailing.js", "/index.html", "text/html"},
        LookupCase{"/damaged", "/damaged.html", "text/html"}));

TEST(Lookup, DecompressesAnewForEveryRequest) {
  const auto first = shell::lookup_document(site().table(), "/about");
  auto second = shell::lookup_document(site().table(), "/about");
  ASSERT_TRUE(first && second);
  // Emptying one result must not change a later lookup, so each call returns its own decompressed
  // copy.
  second->bytes.clear();
  const auto third = shell::lookup_document(site().table(), "/about");
  EXPECT_EQ(third->bytes, first->bytes);
}

TEST(Lookup, NothingWhenTheRootDocumentIsMissingOrDamaged) {
  Table missing;
  missing.add("/app.js");
  // Without a usable /index.html, an unknown path gets nothing, while an exact hit still
  // decompresses; an empty table answers nothing at all.
  EXPECT_FALSE(shell::lookup_document(missing.table(), "/other").has_value());
  EXPECT_TRUE(shell::lookup_document(missing.table(), "/app.js").has_value());

  Table damaged;
  damaged.add_raw("/index.html", {0x00, 0x01});
  EXPECT_FALSE(shell::lookup_document(damaged.table(), "/").has_value());

  EXPECT_FALSE(shell::lookup_document(shell::AssetTable{}, "/").has_value());
}

}  // namespace
