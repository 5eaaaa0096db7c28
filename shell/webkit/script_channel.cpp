/*
 * Connects the view's script-message channel to the router. on_message parses a string message, or
 * makes an error for any other value, and hands it to route_and_answer. The answer reaches the
 * page later through the held reply and JavaScript context. install_script_channel registers the
 * handler in its own script world and injects the bridge script into the top frame at document
 * start. It also links the stored view pointer to a weak reference, so the pointer becomes null
 * once the view is finalized.
 */
#include "shell/webkit/script_channel.hpp"

#include <memory>
#include <string>

#include "shell/webkit/answer_on_main.hpp"
#include "shell/webkit/caller.hpp"
#include "shell/webkit/gobject_ptr.hpp"
#include "shell/webkit/ipc_message.hpp"

namespace shell::gtk {
namespace {

struct ChannelData {
  Router* router;
  WebKitWebView* view;  // weak: nulled when the view goes
};

using SharedReply = std::shared_ptr<WebKitScriptMessageReply>;
using SharedContext = std::shared_ptr<JSCContext>;

void reply_with(JSCContext* context, WebKitScriptMessageReply* reply, const Response& response) {
  // jsc_value_new_from_json gives null when the text does not parse, and leaves an exception on
  // the context that must be cleared before reuse.
  auto value = adopt(jsc_value_new_from_json(context, ipc::reply_json(response).c_str()));
  if (!value) {
    // A bridge answered with text that is not JSON: the call fails instead.
    jsc_context_clear_exception(context);
    value = adopt(jsc_value_new_from_json(
        context, ipc::reply_json(Response::error("应答不是有效的 JSON")).c_str()));
  }
  webkit_script_message_reply_return_value(reply, value.get());
}

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                    gpointer user_data) {
  auto* data = static_cast<ChannelData*>(user_data);
  // Starts as an error, so a message that is not a string is still routed and answered with that
  // error.
  ipc::Parsed parsed = Response::error(ipc::kMessageNotText);
  if (jsc_value_is_string(message)) {
    CharPtr text(jsc_value_to_string(message));
    parsed = ipc::from_message(text ? text.get() : "", caller_of(data->view));
  }

  // The reply and the context are referenced here so both outlive this handler until the answer
  // arrives; each is released with the last copy of the callback.
  SharedReply held_reply(webkit_script_message_reply_ref(reply), webkit_script_message_reply_unref);
  JSCContext* raw_context = jsc_value_get_context(message);
  g_object_ref(raw_context);
  SharedContext context(raw_context, [](JSCContext* c) { g_object_unref(c); });
  route_and_answer(*data->router, std::move(parsed), [held_reply, context](Response response) {
    reply_with(context.get(), held_reply.get(), response);
  });
  return TRUE;  // answered, now or later
}

}  // namespace

void install_script_channel(WebKitWebView* view, Router& router, const std::string& bridge_script) {
  auto* data = new ChannelData{&router, view};
  // The weak pointer nulls data->view when the view is finalized, and the closure notify removes
  // it only while the view still exists.
  g_object_add_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&data->view));
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view);
  const std::string signal =
      std::string("script-message-with-reply-received::") + kScriptChannelName;
  g_signal_connect_data(
      manager, signal.c_str(), G_CALLBACK(on_message), data,
      [](gpointer p, GClosure*) {
        auto* d = static_cast<ChannelData*>(p);
        if (d->view != nullptr) {
          g_object_remove_weak_pointer(G_OBJECT(d->view), reinterpret_cast<gpointer*>(&d->view));
        }
        delete d;
      },
      static_cast<GConnectFlags>(0));
  webkit_user_content_manager_register_script_message_handler_with_reply(
      manager, kScriptChannelName, kScriptChannelWorld);
  WebKitUserScript* script = webkit_user_script_new_for_world(
      bridge_script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kScriptChannelWorld, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
}

}  // namespace shell::gtk
