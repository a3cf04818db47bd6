/*
 * Maps each property id to the kind of value it may hold, from a constant table sorted by id.
 * Style::setProperty asks stylePropertyKind before it stores a value, so a row here decides what
 * the bag accepts. The lookup is a binary search, and a compile-time check stops the build when
 * the rows are out of order. The table is constant data, so it can be read during static
 * initialisation as well.
 */
#include "ui/StylePropertyId.h"

#include <algorithm>
#include <iterator>

namespace {

using Id = StylePropertyId;
using K = StyleValueKind;

// Every id the system uses with the kind of value it holds; None accepts any kind.
constexpr StylePropertyInfo kTable[] = {
    {Id::FocusedStyle, K::SubStyle},
    {Id::TitleStyle, K::SubStyle},
    {Id::Unused3, K::SubStyle},
    {Id::Columns, K::Int},
    {Id::ColumnWidths, K::Text},
    {Id::IconFile, K::Text},
    {Id::IconPosition, K::Int},
    {Id::ChoiceCheckedImage, K::Text},
    {Id::ChoiceUncheckedImage, K::Text},
    {Id::ChoiceSelectedImage, K::Text},
    {Id::ChoiceUnselectedImage, K::Text},
    {Id::TextFieldColor, K::Color},
    {Id::View, K::View},
    {Id::TabColor, K::Int},
    {Id::Unused58, K::Int},
    {Id::TextFieldBackground, K::Background},
    {Id::CaretBlink, K::Flag},
    {Id::ContainerFlag, K::Int},
    {Id::Unused89, K::Color},
    {Id::TabArrowUp, K::Text},
    {Id::TabArrowDown, K::Text},
    {Id::ScreenFlag116, K::Flag},
    {Id::Flag132, K::Flag},
    {Id::SubStyle142, K::SubStyle},
    {Id::SubStyle143, K::SubStyle},
    {Id::SubMenuIndicator, K::Text},
    {Id::Flag150, K::Flag},
    {Id::Value153, K::Int},
    {Id::Value154, K::Int},
    {Id::SearchImage, K::Text},
    {Id::Flag209, K::Flag},
    {Id::SubStyle244, K::SubStyle},
    {Id::PopupListScreenStyle, K::SubStyle},
    {Id::TreeExpandImage, K::Text},
    {Id::TreeCollapseImage, K::Text},
    {Id::TextField285, K::Int},
    {Id::PressedStyle, K::SubStyle},
    {Id::Value305, K::Int},
    {Id::Value307, K::Int},
    {Id::Flag309, K::Flag},
    {Id::MakeVisible, K::None},
    {Id::TableCellStyle, K::SubStyle},
    {Id::InlineMarker, K::Flag},
    {Id::InlineBackground, K::Background},
    {Id::InlineBorder, K::Border},
    {Id::ComboBorder, K::Border},
    {Id::ComboBackground, K::Background},
    {Id::ComboColor, K::Int},
    {Id::ComboSelectedColor, K::Int},
    {Id::ChoiceMarkFill, K::Int},
    {Id::ChoiceMarkInnerFill, K::Int},
    {Id::TabStyle, K::SubStyle},
    {Id::TabPageOwnStyle, K::None},
    {Id::TableEvenRowColor, K::Int},
    {Id::TableOddRowColor, K::Int},
    {Id::TextIndent, K::Int},
    {Id::TableColor20087, K::Int},
    {Id::MenuBackground, K::Background},
    {Id::TableHeadColor, K::Int},
    {Id::TableColor20810, K::Int},
    {Id::TableCellBackground, K::Int},
    {Id::TableLineColor, K::Int},
    {Id::TableScrollColor, K::Int},
    {Id::TableVerticalLines, K::Flag},
    {Id::TableRowChoice, K::Flag},
    {Id::LineType, K::Int},
    {Id::TableSelectedRowBackground, K::Int},
    {Id::TableHeadFontColor, K::Int},
    {Id::TableHorizontalLines, K::Flag},
    {Id::ScreenValue20830, K::None},
    {Id::StatusBackground, K::Int},
    {Id::StatusFontColor, K::Int},
    {Id::ScreenValue20833, K::None},
    {Id::ScreenValue20834, K::None},
    {Id::ScreenValue20836, K::None},
    {Id::ScreenColor20840, K::Int},
    {Id::MenuFontColor, K::Int},
    {Id::ScreenValue20842, K::None},
    {Id::TabSubStyle20850, K::SubStyle},
    {Id::TabSubStyle20851, K::SubStyle},
    {Id::GridFocusBorderColor, K::Int},
    {Id::TableRowMarking, K::Flag},
    {Id::TableRowLineColor, K::Int},
    {Id::Underline, K::Flag},
};

// Compares each row with the one before it and wants strictly rising ids, so a duplicate fails as
// well as a swap. With ColumnWidths (5) placed before Columns (4), the test 5 < 4 is false and the
// build stops.
constexpr bool sortedById() {
    for (size_t i = 1; i < std::size(kTable); ++i)
        if (!(kTable[i - 1].id < kTable[i].id)) return false;
    return true;
}
// A new id needs its row at its numeric place. Adding it to the enum alone still compiles, but its
// kind is then None and setProperty takes any value for it.
static_assert(sortedById(), "the property table must stay in id order (binary search)");

}  // namespace

// The caller cannot tell an unknown id from a listed one of kind None, such as MakeVisible; both
// accept everything.
StyleValueKind stylePropertyKind(StylePropertyId id) {
    auto it = std::lower_bound(std::begin(kTable), std::end(kTable), id,
                               [](const StylePropertyInfo& e, Id v) { return e.id < v; });
    // lower_bound finds the first row not below the id, which may be another id's row: 8 lands on
    // ChoiceCheckedImage (9) and the equality test turns that into None. An id above 20900 gives
    // the end, which must be tested before it is read.
    return it != std::end(kTable) && it->id == id ? it->kind : K::None;
}

// The pointer refers to static storage, so the caller must not free it; count is overwritten with
// the number of rows.
const StylePropertyInfo* stylePropertyTable(size_t& count) {
    count = std::size(kTable);
    return kTable;
}
