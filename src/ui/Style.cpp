/*
 * Counts the holders of a style and serves its property bag, a vector searched from the front.
 * Writes go through setProperty, which checks the value against the id's kind and keeps one entry
 * per id. The typed getters read through getProperty and give null, empty or nullopt when the id
 * is missing or holds another alternative. The raw pointers they return point into the bag or at
 * something it holds, so a later setProperty can leave them dangling.
 */
#include "ui/Style.h"

namespace {

// Works because a variant's index equals the number of its StyleValueKind, which the header
// asserts. Columns wants Int (1), so a StyleIntValue (index 1) passes and a StyleBoxedInt (index
// 2) is refused.
bool kindMatches(StylePropertyId id, const StyleValue& value) {
    StyleValueKind want = stylePropertyKind(id);
    // A monostate (index 0) fits every id, and an id of kind None takes any value.
    if (want == StyleValueKind::None || value.index() == 0) return true;
    return value.index() == size_t(want);
}

}  // namespace

void retainStyle(Style* s) {
    s->holders.count.fetch_add(1, std::memory_order_relaxed);
}

void releaseStyle(Style* s) {
    // fetch_sub returns the count before the decrement, so 1 means the last holder. The
    // acquire-release order makes the other holders' writes visible before the delete.
    if (s->holders.count.fetch_sub(1, std::memory_order_acq_rel) == 1) delete s;
}

Style* Style::keepForever(const StyleRef& s) {
    // No release pairs with this reference, so the count cannot fall to zero.
    if (s) retainStyle(s.get());
    return s.get();
}

Style::Style(int mL, int mR, int mT, int mB, int pL, int pR, int pT, int pB, int pV, int pH,
             int layoutFlags, plat::COLORREF colour, std::optional<ColorValue> colourValue,
             plat::FontPtr textFont, std::shared_ptr<Background> bg, std::shared_ptr<Border> br,
             StyleProperties props)
    : background(std::move(bg)),
      border(std::move(br)),
      font(std::move(textFont)),
      fontColor(colour),
      fontColorValue(colourValue),
      paddingLeft(pL),
      paddingTop(pT),
      paddingRight(pR),
      paddingBottom(pB),
      paddingVertical(pV),
      paddingHorizontal(pH),
      marginLeft(mL),
      marginTop(mT),
      marginRight(mR),
      marginBottom(mB),
      layout(layoutFlags) {
    // Built through setProperty so that the kinds are checked and each id is held once.
    for (auto& p : props) setProperty(p.id, std::move(p.value));
}

const StyleValue* Style::getProperty(StylePropertyId id) const {
    for (const auto& p : bag)
        if (p.id == id) return &p.value;
    return nullptr;
}

std::optional<int> Style::getIntProperty(StylePropertyId id) const {
    if (auto* v = get<StyleIntValue>(id)) return v->value;
    if (auto* v = get<StyleBoxedInt>(id)) return v->value;
    return std::nullopt;
}

plat::WString Style::getPropertyText(StylePropertyId id) const {
    auto* v = get<plat::WString>(id);
    return v ? *v : plat::WString();
}

Style* Style::getStyleProperty(StylePropertyId id) const {
    auto* v = get<StyleRef>(id);
    return v ? v->get() : nullptr;
}

Background* Style::getBackgroundProperty(StylePropertyId id) const {
    auto* v = get<std::shared_ptr<Background>>(id);
    return v ? v->get() : nullptr;
}

Border* Style::getBorderProperty(StylePropertyId id) const {
    auto* v = get<std::shared_ptr<Border>>(id);
    return v ? v->get() : nullptr;
}

std::shared_ptr<ItemView> Style::getViewProperty(StylePropertyId id) const {
    auto* v = get<std::shared_ptr<ItemView>>(id);
    return v ? *v : nullptr;
}

const ColorValue* Style::getColorProperty(StylePropertyId id) const {
    return get<ColorValue>(id);
}

bool Style::setProperty(StylePropertyId id, StyleValue value) {
    // A refused value is dropped and the bag stays as it was.
    if (!kindMatches(id, value)) return false;
    for (auto& p : bag) {
        if (p.id == id) {
            p.value = std::move(value);
            return true;
        }
    }
    bag.push_back(StyleProperty{id, std::move(value)});
    return true;
}

// Right and bottom are kept as x + width and y + height. The region 10, 10, 20, 20 given (15, 5,
// 10, 5) becomes 10, 5, 25, 20.
void RepaintRegion::add(int x, int y, int width, int height) {
    if (left > x) left = x;
    if (top > y) top = y;
    if (right < x + width) right = x + width;
    if (bottom < y + height) bottom = y + height;
    changed = true;
}
