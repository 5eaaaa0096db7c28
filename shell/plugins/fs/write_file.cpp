/*
 * Serves the write_file command. The target path comes percent-encoded in the "path" header, the
 * options come in the "options" header, and the data comes as raw bytes or a JSON list of numbers.
 * Checks run in order (decoding, options, scope, payload), and each failure answers with an error
 * Response. Only after every check has passed is the file opened and written. A successful write
 * answers JSON null.
 */
#include "shell/plugins/fs/write_file.hpp"

#include <cstdint>
#include <optional>
#include <vector>

#include "shell/core/percent_decode.hpp"
#include "shell/core/utf8.hpp"
#include "shell/plugins/fs/file_writer.hpp"
#include "shell/plugins/fs/path_scope.hpp"
#include "shell/plugins/fs/write_options.hpp"

namespace shell {
namespace {

// Returns a pointer into the request's headers, or null when the header is absent. The pointer
// stays valid only while the request lives.
const std::string* header(const Request& request, const char* name) {
  const auto it = request.headers.find(name);
  return it == request.headers.end() ? nullptr : &it->second;
}

// Raw bytes, or a JSON list of numbers 0..255 taken as bytes.
std::optional<std::vector<std::uint8_t>> payload_bytes(const Request& request) {
  if (request.has_bytes) return request.bytes;
  if (!request.args.is_array()) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(request.args.size());
  for (const auto& element : request.args) {
    // [104, 105] gives two bytes. [104, 256], [-1] or [1.5] each refuse the whole body.
    if (!element.is_number_integer()) return std::nullopt;
    const auto value = element.get<std::int64_t>();
    if (value < 0 || value > 255) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(value));
  }
  return bytes;
}

}  // namespace

Response write_file(const Request& request, const AllowedFiles& files) {
  const std::string* encoded_path = header(request, "path");
  if (encoded_path == nullptr) return Response::error("missing file path");
  const auto path = percent_decode(*encoded_path);
  if (!path) return Response::error("path is not valid percent-encoding");
  if (!is_valid_utf8(*path)) return Response::error("path is not a valid UTF-8");

  const auto options = parse_write_options(header(request, "options"));
  if (const auto* problem = std::get_if<std::string>(&options)) {
    return Response::error(*problem);
  }
  // The scope sees the same decoded text that is opened later, not its encoding.
  if (!fs_path_allowed(*path, files, request.scope)) {
    return Response::error("forbidden path: " + *path);
  }
  // The payload is checked before the file is opened: opening truncates, and
  // a refused call must leave an existing file as it was.
  const auto bytes = payload_bytes(request);
  if (!bytes) return Response::error("unexpected invoke body");

  FileWriter file(*path, std::get<WriteOptions>(options));
  if (file.error()) {
    return Response::error("failed to open file at path: " + *path +
                           " with error: " + *file.error());
  }
  if (const auto failure = file.write_all(*bytes)) {
    return Response::error("failed to write bytes to file at path: " + *path +
                           " with error: " + *failure);
  }
  return Response::json(nullptr);
}

}  // namespace shell
