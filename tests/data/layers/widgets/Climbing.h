// A widget header that reaches a higher layer's header through its neighbour's folder.
#pragma once

#include "../page/PageBuilder.h"
#include "Own.h"
