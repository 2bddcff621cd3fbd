/*
 * Table test for PowerSupplies::read. Each case lays out a fake power_supply folder in a fresh
 * temporary folder, with one subfolder per supply and one file per attribute. The result is
 * compared with the expected optional BatteryState. Its number is the charge percentage, and its
 * flag is expected true in every case with a mains or USB supply online.
 */
#include "platform/sysfs/PowerSupplies.h"
#include "support/HostileFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Supply = QMap<QString, QByteArray>; // attribute -> content
using Supplies = QMap<QString, Supply>; // folder name -> attributes

// A FIFO in place of an attribute: a reader that opened it plainly would wait for good.
const QByteArray fifo = "<fifo>";

struct Case {
    const char* name;
    Supplies supplies;
    std::optional<BatteryState> expected;
};

// The contents end in a newline, as sysfs attributes do.
const Supply mainsOnline { { "type", "Mains\n" }, { "online", "1\n" } };
const Supply mainsOffline { { "type", "Mains\n" }, { "online", "0\n" } };

Supply battery(const QByteArray& capacity, const QByteArray& status)
{
    // The supply is marked present, so only capacity and status vary between cases.
    return { { "type", "Battery\n" }, { "present", "1\n" }, { "capacity", capacity }, { "status", status } };
}

const Case cases[] = {
    { "a laptop discharging", { { "AC", mainsOffline }, { "BAT0", battery("57\n", "Discharging\n") } },
        BatteryState { 57, false } },
    { "charging", { { "AC", mainsOnline }, { "BAT0", battery("57\n", "Charging\n") } }, BatteryState { 57, true } },
    { "full on mains: the bolt shows", { { "AC", mainsOnline }, { "BAT0", battery("100\n", "Full\n") } },
        BatteryState { 100, true } },
    { "a USB-C charger online",
        { { "ucsi", { { "type", "USB\n" }, { "online", "1\n" } } }, { "BAT0", battery("80\n", "Not charging\n") } },
        BatteryState { 80, true } },
    { "energy when there is no capacity",
        { { "BAT1",
            { { "type", "Battery\n" }, { "energy_now", "33000000\n" }, { "energy_full", "44000000\n" },
                { "status", "Discharging\n" } } } },
        BatteryState { 75, false } },
    { "charge counters",
        { { "BAT0", { { "type", "Battery\n" }, { "charge_now", "2500\n" }, { "charge_full", "5000\n" } } } },
        BatteryState { 50, false } },
    { "capacity over 100 is clamped", { { "BAT0", battery("104\n", "Discharging\n") } }, BatteryState { 100, false } },
    { "junk capacity falls back to energy",
        { { "BAT0",
            { { "type", "Battery\n" }, { "capacity", "lots\n" }, { "energy_now", "10\n" },
                { "energy_full", "40\n" } } } },
        BatteryState { 25, false } },
    { "zero full energy is no reading",
        { { "BAT0", { { "type", "Battery\n" }, { "energy_now", "10\n" }, { "energy_full", "0\n" } } } }, std::nullopt },
    { "the first battery that reads wins",
        { { "BAT0", { { "type", "Battery\n" }, { "capacity", fifo } } }, { "BAT1", battery("61\n", "Discharging\n") } },
        BatteryState { 61, false } },
    { "a FIFO status reads as no status", { { "BAT0", battery("40\n", fifo) } }, BatteryState { 40, false } },
    { "a battery taken out", { { "BAT0", { { "type", "Battery\n" }, { "present", "0\n" }, { "capacity", "40\n" } } } },
        std::nullopt },
    { "a mouse's battery is not the machine's",
        { { "hidpp_battery_0",
            { { "type", "Battery\n" }, { "scope", "Device\n" }, { "capacity", "90\n" },
                { "status", "Discharging\n" } } } },
        std::nullopt },
    { "a desktop: mains only", { { "AC", mainsOnline } }, std::nullopt },
    { "nothing at all", {}, std::nullopt },
};

TEST(PowerSuppliesTest, BatteryFromTheKernelsSupplies)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder per case keeps one case's files from showing up in the next.
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        for (auto supply = c.supplies.begin(); supply != c.supplies.end(); ++supply) {
            for (auto attribute = supply->begin(); attribute != supply->end(); ++attribute) {
                const QString path = root.filePath(supply.key() + "/" + attribute.key());
                ASSERT_TRUE(
                    *attribute == fifo ? HostileFiles::makeFifo(path) : HostileFiles::writeFile(path, *attribute));
            }
        }
        EXPECT_EQ(PowerSupplies::read(root.path()), c.expected);
    }
}

TEST(PowerSuppliesTest, AMissingFolderHasNoBattery)
{
    // A folder that does not exist gives no battery rather than an error.
    EXPECT_EQ(PowerSupplies::read("/nonexistent/power_supply"), std::nullopt);
}

} // namespace
