/*
 * Reads the machine's battery state from a sysfs power_supply folder, where each subfolder is one
 * supply and each attribute is a small text file. read() lists subfolders in name order, skips
 * supplies whose scope is Device, collects present batteries and notes whether any mains or USB
 * supply is online. It then returns the first battery that yields a percentage BatteryState
 * accepts. Every read is blocking file I/O.
 */
#include "PowerSupplies.h"

#include "platform/posix/RegularFile.h"

#include <QDir>

namespace {

// Attributes are a line each; sysfs reports every attribute file as 4096 bytes long.
constexpr qint64 attributeCap = 4096;

class Supply {
public:
    explicit Supply(const QString& folder)
        : m_folder(folder)
    {
    }

    QString text(const char* attribute) const
    {
        return QString::fromUtf8(RegularFile::readOrEmpty(m_folder + u'/' + QLatin1String(attribute), attributeCap))
            .trimmed();
    }

    std::optional<double> number(const char* attribute) const
    {
        bool ok = false;
        const double value = text(attribute).toDouble(&ok);
        return ok ? std::optional(value) : std::nullopt;
    }

    // Peripherals (scope "Device") report their own batteries here too.
    bool belongsToMachine() const { return text("scope") != QLatin1String("Device"); }
    // Anything other than exactly "0" counts as present.
    bool isPresent() const { return text("present") != QLatin1String("0"); }

    std::optional<double> percentage() const
    {
        // capacity is already a percentage; otherwise it is derived from a now/full pair, energy
        // before charge: energy_now 30000 over energy_full 40000 gives 75.
        if (const auto capacity = number("capacity"))
            return capacity;
        for (const auto& [now, full] : { std::pair { "energy_now", "energy_full" }, { "charge_now", "charge_full" } }) {
            const auto current = number(now);
            const auto maximum = number(full);
            // A zero or missing full value moves on to the next pair instead of dividing by it.
            if (current && maximum && *maximum > 0)
                return *current / *maximum * 100.0;
        }
        return std::nullopt;
    }

private:
    QString m_folder;
};

bool isMains(const QString& type)
{
    // Any type beginning with USB counts as a mains supply.
    return type == QLatin1String("Mains") || type.startsWith(QLatin1String("USB"));
}

} // namespace

namespace PowerSupplies {

std::optional<BatteryState> read(const QString& folder)
{
    const QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    bool mainsOnline = false;
    QList<Supply> batteries;
    for (const QString& name : names) {
        const Supply supply(folder + u'/' + name);
        if (!supply.belongsToMachine())
            continue;
        const QString type = supply.text("type");
        // Only type Battery is collected; any other type is checked only for being an online mains
        // supply.
        if (type == QLatin1String("Battery") && supply.isPresent())
            batteries.append(supply);
        else if (isMains(type) && supply.text("online") == QLatin1String("1"))
            mainsOnline = true;
    }
    // A battery without a readable percentage, or one fromPercentage rejects, gives way to the
    // next in name order.
    for (const Supply& battery : std::as_const(batteries)) {
        const std::optional<double> percentage = battery.percentage();
        if (!percentage)
            continue;
        const bool charging = battery.text("status") == QLatin1String("Charging");
        // An online mains supply marks the battery as charging even when its own status says
        // otherwise.
        if (auto state = BatteryState::fromPercentage(*percentage, charging || mainsOnline))
            return state;
    }
    return std::nullopt;
}

} // namespace PowerSupplies
