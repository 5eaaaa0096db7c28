// SHA-384 (FIPS 180-4) of a byte string: the migration checksums.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace shell::sql {

using Sha384Digest = std::array<std::uint8_t, 48>;

Sha384Digest sha384(std::string_view bytes);
std::string to_hex(const Sha384Digest& digest);

}  // namespace shell::sql
