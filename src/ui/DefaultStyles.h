// The look of every widget kind before any style sheet applies: one factory per kind that
// returns a fresh style (so a tag handler may change it freely), and the few styles that
// all widgets share, built on first use, kept for the process and never changed afterwards. Theme
// colours are read from the engine's settings (ScreenHost) each time a factory runs.
#pragma once

#include <memory>

#include "ui/Style.h"

class Background;

// --- shared styles ---
// The style of an item that has none: all spacing 0, colour 0xFFFFFF, the default font.
Style* defaultItemStyle();
// The focused style used when no item on the way up has one: white text, black frame.
Style* defaultFocusedStyle();
// The label style with the built-in label colour.
Style* defaultLabelStyle();
// The one-line strip of soft-key command items.
Style* softKeyBarStyle();
// The screen of a combo box's popup list (property 245 of the combo-box style).
Style* comboPopupScreenStyle();
// Pages of a tabbed form whose style lacks property 20082.
Style* tabPageStyle();
// The three tab-bar styles: 0 white with a frame, 1 highlighted with a frame, 2 bare.
Style* tabBarStyle(int which);
Style* gifItemStyle();
// The children of an InlineContainer made without a style.
Style* defaultInlineStyle();
// The round background under property 79 of the text-field styles.
std::shared_ptr<Background> textFieldRoundBackground();

// Sizes of the combo box and its popup (5, 9 and 2 pixels on every screen).
constexpr int kComboMetricLarge = 5;
constexpr int kComboMetricWide = 9;
constexpr int kComboMetricSmall = 2;

// --- factories: each returns a new style, held by the caller ---
StyleRef createStringItemStyle();
StyleRef createHyperlinkStyle();
StyleRef createImageItemStyle();
StyleRef createRuleStyle();
StyleRef createFormStyle();
StyleRef createMarqueeStyle();
StyleRef createProgressBarStyle();
StyleRef createTextFieldStyle();
StyleRef createChoiceGroupStyle();
// An option of a choice group; extraLayout (0x800 or 0) is added to the layout 0x1.
StyleRef createChoiceItemStyle(int extraLayout);
StyleRef createChoicePopupStyle();
StyleRef createComboBoxStyle();
StyleRef createComboListStyle();
StyleRef createGridMenuStyle();
StyleRef createListStyle();
StyleRef createTabbedFormStyle();
StyleRef createTabStyle();
StyleRef createTabItemStyle();
StyleRef createCommandItemStyle();
StyleRef createMenuCommandStyle();
StyleRef createSoftKeyCommandStyle();
StyleRef createTreeStyle();
StyleRef createTreeItemStyle();
StyleRef createRichTextStyle();
StyleRef createSimpleTableStyle();
StyleRef createFixTableStyle();
StyleRef createQuoteTableStyle();
StyleRef createTrustTableStyle();
StyleRef createAlertStyle();
StyleRef createDeleteListStyle();
// The label of any item; the colour is the theme's "sys-label-fc".
StyleRef createLabelStyle();
