/*
 * Tests the two ways a page call becomes a router Request. from_http takes a method, a
 * percent-encoded command, headers, a lazily read body, the caller, and the own document's origin
 * and token; from_message takes one JSON text. Both return either a Request or a ready Response,
 * and the Response is how refusals and malformed input stop before the router. from_own_document
 * checks token and origin on their own. reply_json turns a Response back into JSON for the message
 * channel.
 */
#include "shell/webkit/ipc_message.hpp"

#include <gtest/gtest.h>

namespace {

using shell::Request;
using shell::Response;
namespace ipc = shell::ipc;

std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

ipc::BodyReader body(const std::string& text) {
  // The body is produced only when the reader is called, so a test can tell whether from_http read
  // it at all.
  return [text] { return bytes_of(text); };
}

const shell::Caller kMain{"main", "main", true};
// The own document's origin and a 64-character call token; the cases below vary this token by one
// character or by one length to check that only an exact match passes.
const ipc::OwnDocument kOwn{"zentrivo://localhost", std::string(64, 'a')};
const std::pair<std::string, std::string> kToken{"Shell-Call-Token", kOwn.call_token};

TEST(RequestChannel, DecodesTheCommandAndKeepsHeadersUnderLowerCaseNames) {
  // The command arrives percent-encoded: %3A and %7C decode to the colon and bar of
  // "plugin:sql|select", which is then split at those marks into plugin "sql" and name "select".
  auto parsed = ipc::from_http("POST", "plugin%3Asql%7Cselect",
                               {{"Content-Type", "application/json"}, {"Path", "a%20b"}, kToken},
                               body(R"({"db":"sqlite:x.db","values":[]})"), kMain, kOwn);
  ASSERT_TRUE(std::holds_alternative<Request>(parsed));
  const auto& request = std::get<Request>(parsed);
  EXPECT_EQ(request.command, "plugin:sql|select");
  EXPECT_EQ(request.plugin, "sql");
  EXPECT_EQ(request.name, "select");
  EXPECT_FALSE(request.has_bytes);
  // Left as text: the router parses it once the grants allow the call.
  EXPECT_EQ(request.args_text, R"({"db":"sqlite:x.db","values":[]})");
  // Header values travel as sent: the fs bridge decodes `path` itself.
  EXPECT_EQ(request.headers.at("path"), "a%20b");
  // The secret stays with the channel.
  EXPECT_EQ(request.headers.count("shell-call-token"), 0u);
  EXPECT_EQ(request.caller.window_label, "main");
  EXPECT_TRUE(request.caller.local);
}

TEST(RequestChannel, OctetStreamBodyArrivesAsRawBytesWhateverItsSpelling) {
  // Eleven bytes, including a NUL and 0xff, that are neither JSON nor text; the explicit length
  // keeps the leading NUL in the string, and the content type is given in mixed case with a
  // parameter.
  const std::string raw("\x00\xff{not json", 11);
  auto parsed =
      ipc::from_http("POST", "plugin%3Afs%7Cwrite_file",
                     {{"content-type", "Application/Octet-Stream; charset=binary"}, kToken},
                     body(raw), kMain, kOwn);
  ASSERT_TRUE(std::holds_alternative<Request>(parsed));
  const auto& request = std::get<Request>(parsed);
  EXPECT_TRUE(request.has_bytes);
  EXPECT_EQ(request.bytes, bytes_of(raw));
}

struct Refusal {
  std::string name;
  std::string method;
  std::string command;
  std::string content_type;
  std::string body;
  std::string error_start;
};

class MalformedRequest : public testing::TestWithParam<Refusal> {};

TEST_P(MalformedRequest, IsAnsweredWithAnErrorTextInsteadOfReachingTheRouter) {
  const auto& c = GetParam();
  auto parsed = ipc::from_http(c.method, c.command, {{"Content-Type", c.content_type}, kToken},
                               body(c.body), kMain, kOwn);
  ASSERT_TRUE(std::holds_alternative<Response>(parsed));
  const auto& response = std::get<Response>(parsed);
  EXPECT_FALSE(response.ok);
  EXPECT_EQ(response.content_type, "text/plain");
  // rfind at position 0 checks that the body starts with the expected text, so an error may add
  // details after it.
  EXPECT_EQ(response.body.rfind(c.error_start, 0), 0u) << response.body;
}

INSTANTIATE_TEST_SUITE_P(
    Calls, MalformedRequest,
    testing::Values(Refusal{"NotPost", "GET", "plugin%3Asql%7Cselect", "application/json", "{}",
                            "命令只能以 POST 请求发送"},
                    Refusal{"BrokenEscape", "POST", "plugin%3", "application/json", "{}",
                            "命令名的百分号编码无效"},
                    Refusal{"EscapedNul", "POST", "plugin%00x", "application/json", "{}",
                            "命令名的百分号编码无效"}),
    [](const auto& info) { return info.param.name; });

struct Stranger {
  std::string name;
  ipc::HeaderList headers;
};

class CallFromAnotherDocument : public testing::TestWithParam<Stranger> {};

// A frame of another origin can send no token (it cannot read it), a form
// post or a no-cors fetch no header of its own.
TEST_P(CallFromAnotherDocument, IsRefusedAsUngrantedWithoutReadingItsBody) {
  auto headers = GetParam().headers;
  headers.emplace_back("Content-Type", "text/plain");
  bool read = false;
  auto parsed = ipc::from_http(
      "POST", "plugin%3Asql%7Cexecute", headers,
      [&read] {
        read = true;
        return bytes_of(R"({"db":"sqlite:x.db","query":"DELETE FROM t"})");
      },
      kMain, kOwn);
  EXPECT_FALSE(read);
  ASSERT_TRUE(std::holds_alternative<Response>(parsed));
  EXPECT_FALSE(std::get<Response>(parsed).ok);
  // The refusal has the wording of a grants refusal and names the decoded command.
  EXPECT_EQ(std::get<Response>(parsed).body, "Command plugin:sql|execute not allowed by ACL");
}

INSTANTIATE_TEST_SUITE_P(
    Calls, CallFromAnotherDocument,
    testing::Values(Stranger{"NoToken", {}}, Stranger{"NoTokenOpaqueOrigin", {{"Origin", "null"}}},
                    Stranger{"EmptyToken", {{"Shell-Call-Token", ""}}},
                    Stranger{"WrongToken", {{"Shell-Call-Token", std::string(64, 'b')}}},
                    Stranger{"TokenPrefix", {{"Shell-Call-Token", std::string(63, 'a')}}},
                    Stranger{"TokenTwice", {kToken, kToken}},
                    Stranger{"TokenFromOpaqueOrigin", {{"Origin", "null"}, kToken}},
                    Stranger{"TokenFromOtherOrigin",
                             {{"origin", "zentrivo://localhost.example"}, kToken}}),
    [](const auto& info) { return info.param.name; });

// invoke decides its channel with it: an answer, and nothing run.
TEST(RequestChannel, AnswersACallWithoutCommandNameWithNullAndNoRequest) {
  // An empty command with a valid token yields a successful JSON null, not a Request.
  auto parsed = ipc::from_http("POST", "", {{"Content-Type", "application/json"}, kToken},
                               body("{}"), kMain, kOwn);
  ASSERT_TRUE(std::holds_alternative<Response>(parsed));
  const auto& response = std::get<Response>(parsed);
  EXPECT_TRUE(response.ok);
  EXPECT_EQ(response.content_type, "application/json");
  EXPECT_EQ(response.body, "null");
}

TEST(RequestChannel, TakesTheOwnOriginOrNoneWithTheToken) {
  for (const ipc::HeaderList& headers :
       {ipc::HeaderList{kToken}, ipc::HeaderList{{"ORIGIN", "zentrivo://localhost"}, kToken},
        ipc::HeaderList{{"shell-call-token", kOwn.call_token}}}) {
    EXPECT_TRUE(ipc::from_own_document(headers, kOwn)) << headers.front().first;
  }
}

TEST(MessageChannel, CarriesTheSameCallAsTheRequestChannel) {
  // The body is a JSON text inside the message and reaches args_text unparsed, as on the request
  // channel; header names are lowered here too.
  auto parsed = ipc::from_message(
      R"({"command":"plugin:sql|execute","headers":{"Path":"x"},"contentType":"application/json",)"
      R"("body":"{\"db\":\"sqlite:quel_brin.db\",\"values\":[1,null]}"})",
      kMain);
  ASSERT_TRUE(std::holds_alternative<Request>(parsed));
  const auto& request = std::get<Request>(parsed);
  EXPECT_EQ(request.command, "plugin:sql|execute");
  EXPECT_EQ(request.args_text, R"({"db":"sqlite:quel_brin.db","values":[1,null]})");
  EXPECT_EQ(request.headers.at("path"), "x");
}

