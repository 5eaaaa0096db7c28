/*
 * Assembles the start-up context from the configuration, package information, parsed grants, the
 * moved-in asset table and the default window icon.
 */
#include "src/application_context.hpp"

#include "icons/default_icon.hpp"
#include "src/capabilities.hpp"

namespace {

shell::PackageInfo package_info(const shell::AppConfig& config) {
  shell::PackageInfo info;
  info.name = config.product_name;
  // Throws for a version that is not three dotted numbers, so "0.1" or "v0.1.0" stops start-up
  // here.
  info.version = shell::parse_semver(config.version);
  info.authors = "you";
  info.description = "Daily VTE prevention checks for ward in-patients";
  info.crate_name = "quel_brin";
  return info;
}

}  // namespace

shell::Context build_application_context(shell::AssetTable assets, const ContextTexts& texts) {
  shell::Context context;
  context.config = app_config(texts);
  context.package_info = package_info(context.config);
  context.grants = shell::parse_grants(std::string(app_capabilities_json()));
  context.assets = std::move(assets);
  context.default_window_icon = default_window_icon_rgba();
  return context;
}
