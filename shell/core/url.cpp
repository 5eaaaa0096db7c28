/*
 * Splits an absolute URL into scheme, host, port, path, query and fragment, throwing
 * std::invalid_argument at the first rule broken. The fragment is cut off before the query, so a
 * "?" after "#" stays in the fragment. Only a "//" right after the scheme starts an authority.
 */
#include "shell/core/url.hpp"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string_view>

namespace shell {
namespace {

[[noreturn]] void fail(const std::string& text, const char* why) {
  throw std::invalid_argument("invalid URL \"" + text + "\": " + why);
}

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool needs_authority(const std::string& scheme) {
  return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" ||
         scheme == "ftp" || scheme == "file";
}

bool host_char(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '%' || c == '[' ||
         c == ']' || c == ':';
}

}  // namespace

Url parse_url(const std::string& text) {
  for (unsigned char c : text) {
    // Every byte up to and including space, and DEL, is refused anywhere in the text, so no later
    // step sees whitespace.
    if (c <= 0x20 || c == 0x7f) fail(text, "control character or space");
  }
  Url url;
  const auto colon = text.find(':');
  // The first colon ends the scheme; a text that starts with ":" or has no colon has no scheme.
  if (colon == std::string::npos || colon == 0) fail(text, "no scheme");
  const std::string_view scheme(text.data(), colon);
  if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) fail(text, "bad scheme");
  for (unsigned char c : scheme) {
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') fail(text, "bad scheme");
  }
  url.scheme = lower(scheme);

  std::string_view rest(text);
  rest.remove_prefix(colon + 1);
  if (const auto hash = rest.find('#'); hash != rest.npos) {
    url.fragment = std::string(rest.substr(hash + 1));
    rest = rest.substr(0, hash);
  }
  if (const auto q = rest.find('?'); q != rest.npos) {
    url.query = std::string(rest.substr(q + 1));
    rest = rest.substr(0, q);
  }

  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    const auto slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    url.path = slash == rest.npos ? "/" : std::string(rest.substr(slash));
    // Any user information before the last "@" is dropped and never stored.
    if (const auto at = authority.rfind('@'); at != authority.npos) {
      authority.remove_prefix(at + 1);
    }
    std::string_view host = authority;
    const auto bracket = authority.rfind(']');
    const auto port_colon = authority.rfind(':');
    // A colon counts as the port separator only after the closing bracket of an IPv6 literal:
    // "[::1]:8080" gives host "[::1]" and port 8080, while "[::1]" has no port.
    if (port_colon != authority.npos && (bracket == authority.npos || port_colon > bracket)) {
      host = authority.substr(0, port_colon);
      const auto digits = authority.substr(port_colon + 1);
      // A trailing colon with no digits, as in "example.com:", leaves the port unset.
      if (!digits.empty()) {
        unsigned value = 0;
        for (unsigned char c : digits) {
          if (!std::isdigit(c)) fail(text, "port is not a number");
          value = value * 10 + (c - '0');
          // Checked after each digit, so a long digit string fails before the unsigned value can
          // wrap.
          if (value > 65535) fail(text, "port out of range");
        }
        url.port = static_cast<std::uint16_t>(value);
      }
    }
    for (unsigned char c : host) {
      if (!host_char(c)) fail(text, "bad character in host");
    }
    url.host = lower(host);
    if (url.host.empty() && needs_authority(url.scheme) && url.scheme != "file") {
      fail(text, "empty host");
    }
  } else {
    // "http:example.com" fails here, while "mailto:a@b" keeps "a@b" as its path and has no host.
    if (needs_authority(url.scheme)) fail(text, "missing \"//\" after the scheme");
    url.path = std::string(rest);
  }
  return url;
}

}  // namespace shell
