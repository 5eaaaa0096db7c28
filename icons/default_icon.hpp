// The default window icon: icons/32x32.png decoded at build time.
#pragma once

#include "shell/core/config.hpp"

// 32 by 32 pixels, 4,096 bytes of RGBA, rows from the top.
shell::Icon default_window_icon_rgba();
