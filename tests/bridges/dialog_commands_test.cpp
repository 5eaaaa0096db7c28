/*
 * Tests the dialog and opener bridges against fake backends. The fakes record each request and
 * give back a set answer, so the tests can check what reached the desktop and what the command
 * returned. They also check how the save dialog fills the shared AllowedFiles set, and how the
 * save request is parsed from the page's options.
 */
#include <gtest/gtest.h>

#include "shell/plugins/dialog/dialog_plugin.hpp"
#include "shell/plugins/dialog/save_command.hpp"
#include "shell/plugins/opener/opener_plugin.hpp"

namespace {

// Records what the bridge asked for and answers as told.
class FakeDialogs : public shell::DialogBackend {
 public:
  // Records the message box and gives back whatever answer holds, "Ok" by default.
  std::string message(const shell::MessageRequest& request) override {
    boxes.push_back(request);
    return answer;
  }
  // Records the save dialog; chosen left empty acts as a cancelled dialog.
  std::optional<std::string> save(const shell::SaveRequest& request) override {
    dialogs.push_back(request);
    return chosen;
  }
  std::vector<shell::MessageRequest> boxes;
  std::vector<shell::SaveRequest> dialogs;
  std::string answer = "Ok";
  std::optional<std::string> chosen;
};

// Wraps JSON arguments in a Request that has no bytes, headers or scope.
shell::Request with_args(nlohmann::json args) {
  shell::Request request;
  request.args = std::move(args);
  return request;
}

class DialogPlugin : public testing::Test {
 protected:
  void SetUp() override {
    // The fixture keeps backend_ and allowed_, so the tests can check the plugin's side effects on
    // both after a command runs.
    plugin_ = shell::make_dialog_plugin(backend_, allowed_);
    shell::AppConfig config;
    config.product_name = "Zentrivo";
    // setup receives the configuration, and its product name becomes the title of message boxes.
    plugin_.setup(config);
  }
  shell::Response run(const char* command, nlohmann::json args) {
    // at throws for an unregistered command, so a missing command fails the test instead of being
    // skipped.
    return plugin_.commands.at(command)(with_args(std::move(args)));
  }
  std::shared_ptr<FakeDialogs> backend_ = std::make_shared<FakeDialogs>();
  std::shared_ptr<shell::AllowedFiles> allowed_ = std::make_shared<shell::AllowedFiles>();
  shell::Plugin plugin_;
};

TEST_F(DialogPlugin, AMessageBoxIsTitledWithTheProductNameAndAnswersOk) {
  const auto answer = run("message", {{"message", "导出成功！"}});
  // The body is the JSON encoding of the answer, hence the quotes.
  EXPECT_EQ(answer.body, "\"Ok\"");
  ASSERT_EQ(backend_->boxes.size(), 1u);
  EXPECT_EQ(backend_->boxes[0].message, "导出成功！");
  EXPECT_EQ(backend_->boxes[0].title, "Zentrivo");
  EXPECT_EQ(backend_->boxes[0].kind, "info");
  // Without a buttons argument an empty buttons text goes to the backend, and the kind is "info".
  EXPECT_EQ(backend_->boxes[0].buttons, "");
}

TEST_F(DialogPlugin, AQuestionAnswersThePressedButton) {
  backend_->answer = "No";
  EXPECT_EQ(run("message", {{"message", "删除？"}, {"buttons", "YesNo"}}).body, "\"No\"");
  EXPECT_EQ(backend_->boxes.at(0).buttons, "YesNo");
}

TEST_F(DialogPlugin, BadMessageArgumentsShowNothing) {
  // Cases: no message, a null message, a non-string title and an unsupported buttons value; each
  // must fail without showing a box.
  for (const auto& args : {nlohmann::json::object(), nlohmann::json{{"message", nullptr}},
                           nlohmann::json{{"message", "x"}, {"title", 1}},
                           nlohmann::json{{"message", "x"}, {"buttons", "YesNoCancel"}}}) {
    EXPECT_FALSE(run("message", args).ok) << args;
  }
  EXPECT_TRUE(backend_->boxes.empty());
}

TEST_F(DialogPlugin, AConfirmedSaveAllowsExactlyThatFileBeforeAnswering) {
  backend_->chosen = "/tmp/qb-bridges-test/查检明细.xlsx";
  const auto answer = run("save", {{"options", {{"defaultPath", "查检明细.xlsx"}}}});
  // The chosen path is returned JSON-encoded.
  EXPECT_EQ(answer.body, nlohmann::json(*backend_->chosen).dump());
  // The path is added to the allowed set before the command answers, so a write sent right after
  // the answer is accepted.
  EXPECT_TRUE(allowed_->contains(*backend_->chosen));
  // A path that only starts with the chosen one is refused, which shows the set matches whole
  // paths only.
  EXPECT_FALSE(allowed_->contains("/tmp/qb-bridges-test/查检明细.xlsx2"));
}

TEST_F(DialogPlugin, ACancelledSaveAnswersNullAndAllowsNothing) {
  backend_->chosen.reset();
  const auto answer = run("save", {{"options", {{"defaultPath", "/tmp/qb-cancel/x.xlsx"}}}});
  // A cancel returns JSON null and adds nothing, even for the default path.
  EXPECT_EQ(answer.body, "null");
  EXPECT_FALSE(allowed_->contains("/tmp/qb-cancel/x.xlsx"));
}

TEST_F(DialogPlugin, OpenIsLeftToTheRouterAsNotBuilt) {
  // The plugin registers no "open" command; the page script still has to be non-empty.
  EXPECT_EQ(plugin_.commands.count("open"), 0u);
  EXPECT_FALSE(plugin_.page_script.empty());
}

struct SplitCase {
  const char* default_path;
  const char* folder;
  const char* file_name;
};

class DefaultPathSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(DefaultPathSplit, GivesFolderAndFileName) {
  const auto dialog =
      shell::save_request(with_args({{"options", {{"defaultPath", GetParam().default_path}}}}));
  EXPECT_EQ(dialog.folder, GetParam().folder);
  EXPECT_EQ(dialog.file_name, GetParam().file_name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultPathSplit,
    testing::Values(SplitCase{"患者档案_2026-01-01.xlsx", "", "患者档案_2026-01-01.xlsx"},
                    SplitCase{"/srv/exports/a.xlsx", "/srv/exports", "a.xlsx"},
                    SplitCase{"/a.xlsx", "/", "a.xlsx"}, SplitCase{"exports/", "exports", ""},
                    SplitCase{"", "", ""}));

// All filters are kept in their given order, together with the title and the directory-creation
// flag.
TEST(SaveRequest, TakesEveryFilterAndTheOptionalMembers) {
  const auto dialog =
      shell::save_request(with_args({{"options",
                                      {{"filters",
                                        {{{"name", "Excel"}, {"extensions", {"xlsx"}}},
                                         {{"name", "All"}, {"extensions", {"*"}}}}},
                                       {"title", "导出"},
                                       {"canCreateDirectories", false}}}}));
  ASSERT_EQ(dialog.filters.size(), 2u);
  EXPECT_EQ(dialog.filters[0].name, "Excel");
  EXPECT_EQ(dialog.filters[0].extensions, std::vector<std::string>{"xlsx"});
  EXPECT_EQ(dialog.title, "导出");
  EXPECT_FALSE(dialog.can_create_directories);
}

TEST(SaveRequest, RefusesMalformedOptions) {
  // Cases: no options, options given as a string, a filter without extensions, a non-string
  // extension and a numeric defaultPath; each must throw.
  for (const auto& args :
       {nlohmann::json::object(), nlohmann::json{{"options", "a.xlsx"}},
        nlohmann::json{{"options", {{"filters", {{{"name", "Excel"}}}}}}},
        nlohmann::json{{"options", {{"filters", {{{"name", "Excel"}, {"extensions", {1}}}}}}}},
        nlohmann::json{{"options", {{"defaultPath", 5}}}}}) {
    EXPECT_THROW(shell::save_request(with_args(args)), std::exception) << args;
  }
}

// Records each address it is asked to open and gives back failure, where empty means success.
class RecordingOpener : public shell::OpenerBackend {
 public:
  std::optional<std::string> open_url(const std::string& url) override {
    opened.push_back(url);
    return failure;
  }
  std::vector<std::string> opened;
  std::optional<std::string> failure;
};

shell::Request open_call(const std::string& url) {
  shell::Request request = with_args({{"url", url}});
  // Gives the call a scope that allows any https address and denies nothing.
  request.scope = {{"allow", {{{"url", "https://*"}}}}, {"deny", nlohmann::json::array()}};
  return request;
}

TEST(OpenerPlugin, HandsOnlyAddressesInScopeToTheDesktop) {
  auto backend = std::make_shared<RecordingOpener>();
  const auto plugin = shell::make_opener_plugin(backend, true);
  const auto& open_url = plugin.commands.at("open_url");
  EXPECT_TRUE(open_url(open_call("https://example.org/")).ok);
  // An address outside the scope is refused with an error body that holds the address and never
  // reaches the backend.
  EXPECT_EQ(open_url(open_call("file:///etc/passwd")).body, "不允许打开该地址：file:///etc/passwd");
  EXPECT_EQ(backend->opened, std::vector<std::string>{"https://example.org/"});
  backend->failure = "no handler";
  // A backend failure is passed back in the error body after the address.
  EXPECT_EQ(open_url(open_call("https://example.org/")).body,
            "无法打开地址 https://example.org/：no handler");
}

TEST(OpenerPlugin, BringsTheLinkScriptOnlyWhenLinksAreOpened) {
  auto backend = std::make_shared<RecordingOpener>();
  EXPECT_FALSE(shell::make_opener_plugin(backend, true).page_script.empty());
  // Links on brings a page script; links off brings an empty one.
  EXPECT_TRUE(shell::make_opener_plugin(backend, false).page_script.empty());
}

}  // namespace
