/*
 * Tests PreferencesView over a PreferencesStore backed by FakeUserDefaults, with StoredHotkeys
 * using a fake grabber. It checks the section order and that each checkbox, picker and slider
 * writes its setting and follows changes assigned through the store. It also covers drag
 * throttling of writes, rows that depend on other settings, the tint swatches and HSB picker,
 * GradientSlider's pointer mapping, square hover highlights and the About version. Harness seeds
 * the defaults, then builds the store, the hotkeys and the view in that order, each from the one
 * before.
 */
#include "ui/views/preferences/PreferencesView.h"
#include "core/features/hotkeys/HotkeyNames.h"
#include "core/features/hotkeys/StoredHotkeys.h"
#include "core/models/PreferenceKeys.h"
#include "core/models/PreferenceSettings.h"
#include "core/services/PreferencesStore.h"
#include "fakes/FakeHotkeyGrabbing.h"
#include "fakes/FakeUserDefaults.h"
#include "ui/views/common/HoverHighlight.h"
#include "ui/views/common/PlainTextLabel.h"
#include "ui/views/preferences/GradientSlider.h"
#include "ui/views/preferences/HotkeyRecorder.h"
#include "ui/views/preferences/PanelTintBlock.h"
#include "ui/views/preferences/PanelTintPicker.h"
#include "ui/views/preferences/SettingSlider.h"
#include "ui/views/preferences/SettingsSection.h"
#include "ui/views/preferences/TintSwatch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

namespace K = PreferenceKeys;

// A settings view over its own store, shown as the settings window would show it.
struct Harness {
    explicit Harness(const QVariantMap& stored = {})
    {
        // Seeded before the store exists so the store starts from these values.
        defaults.values = stored;
        preferences = std::make_unique<PreferencesStore>(defaults);
        hotkeys = std::make_unique<StoredHotkeys>(*preferences, grabs);
        view = std::make_unique<PreferencesView>(PreferencesServices {
            .preferences = preferences.get(), .hotkeys = hotkeys.get(), .version = QStringLiteral("1.4 (27)") });
        view->resize(520, 720);
        view->show();
    }

    // Controls carry their preference key as object name; the result is nullptr when no child of
    // that type has it.
    template <typename Control> Control* control(const char* key) const
    {
        return view->findChild<Control*>(QLatin1String(key));
    }

    QStringList sectionTitles() const
    {
        // Lets pending layout and visibility changes run before positions are read.
        QCoreApplication::processEvents();
        QWidget* content = view->widget();
        QList<SettingsSection*> sections;
        // findChildren returns object-tree order, not screen order, hence the sort by each
        // section's vertical position inside the content widget.
        for (SettingsSection* section : content->findChildren<SettingsSection*>())
            if (section->isVisibleTo(content))
                sections.append(section);
        std::sort(sections.begin(), sections.end(), [content](SettingsSection* a, SettingsSection* b) {
            return a->mapTo(content, QPoint()).y() < b->mapTo(content, QPoint()).y();
        });
        QStringList titles;
        for (SettingsSection* section : sections)
            titles.append(section->title());
        return titles;
    }

    FakeUserDefaults defaults;
    std::unique_ptr<PreferencesStore> preferences;
    FakeHotkeyGrabbing grabs;
    std::unique_ptr<StoredHotkeys> hotkeys;
    std::unique_ptr<PreferencesView> view;
};

// The text in front of a control on its row.
QString rowLabel(const QWidget* control)
{
    // Looks only at direct children, so a label inside a nested part of the row is not taken; a
    // row without a PlainTextLabel gives an empty string.
    const QLabel* label = control->parentWidget()->findChild<PlainTextLabel*>(QString(), Qt::FindDirectChildrenOnly);
    return label ? label->text() : QString();
}

