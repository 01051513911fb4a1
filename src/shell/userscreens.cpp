/*
 * Registers the user-management and rights screens under their class names, each with a factory
 * that makes a new parentless window.
 */
#include "shell/shellscreens.h"

#include "common/screenregistry.h"
#include "shell/setright.h"
#include "shell/userfrm.h"

namespace shell {

void registerUserScreens()
{
    screens::registerScreen(QStringLiteral("Tuserfrm"), [] { return new Tuserfrm; });
    screens::registerScreen(QStringLiteral("Tsetrightfrm"), [] { return new Tsetrightfrm; });
}

}  // namespace shell
