// The element outline of an XML text, read with GLib's markup parser.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace winres {

struct Element {
  int depth = 0;  // 0 for the root
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;  // document order
};

struct Markup {
  std::vector<Element> elements;   // document order
  std::string text;                // character data other than whitespace
  std::vector<std::string> other;  // declarations, comments, processing instructions
};

// Throws FormatError when the text is not well-formed.
Markup parse_markup(std::string_view xml);

}  // namespace winres
