#pragma once
// What the process was started with: environment variables, the user's home folder and the
// working folder. The shell asks these instead of the C library, so the platform layer stays the
// one place that knows where such facts come from.
#include <string>
#include <string_view>

namespace orvela::platform {

// The variable's value; "" when it is not set (an empty value reads the same).
std::string environment_variable(std::string_view name);

// $HOME when set, else the home folder of the user's account record; "" when neither is known.
std::string home_directory();

// The process's working folder; "/" when it cannot be read (removed, or too long a path).
std::string current_directory();

}  // namespace orvela::platform