TEST(PreferencesView, ShowsItsSectionsInOrderAndTheHotkeysOnlyWhileTheyAreOn)
{
    Harness h;
    const QStringList withoutHotkeys { "General", "Appearance", "Start menu", "Features", "Taskbar menu", "System Tray",
        "About" };
    EXPECT_EQ(h.sectionTitles(), withoutHotkeys);

    // Turning hotkeys on adds the Hotkeys and Launch pinned apps sections just before About.
    h.control<QCheckBox>(K::globalHotkeysEnabled)->click();
    EXPECT_EQ(h.sectionTitles(),
        (QStringList { "General", "Appearance", "Start menu", "Features", "Taskbar menu", "System Tray", "Hotkeys",
            "Launch pinned apps", "About" }));
    QStringList labels;
    // Follows HotkeyNames::all() order and skips names with no editor in the view.
    for (const QString& name : HotkeyNames::all())
        if (auto* editor = h.view->findChild<QKeySequenceEdit*>(name))
            labels.append(rowLabel(editor));
    EXPECT_EQ(
        labels, (QStringList { "Toggle Start Menu", "Show Desktop", "1", "2", "3", "4", "5", "6", "7", "8", "9" }));

    // A QPointer turns null when its editor is deleted, which shows the row was removed rather
    // than hidden.
    QPointer<QKeySequenceEdit> recorder = h.view->findChild<QKeySequenceEdit*>(HotkeyNames::showDesktop());
    // Turning the setting off through the store instead of the checkbox also removes both
    // sections.
    EXPECT_TRUE(h.preferences->assignStored(K::globalHotkeysEnabled, false));
    EXPECT_EQ(h.sectionTitles(), withoutHotkeys);
    EXPECT_TRUE(recorder.isNull()) << "the recorders go with their sections";
}

TEST(PreferencesView, EveryToggleChangesItsSettingAndShowsEveryChangeOfIt)
{
    const std::pair<const char*, const char*> toggles[] = {
        { K::showFinderInRunningApps, "Show File Manager in running apps" },
        { K::launchAtLogin, "Launch at login" },
        { K::showRunningIndicators, "Show running indicators" },
        { K::showAppLabels, "Show app labels under icons" },
        { K::transparencyEnabled, "Transparency" },
        { K::windowPreviewsEnabled, "Window Previews" },
        { K::windowPreviewsMultipleOnly, "Only for apps with multiple windows" },
        { K::showDesktopEnabled, "Show Desktop" },
        { K::globalHotkeysEnabled, "Global Hotkeys" },
        { K::showRecentInMenu, "Recent items" },
        { K::showShortcutsInMenu, "Shortcuts" },
        { K::trayClockEnabled, "Clock" },
        { K::trayBatteryEnabled, "Battery" },
        { K::trayInputSourceEnabled, "Input source" },
        { K::trayVolumeEnabled, "Volume" },
        { K::trayWifiEnabled, "Wi-Fi" },
        { K::trayStatusItemsEnabled, "Show status icons of other applications" },
    };
    for (const auto& [key, label] : toggles) {
        SCOPED_TRACE(key);
        // The one dependent toggle needs its feature on to be used.
        Harness h({ { K::windowPreviewsEnabled, true } });
        auto* box = h.control<QCheckBox>(key);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text(), label);
        // Reads the current value through the Qt property that PreferenceSettings lists for the
        // key, so find() must know every key in the table.
        const bool before = h.preferences->property(PreferenceSettings::find(key)->property).toBool();
        EXPECT_EQ(box->isChecked(), before);

        box->click();
        // The box writes to the defaults on the click itself, with no pending delay.
        EXPECT_EQ(h.defaults.values.value(key), QVariant(!before)) << "stored at once";
        // Assigning the old value back through the store must move the box back.
        EXPECT_TRUE(h.preferences->assignStored(key, before)) << "as `pellux set` would";
        EXPECT_EQ(box->isChecked(), before);
    }
}

