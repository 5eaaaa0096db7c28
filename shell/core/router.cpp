/*
 * Checks a page call against the grants and resolves "plugin:<bridge>|<command>" to a handler in a
 * bridge's table. It then parses the JSON arguments and runs the handler, either on the calling
 * thread in call or on a pool thread in dispatch. Every exception, from parsing or from a handler,
 * becomes an error Response. Pool jobs capture the router, and shutdown runs the bridges' on_exit
 * hooks once.
 */
#include "shell/core/router.hpp"

#include <exception>
#include <mutex>

#include "shell/core/json_parse.hpp"
#include "shell/core/worker_pool.hpp"

namespace shell {
namespace {

constexpr std::string_view kPrefix = "plugin:";
constexpr unsigned kMaxWorkers = 64;
// nlohmann::json's type_error when a text to be written is not UTF-8.
constexpr int kInvalidUtf8 = 316;

std::string not_implemented(const std::string& command) {
  return "command " + command + " is not implemented by this shell";
}

}  // namespace

// Needs text after the prefix, text after the bar and exactly one bar: "plugin:|select",
// "plugin:sql|" and "plugin:sql|a|b" all give false.
bool split_command(const std::string& command, std::string& plugin, std::string& name) {
  if (command.compare(0, kPrefix.size(), kPrefix) != 0) return false;
  const auto bar = command.find('|', kPrefix.size());
  if (bar == std::string::npos || bar == kPrefix.size() || bar + 1 == command.size()) return false;
  if (command.find('|', bar + 1) != std::string::npos) return false;
  plugin = command.substr(kPrefix.size(), bar - kPrefix.size());
  name = command.substr(bar + 1);
  return true;
}

struct Router::Impl {
  std::vector<Plugin> plugins;
  Grants grants;
  std::once_flag exit_once;
  // Last member: joined first, while the plug-ins it calls still exist.
  WorkerPool pool;

  Impl(std::vector<Plugin> p, Grants g, unsigned workers)
      : plugins(std::move(p)), grants(std::move(g)), pool(workers, kMaxWorkers) {}

  // Linear scan; if two plug-ins share a name, the first one listed wins.
  const Plugin* find_plugin(const std::string& name) const {
    for (const auto& p : plugins) {
      if (p.name == name) return &p;
    }
    return nullptr;
  }
};

Router::Router(std::vector<Plugin> plugins, Grants grants, unsigned workers)
    : impl_(std::make_unique<Impl>(std::move(plugins), std::move(grants), workers)) {}

Router::~Router() = default;

Response Router::call(Request request) const {
  try {
    const Caller& caller = request.caller;
    // The grants are checked on the full command text before it is split, so an ungranted call
    // gets the refusal whatever its form or body.
    if (!acl_allows(impl_->grants, request.command, caller.window_label, caller.webview_label,
                    caller.local)) {
      return Response::error(acl_refusal(request.command));
    }
    if (!split_command(request.command, request.plugin, request.name)) {
      return Response::error(not_implemented(request.command));
    }
    const Plugin* plugin = impl_->find_plugin(request.plugin);
    if (plugin == nullptr) return Response::error(not_implemented(request.command));
    const auto handler = plugin->commands.find(request.name);
    if (handler == plugin->commands.end() || !handler->second) {
      return Response::error(not_implemented(request.command));
    }
    // Parsing waits until the handler is known, so a call to an unknown command reports that
    // rather than a bad body; the text is dropped once args holds the value.
    if (request.args_text) {
      auto parsed = parse_json(*request.args_text, "请求体");
      if (auto* problem = std::get_if<std::string>(&parsed))
        return Response::error(std::move(*problem));
      request.args = std::move(std::get<nlohmann::json>(parsed));
      request.args_text.reset();
    }
    const auto scope = impl_->grants.global_scopes.find(request.plugin);
    // A bridge without a global scope in the grants sees a null scope, not an empty object.
    request.scope = scope == impl_->grants.global_scopes.end() ? nlohmann::json() : scope->second;
    return handler->second(request);
  } catch (const nlohmann::json::exception& e) {
    // The JSON library's own text means nothing to the page.
    return Response::error(
        "command " + request.command + " failed" +
        (e.id == kInvalidUtf8 ? ": its answer holds text that is not valid UTF-8" : ""));
  } catch (const std::exception& e) {
    const std::string what = e.what();
    // An exception with an empty message still yields a text that names the command.
    return Response::error(what.empty() ? "command " + request.command + " failed" : what);
  } catch (...) {
    return Response::error("command " + request.command + " failed");
  }
}

void Router::dispatch(Request request, std::function<void(Response)> done) {
  // The request and callback move into the job; call runs on whichever worker thread picks it up.
  impl_->pool.post([this, request = std::move(request), done = std::move(done)]() mutable {
    Response response = call(std::move(request));
    try {
      if (done) done(std::move(response));
    } catch (...) {
      // The answer's path belongs to the caller; a worker must survive it.
    }
  });
}

const std::vector<Plugin>& Router::plugins() const { return impl_->plugins; }

const Grants& Router::grants() const { return impl_->grants; }

void Router::shutdown() {
  // call_once makes repeated or concurrent shutdowns run the hooks only the first time.
  std::call_once(impl_->exit_once, [this] {
    for (auto& p : impl_->plugins) {
      try {
        if (p.on_exit) p.on_exit();
      } catch (...) {
        // One bridge failing to close must not keep the others open.
      }
    }
  });
}

}  // namespace shell
