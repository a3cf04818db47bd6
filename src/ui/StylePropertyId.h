// The numbered properties of a Style's bag with the kind of value each one holds. The
// numbers are those the style sheets, default styles and widgets agree on.
#pragma once

#include <cstddef>
#include <cstdint>

// Kinds of value; the order is that of the StyleValue alternatives (static_assert'ed there).
enum class StyleValueKind : uint8_t {
    None,        // present without a value; also the kind of "any" in the table
    Int,         // StyleIntValue: numbers and colours
    Flag,        // StyleBoxedInt: flags and small codes
    Text,        // file names and keywords
    Color,       // ColorValue
    SubStyle,    // another Style, held by the bag
    Background,  // a background painter
    Border,      // a border painter
    View,        // a layout view
    Count,
};

enum class StylePropertyId : int16_t {
    FocusedStyle = 1,
    TitleStyle = 2,
    Unused3 = 3,
    Columns = 4,
    ColumnWidths = 5,
    IconFile = 6,
    IconPosition = 7,
    ChoiceCheckedImage = 9,
    ChoiceUncheckedImage = 10,
    ChoiceSelectedImage = 11,
    ChoiceUnselectedImage = 12,
    TextFieldColor = 30,
    View = 39,
    TabColor = 47,
    Unused58 = 58,
    TextFieldBackground = 79,
    CaretBlink = 80,
    ContainerFlag = 85,
    Unused89 = 89,
    TabArrowUp = 102,
    TabArrowDown = 103,
    ScreenFlag116 = 116,
    Flag132 = 132,
    SubStyle142 = 142,
    SubStyle143 = 143,
    SubMenuIndicator = 146,
    Flag150 = 150,
    Value153 = 153,
    Value154 = 154,
    SearchImage = 190,
    Flag209 = 209,
    SubStyle244 = 244,
    PopupListScreenStyle = 245,
    TreeExpandImage = 254,
    TreeCollapseImage = 255,
    TextField285 = 285,
    PressedStyle = 292,
    Value305 = 305,
    Value307 = 307,
    Flag309 = 309,
    MakeVisible = 311,
    TableCellStyle = 332,
    InlineMarker = 3000,
    InlineBackground = 3010,
    InlineBorder = 3020,
    ComboBorder = 4010,
    ComboBackground = 4011,
    ComboColor = 4020,
    ComboSelectedColor = 4021,
    ChoiceMarkFill = 5010,
    ChoiceMarkInnerFill = 5011,
    TabStyle = 20081,
    TabPageOwnStyle = 20082,
    TableEvenRowColor = 20084,
    TableOddRowColor = 20085,
    TextIndent = 20086,
    TableColor20087 = 20087,
    MenuBackground = 20088,
    TableHeadColor = 20089,
    TableColor20810 = 20810,
    TableCellBackground = 20813,
    TableLineColor = 20814,
    TableScrollColor = 20815,
    TableVerticalLines = 20816,
    TableRowChoice = 20817,
    LineType = 20820,
    TableSelectedRowBackground = 20822,
    TableHeadFontColor = 20823,
    TableHorizontalLines = 20824,
    ScreenValue20830 = 20830,
    StatusBackground = 20831,
    StatusFontColor = 20832,
    ScreenValue20833 = 20833,
    ScreenValue20834 = 20834,
    ScreenValue20836 = 20836,
    ScreenColor20840 = 20840,
    MenuFontColor = 20841,
    ScreenValue20842 = 20842,
    TabSubStyle20850 = 20850,
    TabSubStyle20851 = 20851,
    GridFocusBorderColor = 20880,
    TableRowMarking = 20898,
    TableRowLineColor = 20899,
    Underline = 20900,
};

struct StylePropertyInfo {
    StylePropertyId id;
    StyleValueKind kind;  // None: any kind is accepted
};

// The kind of value an id holds; None for ids that take any value or are not in the table.
StyleValueKind stylePropertyKind(StylePropertyId id);
// The whole table, in id order.
const StylePropertyInfo* stylePropertyTable(size_t& count);
