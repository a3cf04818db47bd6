// Folder helpers over device paths (see platform/DevicePath.h).
#pragma once

#include "platform/Str.h"

// Creates the folder `path` with every missing folder above it. Going up from the parent
// of the last component, the deepest existing folder is found; each folder below it is then
// created in turn, the last component included. False when one cannot be created, which
// includes a last component that already exists (as the device's CreateDirectory answers).
bool createDirectoryPath(plat::WStringView path);
