/*
 * Builds one configured top-level GTK window and its web view, returning an error text instead of
 * throwing. create_app_window loads the icon first, then creates and configures the window from
 * the WindowConfig. create_view then builds a view with its own user content manager and settings,
 * labels it, and installs the script channel and the local-origin navigation guard. Finally the
 * view is added to the window and the local URL is loaded.
 */
#include "shell/webkit/app_window.hpp"

#include "shell/webkit/caller.hpp"
#include "shell/webkit/gobject_ptr.hpp"
#include "shell/webkit/local_origin.hpp"
#include "shell/webkit/navigation_policy.hpp"
#include "shell/webkit/script_channel.hpp"
#include "shell/webkit/window_icon.hpp"

namespace shell::gtk {
namespace {

// Rounds a non-negative logical size to whole pixels, e.g. 799.5 gives 800 and 799.4 gives 799.
int pixels(double logical) { return static_cast<int>(logical + 0.5); }

// Minimum and maximum inner size as window-manager hints (WM_NORMAL_HINTS).
void apply_size_limits(GtkWindow* window, const WindowConfig& config) {
  GdkGeometry geometry{};
  int hints = 0;
  // Either minimum alone turns on the hint; the missing side becomes 0, so only the given side is
  // limited.
  if (config.min_width || config.min_height) {
    geometry.min_width = pixels(config.min_width.value_or(0));
    geometry.min_height = pixels(config.min_height.value_or(0));
    hints |= GDK_HINT_MIN_SIZE;
  }
  if (config.max_width || config.max_height) {
    // A missing maximum on one side is set to G_MAXINT16, so that side stays effectively unbounded
    // under the hint.
    geometry.max_width = config.max_width ? pixels(*config.max_width) : G_MAXINT16;
    geometry.max_height = config.max_height ? pixels(*config.max_height) : G_MAXINT16;
    hints |= GDK_HINT_MAX_SIZE;
  }
  // With no limits configured, no geometry hints are set at all.
  if (hints != 0)
    gtk_window_set_geometry_hints(window, nullptr, &geometry, static_cast<GdkWindowHints>(hints));
}

void apply_window_settings(GtkWindow* window, const WindowConfig& config) {
  gtk_window_set_title(window, config.title.c_str());
  // No client-side title bar, so the default size is the web view's area.
  gtk_window_set_default_size(window, pixels(config.width), pixels(config.height));
  apply_size_limits(window, config);
  gtk_window_set_resizable(window, config.resizable);
  gtk_window_set_decorated(window, config.decorations);
  gtk_window_set_deletable(window, config.closable);
  gtk_window_set_position(window, config.center ? GTK_WIN_POS_CENTER : GTK_WIN_POS_NONE);
  // An explicit position applies only when not centred and when both x and y are given; a single
  // coordinate is ignored.
  if (!config.center && config.x && config.y)
    gtk_window_move(window, pixels(*config.x), pixels(*config.y));
  gtk_window_set_keep_above(window, config.always_on_top);
  gtk_window_set_keep_below(window, config.always_on_bottom);
  gtk_window_set_skip_taskbar_hint(window, config.skip_taskbar);
  gtk_window_set_accept_focus(window, config.focusable);
  gtk_window_set_focus_on_map(window, config.focus);
  // These three are only requested when set; a false value leaves the window's default state and
  // undoes nothing.
  if (config.visible_on_all_workspaces) gtk_window_stick(window);
  if (config.maximized) gtk_window_maximize(window);
  if (config.fullscreen) gtk_window_fullscreen(window);
}

WebKitWebView* create_view(const WindowConfig& config, WebKitWebContext* context,
                           const std::vector<std::string_view>& scripts,
                           const std::string& bridge_script, Router& router) {
  auto content = adopt(webkit_user_content_manager_new());
  // Each script is copied into a std::string because a string_view need not be null-terminated;
  // the manager keeps its own reference, so the local one is dropped right away.
  for (const auto script_text : scripts) {
    const std::string source(script_text);
    WebKitUserScript* script =
        webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content.get(), script);
    webkit_user_script_unref(script);
  }
  auto settings = adopt(webkit_settings_new());
  webkit_settings_set_enable_javascript(settings.get(), !config.javascript_disabled);
  // Constructing with g_object_new sets the shared web context, content manager and settings at
  // creation; the adopted local handles drop their references when create_view returns.
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                            "user-content-manager", content.get(), "settings",
                                            settings.get(), nullptr));
  set_view_label(view, config.label);
  install_script_channel(view, router, bridge_script);
  keep_on_local_origin(view, local_url(config.url));
  return view;
}

}  // namespace

std::variant<AppWindow, std::string> create_app_window(const WindowConfig& config,
                                                       WebKitWebContext* context,
                                                       const std::vector<std::string_view>& scripts,
                                                       const std::string& bridge_script,
                                                       const Icon& icon, Router& router) {
  // Icon errors are caught before any window exists, so returning early leaves nothing to destroy.
  auto pixbuf = pixbuf_of(icon);
  if (auto* error = std::get_if<std::string>(&pixbuf)) return *error;

  auto* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  if (window == nullptr) return std::string("cannot create the window ") + config.label;
  apply_window_settings(window, config);
  // A null pixbuf leaves the window without an icon of its own.
  if (const auto& image = std::get<GObjectPtr<GdkPixbuf>>(pixbuf))
    gtk_window_set_icon(window, image.get());

  WebKitWebView* view = create_view(config, context, scripts, bridge_script, router);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  webkit_web_view_load_uri(view, local_url(config.url).c_str());
  // A hidden window still shows its view, so a later show of the window displays the page as well.
  if (config.visible) {
    gtk_widget_show_all(GTK_WIDGET(window));
  } else {
    gtk_widget_show(GTK_WIDGET(view));
  }
  return AppWindow{window, view};
}

}  // namespace shell::gtk
