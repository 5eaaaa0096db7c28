#include "shell/plugins/sql/sql_plugin.hpp"

#include <memory>

#include "shell/plugins/sql/bridge.hpp"
#include "shell/plugins/sql/sql_error.hpp"

namespace shell {

namespace {

using nlohmann::json;

const json& member(const Request& request, const char* name) {
  if (request.has_bytes || !request.args.is_object()) {
    throw sql::SqlError("参数格式错误：应为 JSON 对象");
  }
  const auto found = request.args.find(name);
  if (found == request.args.end()) throw sql::SqlError(std::string("缺少参数 ") + name);
  return *found;
}

const std::string& text_member(const Request& request, const char* name) {
  const json& value = member(request, name);
  if (!value.is_string()) throw sql::SqlError(std::string("参数 ") + name + " 必须是文本");
  return value.get_ref<const std::string&>();
}

const json& list_member(const Request& request, const char* name) {
  const json& value = member(request, name);
  if (!value.is_array()) throw sql::SqlError(std::string("参数 ") + name + " 必须是列表");
  return value;
}

// The one place where the bridge's failures become answers.
template <typename Body>
Handler answering(Body body) {
  return [body = std::move(body)](const Request& request) -> Response {
    try {
      return body(request);
    } catch (const sql::SqlError& e) {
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
    return Response::json_text(bridge->select(db, query, values));
  });
  plugin.commands["execute"] = answering([bridge](const Request& request) {
    const std::string& db = text_member(request, "db");
    const std::string& query = text_member(request, "query");
    const json& values = list_member(request, "values");
    const sql::ExecuteResult result = bridge->execute(db, query, values);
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
