#pragma once
// Everything a program needs to show a picture with hot spots: the control, its model, and the
// platform it stands on (bitmaps, pictures, reading form data).
#include <vistrel/control/Vistrel.h>
#include <vistrel/forms/FormResource.h>
