// A subfolder naming its library's own header: it stays inside the folder.
#pragma once

#include "../Outer.h"