TEST(PreferencesView, EveryPickerOffersItsOptionsAndFollowsItsSetting)
{
    struct Case {
        const char* key;
        const char* label;
        QStringList titles;
        int chosen;
        QVariant stored; // what choosing it stores
        QString elsewhere; // assigned as stored text
        int shown; // the option then selected; -1 for none
    };
    // In the first row, Home then one Down selects index 1, "Top", and stores "top"; assigning
    // "right" then selects index 3. For the start button label, "" selects "None", while "Go"
    // matches no option and leaves index -1.
    const Case cases[] = {
        { K::position, "Position", { "Bottom", "Top", "Left", "Right" }, 1, "top", "right", 3 },
        { K::displayMode, "Show on", { "All displays", "Primary only" }, 1, "primary", "all", 0 },
        { K::menuButtonPlacement, "Menu button", { "Standard", "Before tray", "Opposite end" }, 2, "afterTray",
            "beforeTray", 1 },
        { K::startButtonLabel, "Start button label", { "None", "Menu", "Start", "Apps" }, 2, "Start", "", 0 },
        { K::startButtonLabel, "Start button label", { "None", "Menu", "Start", "Apps" }, 3, "Apps", "Go", -1 },
        { K::theme, "Theme", { "Automatic", "Light", "Dark" }, 2, "dark", "light", 1 },
        { K::activeIndicator, "Active app indicator", { "Underline", "Background", "Border" }, 2, "border",
            "background", 1 },
        { K::highlightStyle, "Highlight style", { "Mac", "Windows" }, 1, "windows", "mac", 0 },
        { K::menuWindowStyle, "Window style", { "Mac", "Windows" }, 1, "windows", "mac", 0 },
        { K::menuHeightMode, "Window height", { "Standard", "Full height" }, 1, "full", "standard", 0 },
        { K::searchFieldPosition, "Search field", { "Top", "Bottom" }, 0, "top", "bottom", 1 },
        { K::menuActionsSide, "Actions panel", { "Left", "Right" }, 0, "left", "right", 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Harness h;
        auto* box = h.control<QComboBox>(c.key);
        ASSERT_TRUE(box);
        EXPECT_EQ(rowLabel(box), c.label);
        QStringList titles;
        for (int i = 0; i < box->count(); ++i)
            titles.append(box->itemText(i));
        EXPECT_EQ(titles, c.titles);

        box->setFocus();
        // Home puts the selection on the first item, so the number of Down presses equals the
        // chosen index.
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < c.chosen; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        EXPECT_EQ(h.defaults.values.value(c.key), c.stored);

        EXPECT_TRUE(h.preferences->assignStored(c.key, c.elsewhere));
        EXPECT_EQ(box->currentIndex(), c.shown);
    }
}

TEST(PreferencesView, EverySliderCoversItsRangeAndFollowsItsSetting)
{
    struct Case {
        const char* key;
        const char* label;
        int steps;
        double stepped; // one step down from the stored value
        double elsewhere;
        int shown;
    };
    // Each row's stepped and shown values follow a linear map from slider position p. For example,
    // height is 40 + p with 32 steps, so 60 shows as 20; opacity is 0.2 + 0.8·p/1000, so 0.6 shows
    // as 500; padding is 0.2·p/1000.
    const Case cases[] = {
        { K::barHeight, "Height", 32, 47.0, 60.0, 20 },
        { K::iconScale, "Icon size", 1000, 0.6 + 0.6 * 666 / 1000, 0.9, 500 },
        { K::iconPadding, "Icon padding", 1000, 0.2 * 299 / 1000, 0.2, 1000 },
        { K::panelOpacity, "Panel opacity", 1000, 0.2 + 0.8 * 999 / 1000, 0.6, 500 },
        { K::panelBlurRadius, "Blur", 1000, 40.0 * 499 / 1000, 0.0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Padding is seeded to 0.06, that is position 300, so one step down stores 0.2·299/1000.
        Harness h({ { K::iconPadding, 0.06 } });
        auto* slider = h.control<QSlider>(c.key);
        ASSERT_TRUE(slider);
        EXPECT_EQ(rowLabel(slider), c.label);
        EXPECT_EQ(slider->maximum(), c.steps);

        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_Left);
        // A tolerance absorbs the rounding of the slider-to-value conversion.
        EXPECT_NEAR(h.defaults.values.value(c.key).toDouble(), c.stepped, 1e-9) << "a key stores at once";

        EXPECT_TRUE(h.preferences->assignStored(c.key, c.elsewhere));
        EXPECT_EQ(slider->value(), c.shown);
    }
}

TEST(PreferencesView, TheHeightSliderMovesInWholePointsWithItsEndsMarked)
{
    Harness h;
    auto* slider = h.control<QSlider>(K::barHeight);
    // A value of 8 out of 32 for height 48 means the range is 40 to 72 in one-point steps.
    EXPECT_EQ(slider->value() * 4, slider->maximum()) << "48 stands at a quarter";
    QStringList texts;
    for (QLabel* label : slider->parentWidget()->findChildren<QLabel*>())
        texts.append(label->text());
    // Lists the row label and the two end labels, in object-tree order.
    EXPECT_EQ(texts, (QStringList { "Height", "40", "72" }));
    for (const char* key : { K::iconScale, K::iconPadding }) {
        int marks = 0;
        for (QLabel* label : h.control<QSlider>(key)->parentWidget()->findChildren<QLabel*>())
            marks += label->pixmap().isNull() ? 0 : 1;
        EXPECT_EQ(marks, 2) << key << ": a symbol at each end";
    }
}

// Each assignment writes the settings file to disk: a drag must not write on every step.
TEST(PreferencesView, ADragReachesTheStoreNowAndThenAndItsEndAtOnce)
{
    Harness h;
    auto* slider = h.control<QSlider>(K::barHeight);
    const int writesBefore = h.defaults.writes;
    // Holding the slider down makes the following setValue calls take the drag path.
    slider->setSliderDown(true);
    QList<double> stored;
    // Each burst moves the slider ten steps and then pauses 150 ms; the store should see only the
    // burst's last value, for example position 10 giving 40 + 10 = 50.
    for (int burst = 0; burst < 3; ++burst) {
        for (int step = 1; step <= 10; ++step)
            slider->setValue(burst * 10 + step);
        QTest::qWait(150);
        stored.append(h.preferences->barHeight());
    }
    EXPECT_EQ(stored, (QList<double> { 50, 60, 70 })) << "the bars follow the drag";
    EXPECT_EQ(h.defaults.writes - writesBefore, 3) << "one write for each burst of steps";

    // Position 31 corresponds to 71 points, which must be stored the moment the slider is
    // released.
    slider->setValue(31);
    EXPECT_EQ(slider->value(), 31) << "the knob stays with the pointer";
    slider->setSliderDown(false);
    EXPECT_EQ(h.defaults.values.value(K::barHeight), QVariant(71.0)) << "the end is stored at once";
    QTest::qWait(150);
    // Waiting past the throttle interval shows that no delayed write is still pending.
    EXPECT_EQ(h.defaults.writes - writesBefore, 4) << "and nothing after it";
}

TEST(PreferencesView, DependentRowsFollowTheSettingTheyDependOn)
{
    // Non-default values make it visible that hiding the rows does not reset them.
    Harness h({ { K::panelOpacity, 0.5 }, { K::panelBlurRadius, 12.0 } });
    auto* opacity = h.view->findChild<QSlider*>(K::panelOpacity)->parentWidget();
    auto* blur = h.view->findChild<QSlider*>(K::panelBlurRadius)->parentWidget();
    EXPECT_TRUE(opacity->isVisible());
    // Transparency starts on, since the opacity row is visible; clicking turns it off and hides
    // both dependent rows.
    h.control<QCheckBox>(K::transparencyEnabled)->click();
    EXPECT_TRUE(opacity->isHidden());
    EXPECT_TRUE(blur->isHidden());
    EXPECT_EQ(h.preferences->panelOpacity(), 0.5) << "the values stay stored";
    EXPECT_EQ(h.preferences->panelBlurRadius(), 12.0);
    h.control<QCheckBox>(K::transparencyEnabled)->click();
    EXPECT_TRUE(opacity->isVisible());
    EXPECT_TRUE(blur->isVisible());

    auto* indicator = h.control<QComboBox>(K::activeIndicator);
    EXPECT_TRUE(indicator->isEnabled());
    // Turning running indicators off disables the choice of indicator style.
    h.control<QCheckBox>(K::showRunningIndicators)->click();
    EXPECT_FALSE(indicator->isEnabled());

    auto* multipleOnly = h.control<QCheckBox>(K::windowPreviewsMultipleOnly);
    EXPECT_FALSE(multipleOnly->isEnabled()) << "previews are off at first";
    // Comparing x positions in view coordinates checks the indentation.
    EXPECT_GT(multipleOnly->mapTo(h.view.get(), QPoint()).x(),
        h.control<QCheckBox>(K::windowPreviewsEnabled)->mapTo(h.view.get(), QPoint()).x())
        << "indented under the previews";
    h.control<QCheckBox>(K::windowPreviewsEnabled)->click();
    EXPECT_TRUE(multipleOnly->isEnabled());
}

TEST(PreferencesView, SwatchesAndNoneSetTheTint)
{
    Harness h;
    auto* block = h.view->findChild<PanelTintBlock*>();
    ASSERT_TRUE(block);
    // Collects the tint text of every swatch drawn as current.
    const auto current = [block] {
        QStringList tints;
        for (TintSwatch* swatch : block->swatches())
            if (swatch->isCurrent())
                tints.append(swatch->tint());
        return tints;
    };
    EXPECT_FALSE(block->noneButton()->isEnabled());
    EXPECT_TRUE(current().isEmpty());
    ASSERT_EQ(block->swatches().size(), 8);

    QTest::mouseClick(block->swatches().first(), Qt::LeftButton);
    // The first swatch stores its tint as uppercase hex including the alpha byte.
    EXPECT_EQ(h.defaults.values.value(K::panelTintHex), QVariant("0A84FF59"));
    EXPECT_EQ(current(), QStringList { "0A84FF59" });
    EXPECT_TRUE(block->noneButton()->isEnabled());

    // The same colour in lowercase marks no swatch, because a swatch matches only identical text.
    EXPECT_TRUE(h.preferences->assignStored(K::panelTintHex, "0a84ff59"));
    EXPECT_TRUE(current().isEmpty()) << "a ring only for the same text";

    QTest::mouseClick(block->noneButton(), Qt::LeftButton);
    // None stores an empty string and then disables itself.
    EXPECT_EQ(h.defaults.values.value(K::panelTintHex), QVariant(""));
    EXPECT_FALSE(block->noneButton()->isEnabled());
}

TEST(PreferencesView, TheTintSlidersWriteAPickedTintAndFollowTheStoredOne)
{
    Harness h;
    PanelTintPicker* picker = h.view->findChild<PanelTintBlock*>()->picker();
    GradientSlider* hue = picker->hueSlider();
    // The middle of the hue track, used for both press-and-release pairs below.
    const QPoint middle(hue->width() / 2, hue->height() / 2);

    QTest::mousePress(hue, Qt::LeftButton, {}, middle);
    QTest::mouseRelease(hue, Qt::LeftButton, {}, middle);
    const QString picked = h.preferences->panelTintHex();
    // The written tint ends in the alpha byte "59".
    EXPECT_TRUE(picked.endsWith("59")) << qPrintable(picked);
    const PanelTintPicker::Hsb components = PanelTintPicker::components(picked);
    EXPECT_NEAR(components.hue, 0.5, 0.01);
    // With no stored tint, saturation and brightness come from the fallback (0.8, 0.9), the same
    // values components() returns for an empty string.
    EXPECT_NEAR(components.saturation, 0.8, 0.01) << "a drag with no tint starts from the fallback";
    EXPECT_NEAR(components.brightness, 0.9, 0.01);

    EXPECT_TRUE(h.preferences->assignStored(K::panelTintHex, "FFFFFF40"));
    EXPECT_EQ(picker->saturationSlider()->value(), 0.0);
    EXPECT_EQ(picker->brightnessSlider()->value(), 1.0);
    QTest::mousePress(hue, Qt::LeftButton, {}, middle);
    QTest::mouseRelease(hue, Qt::LeftButton, {}, middle);
    // Moving the hue keeps saturation 0 and brightness 1, so the colour stays white, but the
    // written alpha is "59" even though the stored one was "40".
    EXPECT_EQ(h.preferences->panelTintHex(), "FFFFFF59") << "white stays white";
}

TEST(PanelTintPicker, ReadsTheComponentsOfATint)
{
    struct Case {
        const char* hex;
        PanelTintPicker::Hsb components;
    };
    // An empty, six-digit or unreadable text yields the fallback (0.6, 0.8, 0.9). A leading '#'
    // and lowercase are accepted, and the alpha byte does not affect the components; for example
    // "00FF0059" reads as pure green, hue 1/3.
    const Case cases[] = {
        { "", { 0.6, 0.8, 0.9 } },
        { "FF0000", { 0.6, 0.8, 0.9 } },
        { "nonsense", { 0.6, 0.8, 0.9 } },
        { "#ff000080", { 0.0, 1.0, 1.0 } },
        { "00FF0059", { 1.0 / 3, 1.0, 1.0 } },
        { "FFFFFF40", { 0.0, 0.0, 1.0 } },
        { "00000066", { 0.0, 0.0, 0.0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        const PanelTintPicker::Hsb read = PanelTintPicker::components(c.hex);
        EXPECT_NEAR(read.hue, c.components.hue, 1e-3);
        EXPECT_NEAR(read.saturation, c.components.saturation, 1e-3);
        EXPECT_NEAR(read.brightness, c.components.brightness, 1e-3);
    }
    // Writing a tint from components appends the alpha "59".
    EXPECT_EQ(PanelTintPicker::tintOf({ 0.0, 1.0, 1.0 }), "FF000059");
}

TEST(GradientSlider, APressPutsTheKnobsCentreUnderThePointer)
{
    // With width 214 the values fit a span of 214 − 14 = 200 pixels starting at x = 7. Thus x =
    // 107 gives (107 − 7)/200 = 0.5, and points outside the span clamp to 0 or 1.
    GradientSlider slider(14);
    slider.resize(214, 16);
    QList<double> edited;
    QObject::connect(&slider, &GradientSlider::valueEdited, [&](double value) { edited.append(value); });
    for (int x : { 107, 7, 0, 207, 300 })
        QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(x, 8));
    EXPECT_EQ(edited, (QList<double> { 0.5, 0.0, 0.0, 1.0, 1.0 }));

    // Dragging from 7 to 57 moves 50 of the 200 pixels, giving 0.25.
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(7, 8));
    QTest::mouseMove(&slider, QPoint(57, 8));
    EXPECT_TRUE(slider.isDragging());
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(57, 8));
    EXPECT_FALSE(slider.isDragging());
    EXPECT_EQ(slider.value(), 0.25);
}