TEST(MessageChannel, BytesTravelAsBase64) {
  auto parsed = ipc::from_message(
      R"({"command":"plugin:fs|write_file","headers":{},"contentType":"application/octet-stream","body":"AP8H"})",
      kMain);
  ASSERT_TRUE(std::holds_alternative<Request>(parsed));
  EXPECT_TRUE(std::get<Request>(parsed).has_bytes);
  EXPECT_EQ(std::get<Request>(parsed).bytes, (std::vector<std::uint8_t>{0x00, 0xff, 0x07}));
}

class MalformedMessage : public testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(MalformedMessage, IsAnsweredWithAnErrorText) {
  auto parsed = ipc::from_message(GetParam().first, kMain);
  ASSERT_TRUE(std::holds_alternative<Response>(parsed));
  EXPECT_FALSE(std::get<Response>(parsed).ok);
  EXPECT_EQ(std::get<Response>(parsed).body.rfind(GetParam().second, 0), 0u)
      << std::get<Response>(parsed).body;
}

INSTANTIATE_TEST_SUITE_P(
    Messages, MalformedMessage,
    testing::Values(
        std::pair{std::string("not json"), std::string("消息不是有效的 JSON")},
        std::pair{std::string("[1]"), std::string("消息缺少文本成员 command")},
        std::pair{std::string(R"({"command":7,"body":"{}"})"),
                  std::string("消息缺少文本成员 command")},
        std::pair{std::string(R"({"command":"plugin:a|b"})"), std::string("消息缺少文本成员 body")},
        std::pair{std::string(R"({"command":"plugin:a|b","headers":{"x":1},"body":"{}"})"),
                  std::string("请求头 x 的值必须是文本")},
        std::pair{
            std::string(
                R"({"command":"plugin:a|b","contentType":"application/octet-stream","body":"A*=="})"),
            std::string("消息成员 body 不是有效的 Base64 文本")},
        std::pair{std::string(R"({"command":"plugin:a|b","body":"{}","headers":)") +
                      std::string(100, '[') + std::string(100, ']') + "}",
                  std::string("消息嵌套超过 64 层（第 1 行第 ")}));

