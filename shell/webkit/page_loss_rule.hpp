// What follows the loss of a page's web process: the page is loaded again,
// unless its process was lost shortly before as well. Pure: the times of the
// losses come from the caller.
#pragma once

#include <chrono>
#include <optional>

namespace shell::gtk {

using LossClock = std::chrono::steady_clock;

// A page lost again within a minute of the last loss keeps losing its process
// (its own content, or a machine short of memory): loading it once more would
// only loop. A minute holds the reload and the page's start-up (seconds, even
// with a year of records) many times over, while a single loss now and then
// (a stray kill, one out-of-memory kill) is still worth a reload.
inline constexpr std::chrono::seconds kRepeatedLossWindow{60};

enum class AfterLoss { load_again, give_up };

// `previous`: when the page's process was lost before, if ever.
AfterLoss after_loss(std::optional<LossClock::time_point> previous, LossClock::time_point now);

}  // namespace shell::gtk
