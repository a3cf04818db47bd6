// Styles that a test makes and hands out as plain pointers: held until the test ends (a
// test listener lets go of them), so a test may pass one to an item or keep it in a local
// without a StyleRef of its own.
#pragma once

#include "ui/Style.h"

namespace testsupport {

Style* heldForTest(StyleRef style);

}  // namespace testsupport
