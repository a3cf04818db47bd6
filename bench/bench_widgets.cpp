// The basic widgets' costs on the phone's scale: decoding an animated GIF at screen size
// (done once, when a page is built), and painting a 240x320 form of buttons, links, bars,
// rules and a list, and an icon grid from its cached cells (every repaint).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/DefaultStyles.h"
#include "ui/Display.h"
#include "ui/Form.h"
#include "ui/StringItem.h"
#include "ui/UiMetrics.h"
#include "widgets/BulletList.h"
#include "widgets/ButtonItem.h"
#include "widgets/GifDecoder.h"
#include "widgets/GridMenuItem.h"
#include "widgets/HyperlinkItem.h"
#include "widgets/ProgressBarItem.h"
#include "widgets/RuleItem.h"

namespace {

// A real LZW compressor (dictionary of strings, clear code when full), so that the decoder
// sees the code sequences a GIF encoder writes.
std::string lzwCompress(const std::vector<uint8_t>& pixels, int minCodeSize) {
    // Codes below this one stand for single pixels, so every pixel must be smaller than it. For a
    // size of 4, clear is 16, the end code is 17, and new strings start at 18 with 5-bit codes.
    const int clear = 1 << minCodeSize;
    std::string out;
    uint32_t buffer = 0;
    int bits = 0, width = minCodeSize + 1, next = clear + 2;
    auto put = [&](int code) {
        // Codes are packed from the low bits up. With 5-bit codes, 16 then 3 make 16 + 3 * 32 =
        // 112: the byte 0x70 goes out and two bits wait. At most 7 waiting bits and a 12-bit code
        // are held, so 32 bits are enough.
        buffer |= uint32_t(code) << bits;
        for (bits += width; bits >= 8; bits -= 8, buffer >>= 8) out += char(buffer & 0xFF);
    };
    // Maps the code of a known string and the pixel after it to the code of the longer string.
    std::map<std::pair<int, int>, int> table;
    put(clear);
    // With no pixels the prefix stays -1, and only the clear and end codes are written.
    int prefix = pixels.empty() ? -1 : pixels[0];
    for (size_t i = 1; i < pixels.size(); ++i) {
        auto it = table.find({prefix, pixels[i]});
        if (it != table.end()) {
            prefix = it->second;
            continue;
        }
        put(prefix);
        if (next < 4096) {
            table[{prefix, pixels[i]}] = next++;
            // The decoder learns each string one code later than this side, so the width grows
            // only once next has passed the power of two: adding code 31 keeps 5 bits, adding code
            // 32 moves to 6.
            if (next > (1 << width) && width < 12) ++width;
        } else {
            // All 12-bit codes are taken. The clear code must go out at the old width, before the
            // width is reset.
            put(clear);
            table.clear();
            next = clear + 2;
            width = minCodeSize + 1;
        }
        // The pixel that broke the match has not been written yet; it starts the next string.
        prefix = pixels[i];
    }
    if (prefix >= 0) put(prefix);
    put(clear + 1);
    // Writes the last partial byte, its unused high bits zero.
    if (bits > 0) out += char(buffer & 0xFF);
    return out;
}

// 240x320, 8 frames of moving bands in 16 colours, 100 ms each.
std::string screenGif() {
    const int w = 240, h = 320, frames = 8;
    std::string gif = "GIF89a";
    // Sizes are stored low byte first: 320 goes out as 0x40, 0x01.
    gif += char(w & 0xFF), gif += char(w >> 8), gif += char(h & 0xFF), gif += char(h >> 8);
    // The low three bits of 0xF3 hold 3, announcing 2^(3 + 1) = 16 palette entries, as many as the
    // next loop writes.
    gif += char(0xF3), gif += '\0', gif += '\0';
    for (int i = 0; i < 16; ++i) gif += char(i * 16), gif += char(255 - i * 16), gif += char(i * 8);
    for (int f = 0; f < frames; ++f) {
        // The length is passed because the literal contains zero bytes, which would otherwise end
        // the string early. The delay 0x0A counts hundredths of a second.
        gif += std::string("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8);
        gif += std::string("\x2C\0\0\0\0", 5);
        gif += char(w & 0xFF), gif += char(w >> 8), gif += char(h & 0xFF), gif += char(h >> 8);
        // The code size written here must equal the one given to lzwCompress below.
        gif += '\0', gif += char(4);
        std::vector<uint8_t> pixels(size_t(w * h));
        // Bands are 15 wide, step every 40 rows and move 7 pixels per frame: in frame 1, x = 20
        // and y = 50 give 27 / 15 + 50 / 40 = 2. The modulus keeps each value inside the palette.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels[size_t(y * w + x)] = uint8_t(((x + f * 7) / 15 + y / 40) % 16);
        std::string data = lzwCompress(pixels, 4);
        // A block's length is a single byte, so the data is cut up: 600 bytes become 255, 255 and
        // 90. A zero length ends the frame's data.
        for (size_t i = 0; i < data.size(); i += 255) {
            size_t n = std::min<size_t>(255, data.size() - i);
            gif += char(n);
            gif += data.substr(i, n);
        }
        gif += '\0';
    }
    return gif + ";";
}

void BM_GifDecodeScreenSized(benchmark::State& state) {
    const std::string gif = screenGif();
    for (auto _ : state) {
        auto decoded = decodeGif(reinterpret_cast<const uint8_t*>(gif.data()), gif.size());
        // The 8 must match the frame count in screenGif. A bad decode is reported as an error
        // rather than as a time.
        if (!decoded || decoded->frames.size() != 8) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(gif.size()));
}
BENCHMARK(BM_GifDecodeScreenSized)->Unit(benchmark::kMillisecond);

// Holds either an icon grid or the mixed widgets, as the flag says, so both paint benchmarks share
// the same display setup and teardown.
struct WidgetForm {
    explicit WidgetForm(bool grid) {
        display.createBackBuffer(240, 320);
        setTheDisplay(&display);
        initScreenMetrics(240, 320);
        displayRect() = plat::Rect{0, 0, 240, 320};
        form = std::make_unique<Form>(u"bench", createFormStyle().get());
        if (grid) {
            std::vector<ImagePtr> cells;
            // Adding i changes only the lowest byte, from 0x99 to 0xA1, so each cell has its own
            // colour.
            for (int i = 0; i < 9; ++i)
                cells.push_back(std::make_shared<plat::Bitmap>(48, 48, 0xFF336699u + i));
            form->append(new GridMenuItem(cells, {}, u"bench", createGridMenuStyle().get()));
        } else {
            fillWidgets();
        }
        display.setCurrent(form.get(), true);
        fitCurrentScreen();
    }
    void fillWidgets() {
        for (int i = 0; i < 3; ++i) {
            form->append(new ButtonItem(plat::format(u"按钮%d", i), createButtonStyle().get()));
            form->append(new HyperlinkItem(u"今日要闻 沪深两市成交放大", u"u",
                                           createHyperlinkStyle().get()));
            form->append(
                new ProgressBarItem(u"", true, 100, 30 * i, createProgressBarStyle().get()));
            form->append(new RuleItem(0, 1, 0xFFFFFF, createRuleStyle().get()));
        }
        auto* list = new BulletList();
        list->setListType(BulletList::DECIMAL);
        for (int i = 0; i < 5; ++i)
            list->add(new StringItem(u"", u"列表条目", createStringItemStyle().get()));
        form->append(list);
    }
    ~WidgetForm() {
        display.setCurrent(form.get(), false);
        setTheDisplay(nullptr);
    }

    // Must stay ahead of the form, which is then destroyed first.
    Display display;
    std::unique_ptr<Form> form;
};

// The paint before the loop lets work done only once, such as filling the grid's cell cache, stay
// out of the time.
void paintLoop(benchmark::State& state, WidgetForm& f) {
    Graphics* g = f.display.getBackBufferGraphics();
    f.form->paint(g);
    for (auto _ : state) {
        f.form->paint(g);
        benchmark::ClobberMemory();
    }
}

void BM_BasicWidgetsFormPaint(benchmark::State& state) {
    WidgetForm f(false);
    paintLoop(state, f);
}
BENCHMARK(BM_BasicWidgetsFormPaint)->Unit(benchmark::kMicrosecond);

void BM_GridMenuPaintFromItsCache(benchmark::State& state) {
    WidgetForm f(true);
    paintLoop(state, f);
}
BENCHMARK(BM_GridMenuPaintFromItsCache)->Unit(benchmark::kMicrosecond);

}  // namespace
