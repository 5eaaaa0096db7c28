/*
 * Builds the "opener" plug-in, whose open_url command reads a url argument and hands it to the
 * backend only when the request's scope allows it. A request to use a specific program through
 * "with" is refused before the scope is consulted. The backend is called last, so a refused
 * address never reaches the desktop.
 */
#include "shell/plugins/opener/opener_plugin.hpp"

#include "shell/core/arguments.hpp"
#include "shell/plugins/opener/url_scope.hpp"

#include "shell/page/scripts.hpp"

namespace shell {
namespace {

Response open_url(const Request& request, OpenerBackend& backend) {
  return with_arguments([&] {
    const auto& args = argument_object(request);
    const std::string url = required_text(args, "url");
    if (optional_text(args, "with")) {
      return Response::error("不支持指定打开地址的程序");
    }
    if (!opener_url_allowed(url, request.scope)) {
      return Response::error("不允许打开该地址：" + url);
    }
    if (const auto failure = backend.open_url(url)) {
      return Response::error("无法打开地址 " + url + "：" + *failure);
    }
    return Response::json(nullptr);
  });
}

}  // namespace

Plugin make_opener_plugin(std::shared_ptr<OpenerBackend> backend, bool open_links) {
  Plugin plugin;
  plugin.name = "opener";
  if (open_links) plugin.page_script = std::string(opener_script());
  plugin.commands["open_url"] = [backend](const Request& request) {
    return open_url(request, *backend);
  };
  return plugin;
}

}  // namespace shell
