/*
 * Registers the two punch screens under their class names, each with a factory that builds a new
 * screen whenever the registry calls it.
 */
#include "attendance/attendancescreens.h"
#include "attendance/kaoqinrecoder.h"
#include "attendance/rengongka.h"

#include "common/screenregistry.h"

namespace attendance {

void registerPunchScreens()
{
    screens::registerScreen(QStringLiteral("Trengongkafrm"), [] { return new Trengongkafrm; });
    screens::registerScreen(QStringLiteral("Tkaoqinrecoderfrm"),
                            [] { return new Tkaoqinrecoderfrm; });
}

}  // namespace attendance
