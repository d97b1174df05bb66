#include "engine/web/JsString.h"

#include <cctype>
#include <cstdio>

namespace {
void AppendUnicodeEscape(std::string& out, unsigned code) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "\\u%04x", code & 0xffffu);
  out += buffer;
}
}  // namespace

std::string EscapeJsString(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      // Escaped so that "</script>" or "<!--" in the text cannot end an inline script,
      // and so the literal never holds a quote of the other kind either.
      case '<':
      case '>':
      case '\'':
      case '`':
      case '&':
        AppendUnicodeEscape(out, c);
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          AppendUnicodeEscape(out, c);
        } else if (c == 0xe2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(text[i + 2]) == 0xa8 ||
                    static_cast<unsigned char>(text[i + 2]) == 0xa9)) {
          // U+2028 and U+2029 end a line inside older engines' string literals.
          AppendUnicodeEscape(out, static_cast<unsigned char>(text[i + 2]) == 0xa8 ? 0x2028 : 0x2029);
          i += 2;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
  return out;
}

bool IsOpenableUrl(std::string_view url) {
  // Browsers ignore leading spaces and control characters and strip tabs and line
  // breaks anywhere, so "java\tscript:" must not slip past: any of them refuses the address.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme;
  for (char c : url.substr(0, colon))
    scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme == "http" || scheme == "https" || scheme == "mailto";
}

std::string WindowOpenScript(std::string_view url) {
  if (!IsOpenableUrl(url)) return {};
  return "window.open(" + EscapeJsString(url) + ", \"_blank\", \"noopener\");";
}
