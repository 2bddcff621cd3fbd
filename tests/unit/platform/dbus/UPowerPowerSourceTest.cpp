/*
 * Covers how UPower's display device becomes a BatteryState and how UPowerPowerSource chooses
 * between UPower and a fallback source. UPowerDevice::batteryState is checked case by case on
 * property maps built by device(). The source tests run a python-dbusmock UPower on a private
 * system bus, where setDisplayDevice and setOnBattery change the mock. read() asks the source for
 * one reading and waits for it, and the CountingSource fallback's request count shows whether an
 * answer came from UPower.
 */
#include "platform/dbus/UPowerPowerSource.h"
#include "platform/dbus/UPowerDevice.h"
#include "support/PrivateBus.h"

#include <QDBusInterface>
#include <QDBusMetaType>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

namespace {

// The display device's properties with the types a well-formed reply carries: bool presence, uint
// Type and State, double Percentage. Type 2u is the kind the cases below treat as the machine's
// battery.
QVariantMap device(
    const QVariant& percentage, const QVariant& state, const QVariant& present = true, const QVariant& type = 2u)
{
    return { { "IsPresent", present }, { "Type", type }, { "Percentage", percentage }, { "State", state } };
}

struct PropertiesCase {
    const char* name;
    QVariantMap device;
    QVariant onBattery;
    // std::nullopt where the map must give no reading.
    std::optional<BatteryState> expected;
};

TEST(UPowerDeviceTest, BatteryStateFromTheDisplayDevice)
{
    // The expected values show the rules: the percentage is rounded (57.4 gives 57, 57.5 gives 58)
    // and clamped to 0..100. The flag is true for states 1, 4 and 5, and for any state when
    // OnBattery is false. Absent, textual or NaN percentages, a missing battery, another device
    // type, or presence or type of the wrong D-Bus type give no reading. A state or OnBattery of
    // the wrong type only counts as not charging.
    const PropertiesCase cases[] = {
        { "discharging on battery", device(57.4, 2u), true, BatteryState { 57, false } },
        { "charging", device(57.5, 1u), true, BatteryState { 58, true } },
        { "full on mains", device(100.0, 4u), false, BatteryState { 100, true } },
        { "on mains, state unknown", device(80.0, 0u), false, BatteryState { 80, true } },
        { "pending charge", device(95.0, 5u), true, BatteryState { 95, true } },
        { "over 100 is clamped", device(112.0, 2u), true, BatteryState { 100, false } },
        { "below 0 is clamped", device(-4.0, 2u), true, BatteryState { 0, false } },
        { "no battery present", device(0.0, 0u, false, 0u), false, std::nullopt },
        { "a UPS, not the machine's battery", device(70.0, 2u, true, 3u), true, std::nullopt },
        { "not a number", device(std::numeric_limits<double>::quiet_NaN(), 2u), true, std::nullopt },
        { "percentage as text", device("57", 2u), true, std::nullopt },
        { "percentage missing", { { "IsPresent", true }, { "Type", 2u } }, true, std::nullopt },
        { "present as a number", device(57.0, 2u, 1), true, std::nullopt },
        { "type signed", device(57.0, 2u, true, 2), true, std::nullopt },
        { "state as text: not charging", device(57.0, "Charging"), true, BatteryState { 57, false } },
        { "on-battery as text: unknown", device(57.0, 2u), "false", BatteryState { 57, false } },
        { "no answer about mains", device(57.0, 2u), QVariant(), BatteryState { 57, false } },
    };
    for (const PropertiesCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UPowerDevice::batteryState(c.device, c.onBattery), c.expected);
    }
}

// The fallback, as the kernel's supplies would answer: a fixed reading, counted.
class CountingSource : public PowerSource {
public:
    void start() override { }
    void stop() override { }
    // Answers synchronously, so a reading from the fallback is there as soon as requestReading
    // returns.
    void requestReading() override
    {
        ++requests;
        emit readingArrived(BatteryState { 42, false });
    }
    int requests = 0;
};

TEST(UPowerPowerSourceWithoutBusTest, TheKernelAnswersWhenThereIsNoSystemBus)
{
    auto fallback = std::make_unique<CountingSource>();
    CountingSource* kernel = fallback.get();
    // A connection under an empty name is not connected, so the source has no system bus.
    UPowerPowerSource source([] { return QDBusConnection(QString()); }, std::move(fallback));
    std::optional<BatteryState> reading;
    QObject::connect(
        &source, &PowerSource::readingArrived, [&](std::optional<BatteryState> state) { reading = state; });
    source.start();
    source.requestReading();
    // Checked without waiting: the fallback's answer came within requestReading.
    EXPECT_EQ(reading, (BatteryState { 42, false }));
    EXPECT_EQ(kernel->requests, 1);
}

