/*
 * Turns an XML text into a flat outline by running GLib's markup parser with callbacks that all
 * write into one State. Each start tag appends an Element at the current depth and each end tag
 * steps the depth back. Character data is kept without whitespace, CDATA included, and passthrough
 * content is stored as given. parse_markup owns the parse context for one parse and throws
 * FormatError when the parse or its end fails.
 */
#include "markup.hpp"

#include <glib.h>

#include <memory>

#include "bytes.hpp"
#include "glib_ptr.hpp"

namespace winres {
namespace {

struct State {
  Markup markup;
  int depth = 0;
};

void on_start(GMarkupParseContext*, const gchar* name, const gchar** names, const gchar** values,
              gpointer data, GError**) {
  auto* state = static_cast<State*>(data);
  // Post-increment records the depth outside the element, so the root gets 0 and its children 1.
  Element e{state->depth++, name, {}};
  for (int i = 0; names[i] != nullptr; ++i) e.attributes.emplace_back(names[i], values[i]);
  state->markup.elements.push_back(std::move(e));
}

void on_end(GMarkupParseContext*, const gchar*, gpointer data, GError**) {
  --static_cast<State*>(data)->depth;
}

void on_text(GMarkupParseContext*, const gchar* text, gsize len, gpointer data, GError**) {
  for (gsize i = 0; i < len; ++i) {
    // Whitespace is dropped byte by byte, inside runs too, so words split by spaces come out
    // joined.
    if (!g_ascii_isspace(text[i])) static_cast<State*>(data)->markup.text += text[i];
  }
}

void on_passthrough(GMarkupParseContext*, const gchar* text, gsize len, gpointer data, GError**) {
  static_cast<State*>(data)->markup.other.emplace_back(text, len);
}

struct ContextFree {
  void operator()(GMarkupParseContext* c) const { g_markup_parse_context_free(c); }
};

}  // namespace

Markup parse_markup(std::string_view xml) {
  static const GMarkupParser parser{on_start, on_end, on_text, on_passthrough, nullptr};
  State state;
  // Declared after state, so it is destroyed first and never outlives the user data it points to.
  std::unique_ptr<GMarkupParseContext, ContextFree> context(
      g_markup_parse_context_new(&parser, G_MARKUP_TREAT_CDATA_AS_TEXT, &state, nullptr));
  GError* raw = nullptr;
  // end_parse reports input that stops inside an element; if parsing fails first it is skipped,
  // and raw holds that failure.
  if (!g_markup_parse_context_parse(context.get(), xml.data(), static_cast<gssize>(xml.size()),
                                    &raw) ||
      !g_markup_parse_context_end_parse(context.get(), &raw)) {
    // Frees the GError once its message has been copied into the exception.
    ErrorPtr error(raw);
    throw FormatError(std::string("manifest is not well-formed XML: ") + error->message);
  }
  return std::move(state.markup);
}

}  // namespace winres
