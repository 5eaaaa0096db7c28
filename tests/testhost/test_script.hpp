// What a browser test controls in the host: dialog answers, recorded boxes
// and addresses, delayed answers.
#pragma once

#include <memory>

#include "tests/testhost/delay_rules.hpp"
#include "tests/testhost/recording_opener.hpp"
#include "tests/testhost/scripted_dialogs.hpp"

namespace testhost {

struct TestScript {
  std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
  std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
  DelayRules delays;
};

}  // namespace testhost
