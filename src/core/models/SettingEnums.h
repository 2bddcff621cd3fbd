/*
 * Declares the enum-valued settings and, for each, its SettingEnumTraits. These give the raw text
 * stored for each case, the title pickers show, and the case that unknown or missing text falls
 * back to through SettingEnum::fromRawValue. Parsing compares only the raw text, so titles can
 * change without affecting stored values.
 */
#pragma once

#include "SettingEnum.h"

enum class BarPosition { Bottom, Top, Left, Right };
enum class DisplayMode { All, Primary };
enum class MenuButtonPlacement { Start, BeforeTray, AfterTray };
enum class AppTheme { Auto, Light, Dark };
enum class ActiveIndicatorStyle { Underline, Background, Border };
enum class HighlightStyle { Mac, Windows };
enum class MenuHeightMode { Standard, Full };
enum class SearchFieldPosition { Top, Bottom };
enum class MenuActionsSide { Left, Right };

bool isVertical(BarPosition position);
// The edge name a system dock would use for this bar position.
QString dockOrientation(BarPosition position);

template <> struct SettingEnumTraits<BarPosition> {
    // The array's size must equal the number of listed cases, because extra slots would be
    // zero-initialised entries with null raw text. Changing a raw string makes settings stored
    // under the old text fall back to Bottom.
    static constexpr std::array<SettingEnumCase<BarPosition>, 4> cases { {
        { BarPosition::Bottom, "bottom", "Bottom" },
        { BarPosition::Top, "top", "Top" },
        { BarPosition::Left, "left", "Left" },
        { BarPosition::Right, "right", "Right" },
    } };
    // Unknown text gives Bottom, the first case, as it does for most of these enums.
    static constexpr BarPosition fallback = BarPosition::Bottom;
};

template <> struct SettingEnumTraits<DisplayMode> {
    static constexpr std::array<SettingEnumCase<DisplayMode>, 2> cases { {
        { DisplayMode::All, "all", "All displays" },
        { DisplayMode::Primary, "primary", "Primary only" },
    } };
    static constexpr DisplayMode fallback = DisplayMode::All;
};

template <> struct SettingEnumTraits<MenuButtonPlacement> {
    // Titles need not echo the raw text: AfterTray is stored as "afterTray" but shown as "Opposite
    // end".
    static constexpr std::array<SettingEnumCase<MenuButtonPlacement>, 3> cases { {
        { MenuButtonPlacement::Start, "start", "Standard" },
        { MenuButtonPlacement::BeforeTray, "beforeTray", "Before tray" },
        { MenuButtonPlacement::AfterTray, "afterTray", "Opposite end" },
    } };
    static constexpr MenuButtonPlacement fallback = MenuButtonPlacement::Start;
};

template <> struct SettingEnumTraits<AppTheme> {
    static constexpr std::array<SettingEnumCase<AppTheme>, 3> cases { {
        { AppTheme::Auto, "auto", "Automatic" },
        { AppTheme::Light, "light", "Light" },
        { AppTheme::Dark, "dark", "Dark" },
    } };
    static constexpr AppTheme fallback = AppTheme::Auto;
};

template <> struct SettingEnumTraits<ActiveIndicatorStyle> {
    static constexpr std::array<SettingEnumCase<ActiveIndicatorStyle>, 3> cases { {
        { ActiveIndicatorStyle::Underline, "underline", "Underline" },
        { ActiveIndicatorStyle::Background, "background", "Background" },
        { ActiveIndicatorStyle::Border, "border", "Border" },
    } };
    static constexpr ActiveIndicatorStyle fallback = ActiveIndicatorStyle::Underline;
};

// Used by both highlightStyle and menuWindowStyle in the PreferenceSettings table.
template <> struct SettingEnumTraits<HighlightStyle> {
    static constexpr std::array<SettingEnumCase<HighlightStyle>, 2> cases { {
        { HighlightStyle::Mac, "mac", "Mac" },
        { HighlightStyle::Windows, "windows", "Windows" },
    } };
    static constexpr HighlightStyle fallback = HighlightStyle::Mac;
};

template <> struct SettingEnumTraits<MenuHeightMode> {
    static constexpr std::array<SettingEnumCase<MenuHeightMode>, 2> cases { {
        { MenuHeightMode::Standard, "standard", "Standard" },
        { MenuHeightMode::Full, "full", "Full height" },
    } };
    static constexpr MenuHeightMode fallback = MenuHeightMode::Standard;
};

template <> struct SettingEnumTraits<SearchFieldPosition> {
    static constexpr std::array<SettingEnumCase<SearchFieldPosition>, 2> cases { {
        { SearchFieldPosition::Top, "top", "Top" },
        { SearchFieldPosition::Bottom, "bottom", "Bottom" },
    } };
    // The fallback is Bottom even though Top is listed first, so unknown text gives the second
    // case in pickers.
    static constexpr SearchFieldPosition fallback = SearchFieldPosition::Bottom;
};

template <> struct SettingEnumTraits<MenuActionsSide> {
    static constexpr std::array<SettingEnumCase<MenuActionsSide>, 2> cases { {
        { MenuActionsSide::Left, "left", "Left" },
        { MenuActionsSide::Right, "right", "Right" },
    } };
    // Likewise Right, the second listed case, is what unknown text becomes.
    static constexpr MenuActionsSide fallback = MenuActionsSide::Right;
};
