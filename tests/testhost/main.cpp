// The headless host of the browser tests: the application's router, grants,
// bridges and documents over HTTP on 127.0.0.1, with scripted dialogs.
//   testhost [--port N] [--exit-with-stdin]
// prints "LISTENING <port>" once it accepts calls; ends on SIGTERM/SIGINT and,
// with --exit-with-stdin, when its standard input closes.
#include <pthread.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include "shell/core/assembly.hpp"
#include "shell/core/process_signals.hpp"
#include "tests/testhost/host_routes.hpp"
#include "tests/testhost/host_setup.hpp"

namespace {

// The page scripts in the shell's order, as one file for one script element.
std::string joined(const std::vector<std::string_view>& scripts) {
  std::string text;
  for (std::size_t i = 0; i < scripts.size(); ++i) {
    if (i > 0) text += "\n;\n";
    text += scripts[i];
  }
  return text;
}

int requested_port(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--port") == 0) return std::stoi(argv[i + 1]);
  }
  return 0;
}

bool has_flag(int argc, char** argv, const char* flag) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], flag) == 0) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Signals are taken by one watcher thread; every other thread blocks them.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  shell::ignore_file_size_signal();

  testhost::TestScript script;
  shell::Context context = testhost::application_context();
  auto assembled =
      shell::assemble(testhost::application_plugins(script), context.config, context.grants);
  if (const auto* error = std::get_if<std::string>(&assembled)) {
    std::cerr << "testhost: " << *error << "\n";
    return 1;
  }
  const shell::Assembly& assembly = std::get<shell::Assembly>(assembled);
  shell::Router& router = *assembly.router;
  const std::string scripts = joined(assembly.page_scripts);

  testhost::HostIdentity identity;
  identity.call_token = assembly.call_token;
  testhost::HostParts parts{router, context.assets, scripts, assembly.bridge_script,
                            script, identity};
  httplib::Server server;
  server.new_task_queue = [] { return new httplib::ThreadPool(64); };
  server.set_payload_max_length(std::size_t{1} << 30);
  // Short, so that a stop does not wait long for idle browser connections.
  server.set_keep_alive_timeout(1);
  server.set_keep_alive_max_count(1000);
  // Headers and body go out in separate writes; without this each answer
  // waits for a delayed acknowledgement.
  server.set_tcp_nodelay(true);
  // The library compresses text answers at Brotli's top quality, which costs
  // seconds for the page's script bundle on every load and saves nothing on
  // loopback: answers go out uncompressed. (The request object is the
  // library's own non-const one, handed to us as const.)
  server.set_pre_routing_handler([](const httplib::Request& http, httplib::Response&) {
    const_cast<httplib::Headers&>(http.headers).erase("Accept-Encoding");
    return httplib::Server::HandlerResponse::Unhandled;
  });
  testhost::add_channel_routes(server, parts);
  testhost::add_test_routes(server, script);
  testhost::add_document_routes(server, parts);

  const int wanted = requested_port(argc, argv);
  const int port = wanted > 0 ? (server.bind_to_port("127.0.0.1", wanted) ? wanted : -1)
                              : server.bind_to_any_port("127.0.0.1");
  if (port <= 0) {
    std::cerr << "testhost: cannot listen on 127.0.0.1:" << wanted << "\n";
    return 1;
  }
  identity.host = "127.0.0.1:" + std::to_string(port);
  identity.origin = "http://" + identity.host;

  // A connection idling in keep-alive would hold up the end of listening;
  // after a grace period the process leaves without waiting for it.
  auto stop = [&server] {
    server.stop();
    std::thread([] {
      std::this_thread::sleep_for(std::chrono::seconds(2));
      std::_Exit(0);
    }).detach();
  };
  std::thread([&stop_signals, stop] {
    int signal = 0;
    sigwait(&stop_signals, &signal);
    stop();
  }).detach();
  // The harness holds our standard input; when it goes away, so do we.
  if (has_flag(argc, argv, "--exit-with-stdin")) {
    std::thread([stop] {
      char buffer[256];
      while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
      }
      stop();
    }).detach();
  }

  std::cout << "LISTENING " << port << std::endl;
  server.listen_after_bind();

  script.dialogs->close();
  router.shutdown();
  return 0;
}
