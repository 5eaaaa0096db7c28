/*
 * Builds the "sql" plug-in around one SqlBridge shared by its four commands, its setup and its
 * exit hook. Each command reads its string and list arguments from the request and calls the
 * bridge. Each is wrapped by answering, so a failure becomes an error response instead of leaving
 * the handler.
 */
#include "shell/plugins/sql/sql_plugin.hpp"

#include <memory>

#include "shell/core/arguments.hpp"
#include "shell/plugins/sql/bridge.hpp"
#include "shell/plugins/sql/sql_error.hpp"

namespace shell {

namespace {

using nlohmann::json;

// Answers a reference into the request's arguments, valid while the request lives.
const std::string& text_member(const Request& request, const char* name) {
  return required_member(argument_object(request), name, json::value_t::string, "文本")
      .get_ref<const std::string&>();
}

const json& list_member(const Request& request, const char* name) {
  return required_member(argument_object(request), name, json::value_t::array, "列表");
}

// The one place where the bridge's failures become answers.
template <typename Body>
Handler answering(Body body) {
  return [body = std::move(body)](const Request& request) -> Response {
    try {
      return with_arguments([&] { return body(request); });
    } catch (const sql::SqlError& e) {
      // A SqlError's text reaches the page as it stands; any other std::exception gets a fixed
      // prefix.
      return Response::error(e.what());
    } catch (const std::exception& e) {
      return Response::error(std::string("数据库操作失败：") + e.what());
    }
  };
}

}  // namespace

SqlBuilder& SqlBuilder::add_migrations(std::string url, std::vector<Migration> migrations) {
  pending_[std::move(url)] = std::move(migrations);
  return *this;
}

SqlBuilder& SqlBuilder::pool_options(sql::PoolOptions options) {
  options_ = options;
  return *this;
}

Plugin SqlBuilder::build() {
  auto bridge = std::make_shared<sql::SqlBridge>(std::move(pending_), options_);
  // The moved-from map is cleared, so a later build starts with no lists.
  pending_.clear();

  Plugin plugin;
  plugin.name = "sql";
  plugin.commands["load"] = answering([bridge](const Request& request) {
    return Response::json(bridge->load(text_member(request, "db")));
  });
  plugin.commands["select"] = answering([bridge](const Request& request) {
    const std::string& db = text_member(request, "db");
    const std::string& query = text_member(request, "query");
    const json& values = list_member(request, "values");
    // The select answer is already JSON text, so it is passed on as text rather than parsed again.
    return Response::json_text(bridge->select(db, query, values));
  });
  plugin.commands["execute"] = answering([bridge](const Request& request) {
    const std::string& db = text_member(request, "db");
    const std::string& query = text_member(request, "query");
    const json& values = list_member(request, "values");
    const sql::ExecuteResult result = bridge->execute(db, query, values);
    // Answers a two-element list: rows affected, then the last insert id.
    return Response::json(json::array({result.rows_affected, result.last_insert_id}));
  });
  plugin.commands["close"] = answering([bridge](const Request& request) {
    bridge->close(text_member(request, "db"));
    return Response::json(true);
  });
  plugin.setup = [bridge](const AppConfig& config) { bridge->set_identifier(config.identifier); };
  plugin.on_exit = [bridge] { bridge->close_all(); };
  return plugin;
}

}  // namespace shell
