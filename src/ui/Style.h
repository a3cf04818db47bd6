// The passive style record every widget takes its look from: painters, font, colours,
// spacing, layout flags and a bag of numbered properties. Styles are reference counted: the
// items, screens and styles that keep one hold a StyleRef, so a page's styles go with its
// widgets, a style shared by widgets of two pages lives while either keeps it, and the
// shared default styles (held by their getters) live for the process.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "platform/Dc.h"
#include "platform/Gdi.h"
#include "platform/Str.h"
#include "ui/StylePropertyId.h"
#include "ui/StyleRef.h"
#include "util/LiveCount.h"

class Background;
class Border;
class ItemView;

// A colour that widgets read through getValue.
class ColorValue {
  public:
    explicit ColorValue(plat::COLORREF v = 0, bool dyn = false) : value(v), dynamic(dyn) {}
    plat::COLORREF getValue() const { return value; }
    bool operator==(const ColorValue&) const = default;

    plat::COLORREF value;
    bool dynamic;
};

// A number or colour held in the property bag.
struct StyleIntValue {
    int value = 0;
    bool operator==(const StyleIntValue&) const = default;
};

// A flag or small code held in the property bag (the style sheet's bare integers).
struct StyleBoxedInt {
    int value = 0;
    bool operator==(const StyleBoxedInt&) const = default;
};

class Style;

// One value of the bag. std::monostate is an id present with no value.
using StyleValue =
    std::variant<std::monostate, StyleIntValue, StyleBoxedInt, plat::WString, ColorValue, StyleRef,
                 std::shared_ptr<Background>, std::shared_ptr<Border>, std::shared_ptr<ItemView>>;

// The variant's alternatives in StyleValueKind order.
static_assert(std::variant_size_v<StyleValue> == size_t(StyleValueKind::Count));
template <StyleValueKind K>
using StyleValueOf = std::variant_alternative_t<size_t(K), StyleValue>;
static_assert(std::is_same_v<StyleValueOf<StyleValueKind::Int>, StyleIntValue>);
static_assert(std::is_same_v<StyleValueOf<StyleValueKind::Flag>, StyleBoxedInt>);
static_assert(std::is_same_v<StyleValueOf<StyleValueKind::Text>, plat::WString>);
static_assert(std::is_same_v<StyleValueOf<StyleValueKind::Color>, ColorValue>);
static_assert(std::is_same_v<StyleValueOf<StyleValueKind::SubStyle>, StyleRef>);
static_assert(
    std::is_same_v<StyleValueOf<StyleValueKind::Background>, std::shared_ptr<Background>>);
static_assert(std::is_same_v<StyleValueOf<StyleValueKind::Border>, std::shared_ptr<Border>>);
static_assert(std::is_same_v<StyleValueOf<StyleValueKind::View>, std::shared_ptr<ItemView>>);

struct StyleProperty {
    StylePropertyId id;
    StyleValue value;
};
using StyleProperties = std::vector<StyleProperty>;

class Style {
  public:
    Style() = default;
    // Note the argument order: margins left, right, top, bottom; paddings left, right, top,
    // bottom, then vertical and horizontal.
    Style(int marginLeft, int marginRight, int marginTop, int marginBottom, int paddingLeft,
          int paddingRight, int paddingTop, int paddingBottom, int paddingVertical,
          int paddingHorizontal, int layout, plat::COLORREF fontColor,
          std::optional<ColorValue> fontColorValue, plat::FontPtr font,
          std::shared_ptr<Background> background, std::shared_ptr<Border> border,
          StyleProperties properties = {});

    plat::COLORREF getColor() const {
        return fontColorValue ? fontColorValue->getValue() : fontColor;
    }

    // Lookup: the first entry with the id, or null when absent.
    const StyleValue* getProperty(StylePropertyId id) const;
    const StyleValue* findProperty(StylePropertyId id) const { return getProperty(id); }
    bool hasProperty(StylePropertyId id) const { return getProperty(id) != nullptr; }

    // Typed reads; a value of another kind reads as absent.
    template <class T>
    const T* get(StylePropertyId id) const {
        const StyleValue* v = getProperty(id);
        return v ? std::get_if<T>(v) : nullptr;
    }
    // The number of a StyleIntValue or a StyleBoxedInt.
    std::optional<int> getIntProperty(StylePropertyId id) const;
    // The text, or empty when absent or without a value.
    plat::WString getPropertyText(StylePropertyId id) const;
    Style* getStyleProperty(StylePropertyId id) const;
    Background* getBackgroundProperty(StylePropertyId id) const;
    Border* getBorderProperty(StylePropertyId id) const;
    std::shared_ptr<ItemView> getViewProperty(StylePropertyId id) const;
    const ColorValue* getColorProperty(StylePropertyId id) const;

    // Stores the value under the id: overwrites the first entry with that id, else appends.
    // A value whose kind does not match the id's kind is refused (returns false).
    bool setProperty(StylePropertyId id, StyleValue value);
    const StyleProperties& properties() const { return bag; }

    // Styles alive in the process, the shared default styles included.
    static size_t liveCount() { return LiveCount<Style>::alive(); }
    // Keeps the style alive for the rest of the process (the shared default styles).
    static Style* keepForever(const StyleRef& s);

    std::shared_ptr<Background> background;
    std::shared_ptr<Border> border;
    plat::FontPtr font;  // null: the widget's own default
    plat::COLORREF fontColor = 0;
    std::optional<ColorValue> fontColorValue;
    int paddingLeft = 0, paddingTop = 0, paddingRight = 0, paddingBottom = 0;
    int paddingVertical = 0, paddingHorizontal = 0;
    int marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
    int layout = 0;

  private:
    friend void retainStyle(Style*);
    friend void releaseStyle(Style*);
    // The holders of this style; a copy starts with none of its own.
    struct Holders {
        Holders() = default;
        Holders(const Holders&) {}
        Holders& operator=(const Holders&) { return *this; }
        mutable std::atomic<int> count{0};
    };
    LiveCount<Style> liveCount_;
    Holders holders;
    StyleProperties bag;
};

// The union of rectangles of animated items that need repainting.
class RepaintRegion {
  public:
    void add(int x, int y, int width, int height);

    int left = 0, top = 0, right = 0, bottom = 0;
    bool changed = false;
};
