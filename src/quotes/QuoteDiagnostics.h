// Problems with quote data that the user is not shown (a packet or table that does not fit
// its model): reported on standard error for whoever runs the program.
#pragma once

#include "platform/Str.h"

void reportTableProblem(plat::WStringView text);
