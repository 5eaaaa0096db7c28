/*
 * Pins down the rule after_loss applies to a lost page, given the time of any earlier loss and the
 * present time. The cases expect load_again when there is no earlier loss, however late it comes.
 * They expect give_up when the earlier loss is less than 60000 ms before, including the same
 * instant, and load_again again from exactly 60000 ms. Each case gives its times as offsets from
 * one start, which the test turns into LossClock time points.
 */
#include "shell/webkit/page_loss_rule.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>

namespace {

using namespace std::chrono_literals;
using shell::gtk::after_loss;
using shell::gtk::AfterLoss;
using shell::gtk::LossClock;

// One scenario; an empty previous means no earlier loss.
struct LossCase {
  std::string name;
  std::optional<std::chrono::milliseconds> previous;  // after the start
  std::chrono::milliseconds now;
  AfterLoss expected;
};

// Lets gtest name a failing case instead of dumping its bytes.
void PrintTo(const LossCase& c, std::ostream* os) { *os << c.name; }

class AfterPageLoss : public testing::TestWithParam<LossCase> {};

TEST_P(AfterPageLoss, GivesUpOnlyWhenLostAgainWithinAMinute) {
  const auto& c = GetParam();
  // A start far from the clock's epoch, as on a machine that has run a while.
  const LossClock::time_point start = LossClock::time_point{} + 1000h;
  std::optional<LossClock::time_point> previous;
  if (c.previous) previous = start + *c.previous;
  EXPECT_EQ(after_loss(previous, start + c.now), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Losses, AfterPageLoss,
    testing::Values(
        LossCase{"first_loss_at_once_reloads", std::nullopt, 0ms, AfterLoss::load_again},
        LossCase{"first_loss_after_hours_reloads", std::nullopt, 5h, AfterLoss::load_again},
        LossCase{"second_loss_at_the_same_moment_gives_up", 0ms, 0ms, AfterLoss::give_up},
        LossCase{"second_loss_during_the_reload_gives_up", 0ms, 400ms, AfterLoss::give_up},
        LossCase{"second_loss_just_inside_the_window_gives_up", 0ms, 59999ms, AfterLoss::give_up},
        LossCase{"second_loss_a_full_window_later_reloads", 0ms, 60000ms, AfterLoss::load_again},
        LossCase{"second_loss_an_hour_later_reloads", 0ms, 1h, AfterLoss::load_again}),
    [](const testing::TestParamInfo<LossCase>& info) { return info.param.name; });

}  // namespace
