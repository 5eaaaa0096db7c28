/*
 * Produces the compiled-in application configuration: identity, one main window, build addresses
 * and bundle icons. The version and development address come from ContextTexts, so tests can feed
 * in broken values and reach the failure path.
 */
#include "src/app_config.hpp"

#include "app_identity.hpp"
#include "shell/core/url.hpp"

namespace {

shell::WindowConfig main_window() {
  shell::WindowConfig w;
  w.label = "main";
  w.create = true;
  w.url = "index.html";
  w.title = "Halvorn";
  w.width = 1200.0;
  w.height = 800.0;
  w.min_width = 900.0;
  w.min_height = 600.0;
  w.center = false;
  w.resizable = w.maximizable = w.minimizable = w.closable = true;
  w.decorations = w.shadow = true;
  w.visible = w.focus = w.focusable = true;
  w.fullscreen = w.maximized = w.transparent = false;
  w.always_on_top = w.always_on_bottom = w.visible_on_all_workspaces = false;
  w.content_protected = w.skip_taskbar = false;
  w.drag_drop_enabled = true;
  w.zoom_hotkeys_enabled = false;
  w.incognito = false;  // the page's storage must survive a restart
  w.use_https_scheme = false;
  w.javascript_disabled = false;
  w.allow_link_preview = true;
  return w;
}

}  // namespace

ContextTexts default_context_texts() {
  // The version is the compiled-in identity version; the development address is the local frontend
  // server.
  return {std::string(app_identity::version), "http://localhost:1420"};
}

shell::AppConfig app_config(const ContextTexts& texts) {
  shell::AppConfig config;
  config.product_name = app_identity::product_name;
  config.version = texts.version;
  config.identifier = app_identity::identifier;

  config.windows = {main_window()};
  config.csp = std::nullopt;

  // The result is discarded, so the call only checks the address: per the header it throws
  // std::invalid_argument when the address is no URL, before anything is stored.
  shell::parse_url(texts.dev_url);
  config.build.dev_url = texts.dev_url;
  config.build.frontend_dist = "../dist";

  config.bundle_icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                         "icons/icon.icns", "icons/icon.ico"};
  return config;
}
