// The same through an include root: the link folder of page beside the widgets' own.
#pragma once

#include <../page/page/PageBuilder.h>
