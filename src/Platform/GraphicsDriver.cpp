#include "Platform/GraphicsDriver.h"

#include <dlfcn.h>

namespace Platform {

void KeepGraphicsDriverLoaded()
{
    // The path the graphics library's loader opens it by, so that both name the same loaded object.
    static void* const driver =
        dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    (void)driver;
}

} // namespace Platform
