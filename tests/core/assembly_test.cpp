/*
 * Tests shell::assemble, which runs each plug-in's setup with the app config and returns either an
 * Assembly or an error text in one variant. The passing case checks the order in which setups run,
 * the page script list, and that the router holds every plug-in. The other cases check that each
 * run gets its own call token, and that a throwing setup stops assembly with a message naming its
 * plug-in.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "shell/core/assembly.hpp"
#include "shell/page/scripts.hpp"

namespace {

// A bridge with a page script (or none) that records its setup in `seen`.
shell::Plugin bridge(const char* name, const char* script, std::vector<std::string>& seen,
                     bool fails = false) {
  shell::Plugin plugin;
  plugin.name = name;
  plugin.page_script = script;
  // Captures `seen` by reference, so each test's vector must outlive the assemble call that runs
  // these setups.
  plugin.setup = [name, fails, &seen](const shell::AppConfig& config) {
    if (fails) throw std::runtime_error("no data directory");
    seen.push_back(std::string(name) + " " + config.identifier);
  };
  return plugin;
}

shell::AppConfig config() {
  shell::AppConfig config;
  config.identifier = "com.example.x";
  return config;
}

TEST(Assembly, SetsUpEveryBridgeThenListsInvokeFirstAndTheBridgesScriptsInRegistrationOrder) {
  std::vector<std::string> seen;
  auto assembled = shell::assemble(
      {bridge("b", "B();", seen), bridge("none", "", seen), bridge("a", "A();", seen)}, config(),
      {});
  // If assemble refused, the streamed error text shows why.
  ASSERT_TRUE(std::holds_alternative<shell::Assembly>(assembled))
      << std::get<std::string>(assembled);
  const auto& assembly = std::get<shell::Assembly>(assembled);
  EXPECT_EQ(seen,
            (std::vector<std::string>{"b com.example.x", "none com.example.x", "a com.example.x"}));
  // Three bridges give only two scripts after the invoke script, because the empty script is
  // dropped even though its setup still ran.
  EXPECT_EQ(assembly.page_scripts,
            (std::vector<std::string_view>{shell::invoke_script(), "B();", "A();"}));
  EXPECT_EQ(assembly.router->plugins().size(), 3u);
}

// The token is what tells the page's calls from a foreign frame's: it must be
// new at every start and reach the top document's bridge, never a page script.
TEST(Assembly, GivesEachRunItsOwnCallTokenOnlyInTheBridgeScript) {
  std::vector<std::string> seen;
  auto first = shell::assemble({bridge("a", "A();", seen)}, config(), {});
  auto second = shell::assemble({bridge("a", "A();", seen)}, config(), {});
  ASSERT_TRUE(std::holds_alternative<shell::Assembly>(first));
  ASSERT_TRUE(std::holds_alternative<shell::Assembly>(second));
  const auto& one = std::get<shell::Assembly>(first);
  const auto& two = std::get<shell::Assembly>(second);
  // The token is 64 lowercase hex digits, and two assemblies in a row must differ, so it cannot be
  // fixed or taken from the config.
  EXPECT_EQ(one.call_token.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(one.call_token.size(), 64u);
  EXPECT_NE(one.call_token, two.call_token);
  // The token appears quoted inside the bridge script, next to the IPC bridge script text.
  EXPECT_NE(one.bridge_script.find("'" + one.call_token + "'"), std::string::npos);
  EXPECT_NE(one.bridge_script.find(shell::ipc_bridge_script()), std::string::npos);
  for (const auto script : one.page_scripts)
    EXPECT_EQ(script.find(one.call_token), std::string_view::npos);
}

TEST(Assembly, AFailedSetupNamesItsBridgeAndSetsUpNoLaterOne) {
  std::vector<std::string> seen;
  const auto assembled = shell::assemble(
      {bridge("sql", "", seen, true), bridge("dialog", "D();", seen)}, config(), {});
  ASSERT_TRUE(std::holds_alternative<std::string>(assembled));
  EXPECT_EQ(std::get<std::string>(assembled),
            "setting up the plug-in sql failed: no data directory");
  // `seen` stays empty because the first bridge throws before it records anything, and the dialog
  // bridge after it is never set up.
  EXPECT_TRUE(seen.empty());
}

}  // namespace
