/*
 * Chooses between reloading and giving up: losses 30 s apart give up, while a first loss, or one
 * 60 s or more after the last, reloads.
 */
#include "shell/webkit/page_loss_rule.hpp"

namespace shell::gtk {

AfterLoss after_loss(std::optional<LossClock::time_point> previous, LossClock::time_point now) {
  if (previous && now - *previous < kRepeatedLossWindow) return AfterLoss::give_up;
  return AfterLoss::load_again;
}

}  // namespace shell::gtk