// As inside a Start menu drawn with square corners.
TEST(PreferencesView, SquareHighlightsReachEveryRowAndRowsMadeLater)
{
    Harness h;
    // Set before the hotkey rows exist, so rows created afterwards must pick up the setting too.
    h.view->setSquareHighlights(true);
    h.control<QCheckBox>(K::globalHotkeysEnabled)->click();
    const QList<HoverHighlight*> highlights = h.view->widget()->findChildren<HoverHighlight*>();
    EXPECT_GT(highlights.size(), 40);
    EXPECT_TRUE(
        std::all_of(highlights.begin(), highlights.end(), [](auto* highlight) { return highlight->isSquare(); }));
    // The last launch-pinned row is among the rows created after the switch.
    EXPECT_TRUE(h.view->findChild<QKeySequenceEdit*>(HotkeyNames::launchPinned(9))
                    ->parentWidget()
                    ->findChild<HoverHighlight*>()
                    ->isSquare());
}

TEST(PreferencesView, AboutShowsTheVersionAndBuild)
{
    Harness h;
    auto* version = h.view->findChild<QLabel*>("version");
    ASSERT_TRUE(version);
    // Shows the version string passed in through PreferencesServices unchanged.
    EXPECT_EQ(version->text(), "1.4 (27)");
    EXPECT_EQ(rowLabel(version), "Version");
}

} // namespace
