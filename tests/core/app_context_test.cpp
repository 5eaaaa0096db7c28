/*
 * Checks the context that start-up builds: identity and package information, the settings of the
 * single main window, build and bundle settings, grants, assets and the default icon. It also
 * checks that a broken version or development address throws std::invalid_argument. The shared
 * context is built once from the real embedded assets.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "src/application_context.hpp"

namespace {

const shell::Context& context() {
  // Built on first use and kept for every test in this file.
  static const shell::Context c = build_application_context(shell::embedded_assets());
  return c;
}

TEST(AppContext, IdentityAndPackageInformation) {
  const auto& c = context();
  EXPECT_EQ(c.config.product_name, "Zentrivo");
  EXPECT_EQ(c.config.version, "0.1.0");
  EXPECT_EQ(c.config.identifier, "com.kelvo.quel-brin");
  EXPECT_EQ(c.package_info.name, "Zentrivo");
  // The version "0.1.0" is parsed into its numeric parts with no pre-release part.
  EXPECT_EQ(c.package_info.version.major, 0u);
  EXPECT_EQ(c.package_info.version.minor, 1u);
  EXPECT_EQ(c.package_info.version.patch, 0u);
  EXPECT_TRUE(c.package_info.version.pre.empty());
  EXPECT_EQ(c.package_info.authors, "you");
  EXPECT_FALSE(c.package_info.description.empty());
  EXPECT_EQ(c.package_info.crate_name, "quel_brin");
}

TEST(AppContext, OneMainWindowWithItsSettings) {
  ASSERT_EQ(context().config.windows.size(), 1u);
  const auto& w = context().config.windows[0];
  EXPECT_EQ(w.label, "main");
  EXPECT_TRUE(w.create);
  EXPECT_EQ(w.url, "index.html");
  EXPECT_EQ(w.title, "Halvorn");
  EXPECT_EQ(w.width, 1200.0);
  EXPECT_EQ(w.height, 800.0);
  EXPECT_EQ(w.min_width, 900.0);
  EXPECT_EQ(w.min_height, 600.0);
  // No maximum size or position is set.
  EXPECT_FALSE(w.max_width || w.max_height || w.x || w.y);
  EXPECT_FALSE(w.center);
  EXPECT_TRUE(w.resizable && w.maximizable && w.minimizable && w.closable);
  EXPECT_TRUE(w.decorations && w.shadow && w.visible && w.focus && w.focusable);
  EXPECT_FALSE(w.fullscreen || w.maximized || w.transparent);
  EXPECT_FALSE(w.always_on_top || w.always_on_bottom || w.visible_on_all_workspaces);
  EXPECT_FALSE(w.content_protected || w.skip_taskbar);
  EXPECT_TRUE(w.drag_drop_enabled);
  EXPECT_FALSE(w.zoom_hotkeys_enabled);
  EXPECT_FALSE(w.incognito) << "the page's storage must persist";
  EXPECT_FALSE(w.use_https_scheme);
  EXPECT_FALSE(w.javascript_disabled);
  EXPECT_TRUE(w.allow_link_preview);
}

TEST(AppContext, BuildPackagingAndSecuritySettings) {
  const auto& config = context().config;
  EXPECT_FALSE(config.csp.has_value());
  EXPECT_EQ(config.build.dev_url, "http://localhost:1420");
  EXPECT_EQ(config.build.frontend_dist, "../dist");
  EXPECT_EQ(config.bundle_icons, (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png",
                                                           "icons/128x128@2x.png",
                                                           "icons/icon.icns", "icons/icon.ico"}));
}

TEST(AppContext, CarriesGrantsAssetsAndIcon) {
  const auto& c = context();
  // The count of allowed entries is pinned, so any change to the grants document shows up here.
  EXPECT_EQ(c.grants.allowed.size(), 109u);
  EXPECT_TRUE(shell::acl_allows(c.grants, "plugin:sql|select", "main", "main", true));
  EXPECT_EQ(c.assets.files.size(), shell::embedded_assets().files.size());
  // The root path must resolve to a document in the moved-in asset table.
  EXPECT_TRUE(shell::lookup_document(c.assets, "/").has_value());
  EXPECT_EQ(c.default_window_icon.width, 32u);
  EXPECT_EQ(c.default_window_icon.height, 32u);
  // 32 by 32 pixels at 4 RGBA bytes each gives 4096 bytes.
  EXPECT_EQ(c.default_window_icon.rgba.size(), 4096u);
}

struct BrokenText {
  const char* why;
  ContextTexts texts;
};

// Lets GoogleTest name each failing case by its reason instead of dumping the struct's bytes.
void PrintTo(const BrokenText& c, std::ostream* os) { *os << c.why; }

class AppContextRefuses : public testing::TestWithParam<BrokenText> {};

TEST_P(AppContextRefuses, TextThatDoesNotParse) {
  // An empty asset table is enough, because both parse steps run and throw before the assets are
  // used.
  EXPECT_THROW(build_application_context(shell::AssetTable{}, GetParam().texts),
               std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppContextRefuses,
    testing::Values(BrokenText{"version with two parts", {"0.1", "http://localhost:1420"}},
                    BrokenText{"version with a prefix", {"v0.1.0", "http://localhost:1420"}},
                    BrokenText{"dev address without scheme", {"0.1.0", "localhost"}},
                    BrokenText{"dev address with a bad port", {"0.1.0", "http://localhost:port"}}));

}  // namespace
