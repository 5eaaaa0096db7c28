/*
 * Tests write_file against a real temporary folder. Each call is built the way the page sends it:
 * the bytes, a percent-encoded path header, an options header and an empty scope, so only the
 * AllowedFiles set decides access unless a test sets a scope. The tests cover the order of checks,
 * the payload forms, the open options, the permission bits of a new file and the system error
 * texts.
 */
#include "shell/plugins/fs/write_file.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// Encodes like encodeURIComponent: letters, digits and -_.!~*'() stay as they are, and every other
// byte becomes %XX in upper-case hex. For example a space becomes "%20" and "/" becomes "%2F".
std::string encode(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    if (std::isalnum(c) ||
        std::string_view("-_.!~*'()").find(static_cast<char>(c)) != std::string_view::npos) {
      out.push_back(static_cast<char>(c));
    } else {
      // c >> 4 picks the high nibble and c & 15 the low one: 0xE6 gives "%E6".
      out += {'%', hex[c >> 4], hex[c & 15]};
    }
  }
  return out;
}

class WriteFile : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qb-write-XXXXXX";
    // mkdtemp replaces the XXXXXX in the buffer, and dir_ keeps a copy of the resulting name.
    dir_ = mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // The page's call: bytes, `path` encoded, `options` "undefined".
  shell::Request call(const std::string& target, std::vector<std::uint8_t> bytes,
                      const std::string& options = "undefined") const {
    shell::Request request;
    request.has_bytes = true;
    request.bytes = std::move(bytes);
    request.headers = {{"path", encode(target)}, {"options", options}};
    request.scope = {{"allow", nlohmann::json::array()}, {"deny", nlohmann::json::array()}};
    return request;
  }

  static std::string content(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path dir_;
  shell::AllowedFiles allowed_;
};

TEST_F(WriteFile, WritesAChosenFileAnyNumberOfTimesReplacingItWhole) {
  const auto file = path("患者档案 1.xlsx");
  allowed_.add(file);
  // A successful write answers with a JSON null body.
  EXPECT_EQ(shell::write_file(call(file, {'l', 'o', 'n', 'g', 'e', 'r'}), allowed_).body, "null");
  const auto second = shell::write_file(call(file, {'a', 'b'}), allowed_);
  EXPECT_TRUE(second.ok);
  // "ab" after "longer" shows that the default options truncate the file instead of overwriting it
  // in place.
  EXPECT_EQ(content(file), "ab");
}

TEST_F(WriteFile, RefusesAPathNotChosenAndCreatesNothing) {
  const auto file = path("never.xlsx");
  allowed_.add(path("other.xlsx"));
  const auto answer = shell::write_file(call(file, {1}), allowed_);
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.body, "forbidden path: " + file);
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(WriteFile, ComparesPathsExactly) {
  allowed_.add(path("a.xlsx"));
  // "/./" names the same file, but the allowed set compares text, so the write is refused.
  const auto spelled_otherwise = dir_.string() + "/./a.xlsx";
  EXPECT_EQ(shell::write_file(call(spelled_otherwise, {1}), allowed_).body,
            "forbidden path: " + spelled_otherwise);
}

TEST_F(WriteFile, ChecksThePathHeaderFirst) {
  shell::Request request = call(path("a"), {1});
  request.headers.erase("path");
  // Each step is checked in turn: a missing header first, then bytes that decode but are not
  // UTF-8, then a cut-off escape.
  EXPECT_EQ(shell::write_file(request, allowed_).body, "missing file path");
  request.headers["path"] = "%E4%B8";
  EXPECT_EQ(shell::write_file(request, allowed_).body, "path is not a valid UTF-8");
  request.headers["path"] = "%E4%B8%A";
  EXPECT_EQ(shell::write_file(request, allowed_).body, "path is not valid percent-encoding");
}

TEST_F(WriteFile, RefusesAPayloadThatIsNotBytesAndKeepsTheOldContent) {
  const auto file = path("kept.xlsx");
  std::ofstream(file) << "old";
  allowed_.add(file);
  // Refused bodies: an object, 256 above the byte range, -1 below it, a fraction and a string; the
  // file keeps "old".
  for (const auto& body : {nlohmann::json::object(), nlohmann::json{1, 256}, nlohmann::json{1, -1},
                           nlohmann::json{1.5}, nlohmann::json("text")}) {
    shell::Request request = call(file, {});
    request.has_bytes = false;
    request.args = body;
    EXPECT_EQ(shell::write_file(request, allowed_).body, "unexpected invoke body") << body;
  }
  EXPECT_EQ(content(file), "old");
}

