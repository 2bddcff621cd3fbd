/*
 * Tests the volume tray item over the real VolumeService, which is fed by a scripted
 * FakeAudioSystem. It checks the item's symbol for each server state, its size in the bar, and how
 * the flyout's slider, mute button and output menu send requests back to the server. SetUp starts
 * the service, puts the item at the right end of a 400×48 bar after a stretch, and waits for
 * exposure. open clicks the item and returns its flyout content, which the tests search by object
 * name.
 */
#include "ui/views/tray/VolumeView.h"
#include "core/features/tray/volume/VolumeService.h"
#include "core/models/PreferenceKeys.h"
#include "core/services/PreferencesStore.h"
#include "fakes/FakeAudioSystem.h"
#include "fakes/FakeGlobalClickWatch.h"
#include "fakes/FakePanelWindowing.h"
#include "fakes/FakeUserDefaults.h"
#include "ui/views/common/SymbolButton.h"
#include "ui/views/tray/LevelSlider.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Builds a hardware sink whose description equals its name, so the output menu shows that name.
// muted defaults to false.
AudioSink card(quint32 index, const QString& name, double volume, bool muted = false)
{
    AudioSink sink;
    sink.index = index;
    sink.name = name;
    sink.description = name;
    sink.volume = volume;
    sink.muted = muted;
    sink.isHardware = true;
    return sink;
}

// The volume item on a bar of its own, over the real service and a scripted sound server.
class VolumeViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        environment.windowing = &windowing;
        environment.clickWatch = &clickWatch;
        service.start();
        bar.setGeometry(0, 700, 400, 48);
        auto* row = new QHBoxLayout(&bar);
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch(1);
        // The factory returns the fixture's environment by value on every call, each copy pointing
        // at the fakes set above.
        item = new VolumeView(service, prefs, [this] { return environment; });
        row->addWidget(item);
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    }

    QWidget* open()
    {
        // The flyout content is read straight after the click, with no event wait.
        QTest::mouseClick(item, Qt::LeftButton);
        return item->flyoutContent();
    }

    FakeUserDefaults defaults;
    PreferencesStore prefs { defaults };
    FakeAudioSystem audio;
    VolumeService service { audio };
    FakePanelWindowing windowing;
    FakeGlobalClickWatch clickWatch;
    FlyoutEnvironment environment;
    QWidget bar;
    VolumeView* item = nullptr;
};

TEST_F(VolumeViewTest, TheSpeakerShowsTheLevelOrNoLevelWhileTheServerIsAway)
{
    EXPECT_EQ(item->symbol(), "speaker.fill") << "nothing connected yet";
    audio.serve({ card(1, "analog", 0.5) }, "analog");
    EXPECT_EQ(item->symbol(), "speaker.wave.2.fill");
    emit audio.sinksChanged({ card(1, "analog", 0.5, true) });
    EXPECT_EQ(item->symbol(), "speaker.slash.fill");
    // goAway stands for the server leaving. The symbol drops back to the speaker with no level,
    // and the tooltip becomes the plain label.
    audio.goAway();
    EXPECT_EQ(item->symbol(), "speaker.fill");
    EXPECT_EQ(item->toolTip(), "Volume");
}

TEST_F(VolumeViewTest, FillsTheBarsThicknessInBothOrientations)
{
    EXPECT_EQ(item->height(), bar.height());
    // Along a bottom bar the item fills the bar's height and takes the fixed icon length as its
    // width.
    EXPECT_EQ(item->width(), TrayItemButton::iconItemLength);

    prefs.setPosition(BarPosition::Left);
    // The short wait lets the position change reach the item before its size policy is read. On a
    // left bar the item expands across the bar and stays fixed along it.
    QTest::qWait(20);
    EXPECT_EQ(item->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(item->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
}

TEST_F(VolumeViewTest, TheFlyoutsSliderMuteButtonAndOutputMenuDriveTheService)
{
    audio.serve({ card(1, "analog", 0.5), card(4, "hdmi", 0.8) }, "analog");
    QWidget* content = open();
    ASSERT_TRUE(content);
    auto* level = content->findChild<LevelSlider*>("level");
    auto* mute = content->findChild<SymbolButton*>("mute");
    auto* output = content->findChild<QComboBox*>("output");
    ASSERT_TRUE(level && mute && output);
    EXPECT_DOUBLE_EQ(level->level(), 0.5);
    EXPECT_EQ(mute->toolTip(), "Mute");

    // A click 2 px from the right end must jump the level almost to the top, so the last request
    // exceeds 0.95 rather than stepping toward it.
    QTest::mouseClick(level, Qt::LeftButton, {}, QPoint(level->width() - 2, level->height() / 2));
    ASSERT_FALSE(audio.volumeRequests.isEmpty());
    EXPECT_GT(audio.volumeRequests.last().level, 0.95) << "a click jumps to where it lands";

    QTest::mouseClick(mute, Qt::LeftButton);
    ASSERT_EQ(audio.muteRequests.size(), 1);
    EXPECT_TRUE(audio.muteRequests[0].muted);
    EXPECT_EQ(mute->toolTip(), "Unmute");

    ASSERT_TRUE(output->isVisible());
    EXPECT_EQ(output->count(), 2);
    EXPECT_EQ(output->currentText(), "analog");
    // setCurrentIndex does not emit activated, which Qt emits only for user choices, so the test
    // emits it by hand. Index 1 is the hdmi sink, whose index is 4.
    output->setCurrentIndex(1);
    emit output->activated(1);
    EXPECT_EQ(audio.defaultSinkRequests, QList<quint32> { 4 });
    EXPECT_EQ(output->currentText(), "hdmi") << "until the server says otherwise";
    // After the server names analog and then hdmi, the menu shows hdmi, the last default named.
    emit audio.defaultSinkChanged("analog");
    emit audio.defaultSinkChanged("hdmi");
    EXPECT_EQ(output->currentText(), "hdmi");
}

TEST_F(VolumeViewTest, OneDeviceOffersNoMenuAndNoServerOffersNoSlider)
{
    audio.serve({ card(1, "analog", 0.5) }, "analog");
    QWidget* content = open();
    ASSERT_TRUE(content);
    // With a single device the output menu stays hidden. Once the server is gone, the slider and
    // the mute button are disabled.
    EXPECT_FALSE(content->findChild<QComboBox*>("output")->isVisible());
    audio.goAway();
    EXPECT_FALSE(content->findChild<LevelSlider*>("level")->isEnabled());
    EXPECT_FALSE(content->findChild<SymbolButton*>("mute")->isEnabled());
}

TEST_F(VolumeViewTest, LevelsEchoedWhileTheHandleIsHeldDoNotMoveIt)
{
    audio.serve({ card(1, "analog", 0.5) }, "analog");
    auto* level = open()->findChild<LevelSlider*>("level");
    // While the handle is held, a server level of 0.2 must leave the slider at 900. After release,
    // 0.3 shows as 300, which puts a level of 1.0 at 1000 slider steps.
    level->setSliderDown(true);
    level->setValue(900);
    emit audio.sinksChanged({ card(1, "analog", 0.2) });
    EXPECT_EQ(level->value(), 900);
    level->setSliderDown(false);
    emit audio.sinksChanged({ card(1, "analog", 0.3) });
    EXPECT_EQ(level->value(), 300);
}

} // namespace
