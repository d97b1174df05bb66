#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/web/JsString.h"
#include "engine/web/WebPlatform.h"

namespace {
// Everything that could end the literal or the hosting script early.
const std::string kHostile[] = {
    "",
    "plain https://example.test/a?b=1&c=2",
    "\"); alert(1); (\"",
    "'); alert(1); ('",
    "back\\slash \\\" and a trailing backslash \\",
    "line\nbreak\rreturn\ttab",
    "</script><script>alert(1)</script>",
    "<!-- comment --> `${alert(1)}`",
    "separators \xe2\x80\xa8 and \xe2\x80\xa9 here",
    std::string("nul \0 bell \x07 del \x7f", 18),  // the NUL counts; the terminator does not
    "utf-8 stays: caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae",
};
}  // namespace

// A double-quoted literal with these escapes is also a JSON string, so an independent
// parser shows it decodes to exactly the input, with nothing left over to run.
TEST(WebJsString, LiteralRoundTripsAndHidesEverythingThatEndsAScript) {
  for (const std::string& text : kHostile) {
    SCOPED_TRACE(text);
    const std::string literal = EscapeJsString(text);
    ASSERT_GE(literal.size(), 2u);
    EXPECT_EQ(literal.front(), '"');
    EXPECT_EQ(literal.back(), '"');
    const auto parsed = nlohmann::json::parse(literal, nullptr, false);
    ASSERT_TRUE(parsed.is_string()) << literal;
    EXPECT_EQ(parsed.get<std::string>(), text);
    const std::string inner = literal.substr(1, literal.size() - 2);
    for (const char* raw : {"<", ">", "'", "`", "\n", "\r", "\xe2\x80\xa8", "\xe2\x80\xa9"})
      EXPECT_EQ(inner.find(raw), std::string::npos) << "raw " << raw << " in " << literal;
    // Every quote inside is escaped, so the literal cannot close early.
    for (size_t i = 0; i < inner.size(); ++i)
      if (inner[i] == '\\')
        ++i;
      else
        EXPECT_NE(inner[i], '"') << literal;
  }
}

TEST(WebJsString, OnlyWebAddressesOpen) {
  struct Case {
    const char* url;
    bool opens;
  };
  const Case cases[] = {
      {"https://example.test/page", true},
      {"HTTP://example.test", true},
      {"mailto:someone@example.test", true},
      {"https://example.test/\");alert(1);//", true},  // opens, as a literal
      {"javascript:alert(1)", false},
      {"JavaScript:alert(1)", false},
      {"java\tscript:alert(1)", false},
      {" javascript:alert(1)", false},
      {"data:text/html,<script>alert(1)</script>", false},
      {"file:///etc/passwd", false},
      {"example.test/no-scheme", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(IsOpenableUrl(c.url), c.opens);
    const std::string script = WindowOpenScript(c.url);
    if (!c.opens) {
      EXPECT_TRUE(script.empty());
      continue;
    }
    EXPECT_EQ(script, "window.open(" + EscapeJsString(c.url) + ", \"_blank\", \"noopener\");");
  }
}

// The page is only ever handed the script built from the escaped literal.
TEST(WebPlatform, OpenUrlEvaluatesOnlyTheEscapedWindowOpen) {
  EngineOptions options;
  options.contentRoot = TEST_FIXTURE_DIR;
  options.storeInMemory = true;
  Engine engine(options);
  std::vector<std::string> scripts;
  engine.hooks.evaluateScript = [&](const std::string& s) { scripts.push_back(s); };
  WebPlatform::RouteOpenUrlThroughScript(engine);
  LogCapture log;

  const std::string tricky = "https://example.test/?q=\"+alert(1)+\"\\</script>";
  engine.OpenURL(tricky);
  engine.OpenURL("javascript:alert(document.cookie)");
  ASSERT_EQ(scripts.size(), 1u);
  EXPECT_EQ(scripts[0], WindowOpenScript(tricky));
  EXPECT_TRUE(log.Contains("not a web address"));

  engine.hooks.evaluateScript = nullptr;  // not inside a page: said, not crashed
  engine.OpenURL("https://example.test/");
  EXPECT_TRUE(log.Contains("no page to open"));
}