TEST_F(WriteFile, TakesAJsonListOfNumbersAsBytes) {
  const auto file = path("list.bin");
  allowed_.add(file);
  shell::Request request = call(file, {});
  request.has_bytes = false;
  request.args = {0, 65, 255};
  EXPECT_TRUE(shell::write_file(request, allowed_).ok);
  // Without raw bytes, a JSON list of numbers 0 to 255 is written byte for byte.
  EXPECT_EQ(content(file), std::string("\0A\xFF", 3));
}

TEST_F(WriteFile, HonoursAppendAndCreateOptions) {
  const auto file = path("log.txt");
  allowed_.add(file);
  // With create false, a file that does not exist is not created, so the write fails.
  EXPECT_FALSE(shell::write_file(call(file, {'x'}, R"({"create":false})"), allowed_).ok);
  EXPECT_FALSE(fs::exists(file));
  shell::write_file(call(file, {'a'}), allowed_);
  EXPECT_TRUE(shell::write_file(call(file, {'b'}, R"({"append":true})"), allowed_).ok);
  EXPECT_EQ(content(file), "ab");
  // createNew refuses an existing file, and the message carries the system text and errno 17.
  EXPECT_EQ(shell::write_file(call(file, {'c'}, R"({"createNew":true})"), allowed_).body,
            "failed to open file at path: " + file + " with error: File exists (os error 17)");
}

// A page-given mode must not make a set-user-id, set-group-id or sticky file.
TEST_F(WriteFile, CreatesTheFileWithThePermissionBitsOfTheModeOnly) {
  // umask can only be read by setting it, so the old mask is taken and put back at once.
  const mode_t mask = umask(022);
  umask(mask);
  for (const unsigned mode : {04777u, 02750u, 01700u, 07644u}) {
    const auto file = path("mode-" + std::to_string(mode));
    allowed_.add(file);
    ASSERT_TRUE(
        shell::write_file(call(file, {1}, R"({"mode":)" + std::to_string(mode) + "}"), allowed_)
            .ok);
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    // Only the 0777 bits of the mode reach the file, less the umask: with a mask of 022, 04777
    // gives 0755 and 07644 gives 0644.
    EXPECT_EQ(info.st_mode & 07777, mode & 0777 & ~mask) << std::oct << mode;
  }
}

TEST_F(WriteFile, ReportsTheSystemErrorOfAFailedOpen) {
  const auto file = path("no/such/folder.xlsx");
  allowed_.add(file);
  EXPECT_EQ(shell::write_file(call(file, {1}), allowed_).body,
            "failed to open file at path: " + file +
                " with error: No such file or directory (os error 2)");
}

TEST_F(WriteFile, ReportsTheSystemErrorOfAFailedWrite) {
  // /dev/full opens fine and refuses every byte.
  allowed_.add("/dev/full");
  // The write error gives the system text and errno 28.
  EXPECT_EQ(shell::write_file(call("/dev/full", {1, 2}), allowed_).body,
            "failed to write bytes to file at path: /dev/full with error: No space left on "
            "device (os error 28)");
}

TEST_F(WriteFile, AllowsWhatTheGlobalScopeCoversUnlessItDeniesIt) {
  const auto file = path("scoped.txt");
  shell::Request request = call(file, {1});
  // The path is not in allowed_, so the first write succeeds only because the scope's allow
  // pattern covers the folder.
  request.scope = {{"allow", {{{"path", dir_.string() + "/*"}}}},
                   {"deny", nlohmann::json::array()}};
  EXPECT_TRUE(shell::write_file(request, allowed_).ok);
  request.scope["deny"] = {{{"path", "*.txt"}}};
  allowed_.add(file);  // a denial also beats the chosen files
  EXPECT_EQ(shell::write_file(request, allowed_).body, "forbidden path: " + file);
}

}  // namespace
