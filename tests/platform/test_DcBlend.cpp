// Glyph coverage laid over a row: the four-pixel path gives the bits the one-pixel rule
// gives (0 leaves the pixel, 255 replaces it, anything between blends), at every offset
// and length, so text looks the same whichever path draws it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/DcRaster.h"

namespace {

uint32_t onePixel(uint32_t dst, uint32_t px, unsigned a) {
    if (a == 0xff) return px;
    if (a == 0) return dst;
    return plat::raster::blend(dst, px, a);
}

TEST(DcBlend, ASpanMatchesThePixelRuleForEveryCoverage) {
    const uint32_t colours[] = {0xffffffffu, 0xff123456u, 0xff000000u, 0xff00ff80u};
    // Every coverage value, with runs of 0 and 255 among them, over varied pixels.
    std::vector<uint8_t> coverage;
    for (int v = 0; v < 256; ++v) coverage.push_back(uint8_t(v));
    for (int i = 0; i < 8; ++i) coverage.push_back(0), coverage.push_back(255);
    coverage.insert(coverage.end(), {0, 0, 0, 0, 255, 255, 255, 255, 7, 0, 255, 128});
    std::vector<uint32_t> paper(coverage.size());
    for (size_t i = 0; i < paper.size(); ++i)
        paper[i] = uint32_t(0x80000000u | (i * 2654435761u & 0xffffffu));  // alpha too
    for (uint32_t px : colours) {
        for (size_t start = 0; start < 5; ++start) {
            for (size_t n : {size_t(1), size_t(3), size_t(4), size_t(7), coverage.size() - start}) {
                std::vector<uint32_t> row = paper;
                plat::raster::blendSpan(row.data() + start, coverage.data() + start, int(n), px);
                for (size_t i = 0; i < row.size(); ++i) {
                    const bool inside = i >= start && i < start + n;
                    const uint32_t want = inside ? onePixel(paper[i], px, coverage[i]) : paper[i];
                    ASSERT_EQ(row[i], want) << std::hex << px << " start " << start << " n " << n
                                            << " at " << std::dec << i;
                }
            }
        }
    }
}

}  // namespace
