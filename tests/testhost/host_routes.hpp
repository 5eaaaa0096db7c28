// The HTTP face of the test host: documents, page scripts, both page-to-host
// channels and the test controls under /__test/.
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
};

struct HostParts {
  shell::Router& router;
  const shell::AssetTable& assets;
  std::string page_scripts;  // as the shell installs them, in order
  TestScript& script;
  const HostIdentity& identity;
};

void add_channel_routes(httplib::Server& server, HostParts& parts);
void add_test_routes(httplib::Server& server, TestScript& script);
// Last: everything not matched before is a document lookup.
void add_document_routes(httplib::Server& server, HostParts& parts);

}  // namespace testhost
