/*
 * Creates the shared map on first use and never deletes it, so it stays usable during shutdown.
 */
#include "widgets/MarqueeTextMap.h"

MarqueeTextMap& marqueeTexts() {
    static MarqueeTextMap* texts = new MarqueeTextMap;
    return *texts;
}
