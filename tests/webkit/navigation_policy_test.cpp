#include "shell/webkit/navigation_policy.hpp"

#include <gtest/gtest.h>

namespace {

struct Target {
  const char* uri;
  bool document;  // may be the top document
  bool allowed;   // a frame may go there
};

class NavigationTarget : public testing::TestWithParam<Target> {};

// Command addresses are on the local origin but are no documents: the top
// document set to one showed the channel's refusal as the page.
TEST_P(NavigationTarget, OnlyApplicationDocumentsAndEmptyFramesArePlacesToGo) {
  const auto& c = GetParam();
  EXPECT_EQ(shell::gtk::is_application_document(c.uri), c.document) << c.uri;
  EXPECT_EQ(shell::gtk::navigation_allowed(c.uri), c.allowed) << c.uri;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, NavigationTarget,
    testing::Values(Target{"zentrivo://localhost/index.html", true, true},
                    Target{"zentrivo://localhost/", true, true},
                    Target{"zentrivo://localhost/index.html?ipc/", true, true},
                    Target{"zentrivo://localhost/ipc", true, true},
                    Target{"zentrivo://localhost/ipc/plugin%3Asql%7Cexecute", false, false},
                    Target{"zentrivo://localhost/ipc/", false, false},
                    Target{"about:blank", false, true}, Target{"about:srcdoc", false, true},
                    Target{"about:blank#x", false, false},
                    Target{"zentrivo://localhost.example/index.html", false, false},
                    Target{"https://example.invalid/", false, false}));

}  // namespace
