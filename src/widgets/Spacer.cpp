/*
 * Stores the given size directly as the content size.
 */
#include "widgets/Spacer.h"

Spacer::Spacer(int width, int height) {
    contentWidth = width;
    contentHeight = height;
}
