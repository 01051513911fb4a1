#include "shell/shellscreens.h"

namespace shell {

void registerUserScreens() {}

}  // namespace shell
