/*
 * Scales the stored width on each call, so setWidth takes effect at once.
 */
#include "ui/PainterFrame.h"

#include "ui/UiMetrics.h"

int PainterFrame::drawnWidth() const {
    return uiScaled(width_);
}
