// The HTTP face of the test host:
//   GET  /...              the embedded documents (the shell's lookup)
//   GET  /__scripts.js     the page scripts as the shell installs them
//   GET  /__bridge.js      the fallback's bridge with this run's call token
//                          (the shell: top frame only)
//   GET  /__test/blank     an empty document of the same origin
//   POST /ipc/<command>    the request channel
//   POST /ipc-fallback     the posted-message channel: {command, headers,
//                          contentType, body} -> {ok, contentType, body}
//   POST /__test/save      {"path": text | null} or {"fail": text}
//   POST /__test/answer    {"answer": "Yes" | "No"} or {"fail": text}
//   POST /__test/hold      {"hold": bool}: plain message boxes stay open
//   POST /__test/delay     {"match": text, "ms": n}: answer that call late
//   POST /__test/reset     forget boxes, queued answers, delays, addresses
//   GET  /__test/messages  every box shown; /__test/saves every save dialog;
//   GET  /__test/open-boxes, /__test/opened (addresses handed to the desktop)
// A call on the request channel runs only when it is the page's own, judged
// as the window judges it (an Origin, if sent, of this host, and the call
// token); on the fallback channel, when its Origin (or, without one, its Host)
// is this host's. The window label is always "main".
#pragma once

#include <string>

#include <httplib.h>

#include "shell/core/assets.hpp"
#include "shell/core/router.hpp"
#include "tests/testhost/test_script.hpp"

namespace testhost {

struct HostIdentity {
  std::string origin;  // "http://127.0.0.1:PORT", known once bound
  std::string host;    // "127.0.0.1:PORT"
  std::string call_token;
};

struct HostParts {
  shell::Router& router;
  const shell::AssetTable& assets;
  std::string page_scripts;  // as the shell installs them, in order
  const std::string& bridge_script;
  TestScript& script;
  const HostIdentity& identity;
};

void add_channel_routes(httplib::Server& server, HostParts& parts);
void add_test_routes(httplib::Server& server, TestScript& script);
// Last: everything not matched before is a document lookup.
void add_document_routes(httplib::Server& server, HostParts& parts);

}  // namespace testhost
