/*
 * Checks the AssetTable built into the program against the page build in DIST_DIR. Every file on
 * disk must be present under its '/'-prefixed relative path, decompress to identical bytes, and be
 * stored in fewer than its own size plus 16 bytes. The tests also recompute script_hash with
 * OpenSSL over all files in key order, and check that the root serves /index.html as HTML and that
 * .js keys are served as JavaScript.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "shell/core/assets.hpp"

namespace fs = std::filesystem;

namespace {

std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The page's build as it is on disk, by table key.
std::map<std::string, std::string> dist_files() {
  std::map<std::string, std::string> files;
  const fs::path dist = DIST_DIR;
  // A missing directory gives an empty map, which the first test reports as an unbuilt page
  // instead of passing with nothing to compare.
  if (!fs::is_directory(dist)) return files;
  for (const auto& item : fs::recursive_directory_iterator(dist)) {
    if (item.is_regular_file()) {
      // generic_string uses forward slashes on every platform, so the keys take the same form as
      // the table's.
      files["/" + fs::relative(item.path(), dist).generic_string()] = read(item.path());
    }
  }
  return files;
}

TEST(EmbeddedAssets, HoldEveryBuiltFileByteForByte) {
  const auto table = shell::embedded_assets();
  const auto files = dist_files();
  ASSERT_FALSE(files.empty()) << "the page is not built: " << DIST_DIR;
  ASSERT_EQ(table.files.size(), files.size())
      << "stale build: re-run the build after npm run build";
  for (const auto& [key, content] : files) {
    ASSERT_TRUE(table.files.count(key)) << key;
    const auto doc = shell::lookup_document(table, key);
    ASSERT_TRUE(doc.has_value()) << key;
    EXPECT_EQ(doc->path, key);
    EXPECT_EQ(std::string(doc->bytes.begin(), doc->bytes.end()), content) << key;
    // The stored, compressed form may exceed the original by under 16 bytes, which allows for
    // files that do not compress.
    EXPECT_LT(table.files.at(key).size(), content.size() + 16) << key;
  }
  EXPECT_TRUE(table.per_document_hashes.empty());
}

TEST(EmbeddedAssets, ScriptHashIsSha256OfAllDocumentsInKeyOrder) {
  const auto table = shell::embedded_assets();
  std::string all;
  // std::map iterates in key order, so the concatenation follows the sorted keys.
  for (const auto& [key, content] : dist_files()) all += content;
  unsigned char digest[32];
  unsigned int length = 0;
  ASSERT_EQ(EVP_Digest(all.data(), all.size(), digest, &length, EVP_sha256(), nullptr), 1);
  // The 32 digest bytes encode to 44 base64 characters plus the NUL that EVP_EncodeBlock writes,
  // hence 45. With the quote and "sha256-" prefix and the closing quote, the expected text is 8 +
  // 44 + 1 = 53 characters.
  unsigned char base64[45];
  EVP_EncodeBlock(base64, digest, 32);
  EXPECT_EQ(table.script_hash, "'sha256-" + std::string(reinterpret_cast<char*>(base64)) + "'");
  EXPECT_EQ(table.script_hash.size(), 53u);
}

TEST(EmbeddedAssets, RootServesTheHtmlDocumentAndScriptsAreJavascript) {
  const auto table = shell::embedded_assets();
  const auto root = shell::lookup_document(table, "/");
  ASSERT_TRUE(root.has_value());
  EXPECT_EQ(root->path, "/index.html");
  EXPECT_EQ(root->content_type, "text/html");
  for (const auto& [key, stored] : table.files) {
    if (key.ends_with(".js")) {
      EXPECT_EQ(shell::lookup_document(table, key)->content_type, "text/javascript") << key;
    }
  }
}

}  // namespace
