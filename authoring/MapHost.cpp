#include "MapHost.h"

#include <vistrel/control/Vistrel.h>
#include <vistrel/control/VistrelLite.h>
#include <vistrel/core/ClassRegistry.h>

void RegisterVistrelClasses()
{
    RegisterClass<TVistrel>();
    RegisterClass<TVistrelLite>();
}
