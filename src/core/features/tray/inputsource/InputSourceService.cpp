/*
 * Keeps the tray's copies of the current layout and the offered list in step with KeyboardLayouts.
 * `start` starts the port and reads once; each `changed` from the port while running reads again;
 * `changed` is emitted only when either copy differs from the last read. `select` forwards only
 * ids from that last read.
 */
#include "InputSourceService.h"

#include "core/ports/KeyboardLayouts.h"

#include <algorithm>

InputSourceService::InputSourceService(KeyboardLayouts& layouts, QObject* parent)
    : QObject(parent)
    , m_layouts(layouts)
{
    // Reports arriving while stopped are ignored; `start` reads afresh in any case.
    connect(&m_layouts, &KeyboardLayouts::changed, this, [this] {
        if (m_running)
            refresh();
    });
}

InputSourceService::~InputSourceService()
{
    stop();
}

void InputSourceService::start()
{
    if (m_running)
        return;
    m_running = true;
    m_layouts.start();
    refresh();
}

void InputSourceService::stop()
{
    if (!m_running)
        return;
    m_running = false;
    m_layouts.stop();
}

void InputSourceService::refresh()
{
    // Starting from the shown layout keeps it when the port reports none; a layout without an id,
    // though, gives `from` no source and so clears it.
    std::optional<InputSource> current = m_current;
    // A layout that is momentarily unknown keeps the last one shown.
    if (const std::optional<KeyboardLayout> layout = m_layouts.current())
        current = InputSource::from(*layout);
    QList<InputSource> available;
    // Layouts without an id are left out of the menu.
    for (const KeyboardLayout& layout : m_layouts.layouts())
        if (const std::optional<InputSource> source = InputSource::from(layout))
            available.append(*source);
    // Defaulted comparisons: an identical read emits nothing.
    if (current == m_current && available == m_available)
        return;
    m_current = std::move(current);
    m_available = std::move(available);
    emit changed();
}

void InputSourceService::select(const QString& id)
{
    // Checked against the list last read, not the port's present state.
    const bool offered
        = std::any_of(m_available.cbegin(), m_available.cend(), [&id](const InputSource& s) { return s.id == id; });
    if (offered)
        m_layouts.requestSelect(id);
}
