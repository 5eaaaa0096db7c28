/*
 * Computes SHA-384 through OpenSSL's one-shot EVP_Digest and formats a digest as lowercase hex.
 */
#include "shell/plugins/sql/sha384.hpp"

#include <openssl/evp.h>

#include <stdexcept>

namespace shell::sql {

Sha384Digest sha384(std::string_view bytes) {
  Sha384Digest digest{};
  unsigned int length = 0;
  // Throws when OpenSSL reports failure or writes other than 48 bytes.
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha384(), nullptr) != 1 ||
      length != digest.size()) {
    throw std::runtime_error("SHA-384 digest failed");
  }
  return digest;
}

std::string to_hex(const Sha384Digest& digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(digest.size() * 2);
  for (std::uint8_t byte : digest) {
    // High nibble first: 0x3a gives "3a", so 48 bytes give 96 characters.
    text.push_back(kDigits[byte >> 4]);
    text.push_back(kDigits[byte & 0x0f]);
  }
  return text;
}

}  // namespace shell::sql
