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
  ASSERT_TRUE(std::holds_alternative<shell::Assembly>(assembled))
      << std::get<std::string>(assembled);
  const auto& assembly = std::get<shell::Assembly>(assembled);
  EXPECT_EQ(seen,
            (std::vector<std::string>{"b com.example.x", "none com.example.x", "a com.example.x"}));
  EXPECT_EQ(assembly.page_scripts,
            (std::vector<std::string_view>{shell::invoke_script(), "B();", "A();"}));
  EXPECT_EQ(assembly.router->plugins().size(), 3u);
}

TEST(Assembly, AFailedSetupNamesItsBridgeAndSetsUpNoLaterOne) {
  std::vector<std::string> seen;
  const auto assembled = shell::assemble(
      {bridge("sql", "", seen, true), bridge("dialog", "D();", seen)}, config(), {});
  ASSERT_TRUE(std::holds_alternative<std::string>(assembled));
  EXPECT_EQ(std::get<std::string>(assembled),
            "setting up the plug-in sql failed: no data directory");
  EXPECT_TRUE(seen.empty());
}

}  // namespace
