#pragma once
#include <string>
#include <string_view>

// Text handed to the hosting web page as part of a script. Anything that comes from
// content or a player goes in as a quoted literal, never spliced in as code.

// A double-quoted JavaScript string literal holding exactly the given UTF-8 text.
// Quotes, backslashes, control characters, line and paragraph separators and "<"
// (so "</script>" cannot close an inline script) are written as escapes.
std::string EscapeJsString(std::string_view text);

// Whether a web address may be opened from the game: http, https or mailto only.
// Other schemes (javascript:, data:, file:) would run or read something instead.
bool IsOpenableUrl(std::string_view url);

// The script that opens the address in a new browsing context, or empty when the
// address may not be opened.
std::string WindowOpenScript(std::string_view url);