class UPowerPowerSourceTest : public PrivateSystemBusTest {
protected:
    void SetUp() override
    {
        PrivateSystemBusTest::SetUp();
        if (IsSkipped())
            return;
        connection = bus().connect("pellux");
        auto fallback = std::make_unique<CountingSource>();
        kernel = fallback.get();
        // The supplier returns the fixture's connection; readings are collected in the order they
        // arrive.
        source = std::make_unique<UPowerPowerSource>([this] { return connection; }, std::move(fallback));
        QObject::connect(source.get(), &PowerSource::readingArrived,
            [this](std::optional<BatteryState> state) { readings.append(state); });
    }

    bool startUPower(const QString& parameters = R"({"OnBattery": true})")
    {
        if (!bus().startMockTemplate("upower", "org.freedesktop.UPower", parameters))
            return false;
        // python-dbusmock's control interface, on a connection of its own.
        control = std::make_unique<QDBusInterface>(
            "org.freedesktop.UPower", "/org/freedesktop/UPower", "org.freedesktop.DBus.Mock", bus().connect("control"));
        return true;
    }

    // The display device as UPower composes it: kind battery, the given state and charge.
    void setDisplayDevice(uint state, double percentage)
    {
        // Only state and percentage vary between tests; the remaining arguments stay fixed.
        const QDBusMessage reply = control->call("SetupDisplayDevice", 2u, state, percentage, percentage, 100.0, 10.0,
            qint64(3600), qint64(0), true, QString("battery-good-symbolic"), 1u);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    void setOnBattery(bool onBattery)
    {
        QDBusInterface properties("org.freedesktop.UPower", "/org/freedesktop/UPower",
            "org.freedesktop.DBus.Properties", bus().connect("setter"));
        // Properties.Set takes its value as a variant, hence the QDBusVariant wrapping.
        const QDBusMessage reply = properties.call(
            "Set", "org.freedesktop.UPower", "OnBattery", QVariant::fromValue(QDBusVariant(onBattery)));
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    std::optional<BatteryState> read()
    {
        // Old readings are dropped first, so the result is the answer to this request. When none
        // arrives within five seconds, value(0) of the empty list gives std::nullopt.
        readings.clear();
        source->requestReading();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !readings.isEmpty(); }, 5'000));
        return readings.value(0);
    }

    QDBusConnection connection { QString() };
    CountingSource* kernel = nullptr;
    std::unique_ptr<UPowerPowerSource> source;
    std::unique_ptr<QDBusInterface> control;
    QList<std::optional<BatteryState>> readings;
};

TEST_F(UPowerPowerSourceTest, ReadsTheDisplayDeviceAndHearsAPlugAtOnce)
{
    if (!startUPower())
        GTEST_SKIP() << "python3-dbusmock is not installed";
    setDisplayDevice(2, 64.0);
    source->start();
    // State 2 at 64 percent while on battery reads as 64, not charging.
    EXPECT_EQ(read(), (BatteryState { 64, false }));

    QSignalSpy changes(source.get(), &PowerSource::changed);
    // Plugging in is announced through changed, and the next reading turns the flag on at an
    // unchanged 64.
    setOnBattery(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !changes.isEmpty(); }, 5'000));
    EXPECT_EQ(read(), (BatteryState { 64, true }));
    changes.clear();
    setDisplayDevice(1, 65.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !changes.isEmpty(); }, 5'000));
    EXPECT_EQ(read(), (BatteryState { 65, true }));
    // With UPower present the fallback was not asked once.
    EXPECT_EQ(kernel->requests, 0);
}

TEST_F(UPowerPowerSourceTest, ADesktopWithoutBatteryHasNoReading)
{
    if (!startUPower(R"({"OnBattery": false})"))
        GTEST_SKIP() << "python3-dbusmock is not installed";
    source->start();
    // UPower reports no battery here, and that answer stands: the fallback isn't asked either.
    EXPECT_EQ(read(), std::nullopt);
    EXPECT_EQ(kernel->requests, 0);
}

TEST_F(UPowerPowerSourceTest, WithoutUPowerTheKernelAnswersAndUPowerArrivingIsTold)
{
    source->start();
    EXPECT_EQ(read(), (BatteryState { 42, false }));
    EXPECT_EQ(kernel->requests, 1);

    // The spy exists before UPower starts, so the announcement of its arrival can't be missed.
    QSignalSpy changes(source.get(), &PowerSource::changed);
    if (!startUPower())
        GTEST_SKIP() << "python3-dbusmock is not installed";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !changes.isEmpty(); }, 5'000));
    setDisplayDevice(2, 30.0);
    // After UPower arrives, readings come from its display device.
    EXPECT_EQ(read(), (BatteryState { 30, false }));
}

} // namespace