TEST(MessageReply, CarriesJsonAsTheValueItselfTextAsTextAndBytesAsBase64) {
  // The page takes a JSON body as it comes; a string here would reach it unparsed.
  EXPECT_EQ(
      nlohmann::json::parse(ipc::reply_json(Response::json_text(R"([{"名":"\"引号\"\n"},1,42])"))),
      nlohmann::json::parse(
          R"({"ok":true,"contentType":"application/json","body":[{"名":"\"引号\"\n"},1,42]})"));
  EXPECT_EQ(nlohmann::json::parse(ipc::reply_json(Response::error("database x not loaded"))),
            nlohmann::json::parse(
                R"({"ok":false,"contentType":"text/plain","body":"database x not loaded"})"));
  // The same three bytes as in the Base64 message test, so the body comes back as "AP8H".
  const Response bytes{true, "application/octet-stream", std::string("\x00\xff\x07", 3)};
  EXPECT_EQ(nlohmann::json::parse(ipc::reply_json(bytes))["body"], "AP8H");
}

TEST(MessageReply, SurvivesAnErrorTextThatIsNotUtf8) {
  // A system error text in another encoding must not break the answer.
  const auto reply = nlohmann::json::parse(ipc::reply_json(Response::error("failed: \xff\xfe")));
  EXPECT_FALSE(reply["ok"].get<bool>());
  EXPECT_EQ(reply["body"].get<std::string>().rfind("failed: ", 0), 0u);
}

}  // namespace
