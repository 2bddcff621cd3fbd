/*
 * Keeps, per hotkey name, the handlers to run on release and, for each enabled name, the shortcut
 * text it was grabbed with. Enabling grabs the stored shortcut through the grabbing port. A change
 * of the stored shortcut grabs an enabled name again. A key release runs those of the name's
 * handlers whose context still lives.
 */
#include "HotkeyRegistry.h"

#include "HotkeyStoring.h"
#include "KeyChord.h"
#include "core/LogCategories.h"
#include "core/ports/HotkeyGrabbing.h"

HotkeyRegistry::HotkeyRegistry(HotkeyStoring& shortcuts, HotkeyGrabbing& grabs, QObject* parent)
    : QObject(parent)
    , m_shortcuts(shortcuts)
    , m_grabs(grabs)
{
    // The name is grabbed again only when its text differs from the one already grabbed, which
    // skips changes that concern only whether the shortcut is held elsewhere.
    connect(&shortcuts, &HotkeyStoring::changed, this, [this](const QString& name) {
        if (isEnabled(name) && m_shortcuts.sequence(name) != m_enabled.value(name))
            grabStored(name);
    });
    connect(&grabs, &HotkeyGrabbing::keyReleased, this, &HotkeyRegistry::keyReleased);
}

void HotkeyRegistry::onKeyUp(const QString& name, const QObject* context, std::function<void()> handler)
{
    m_handlers[name].append({ context, std::move(handler) });
}

void HotkeyRegistry::enable(const QStringList& names)
{
    for (const QString& name : names)
        if (!isEnabled(name))
            grabStored(name);
}

void HotkeyRegistry::disable(const QStringList& names)
{
    for (const QString& name : names)
        if (m_enabled.remove(name))
            m_grabs.release(name);
}

bool HotkeyRegistry::isEnabled(const QString& name) const
{
    return m_enabled.contains(name);
}

void HotkeyRegistry::grabStored(const QString& name)
{
    const QString text = m_shortcuts.sequence(name);
    // The name counts as enabled even when its text cannot become a chord, so a later change of
    // that shortcut still grabs it. The release below drops any grab left from an earlier
    // shortcut.
    m_enabled.insert(name, text);
    const std::optional<KeyChord> chord = KeyChords::fromPortableText(text);
    if (chord) {
        m_grabs.grab(name, *chord);
        return;
    }
    m_grabs.release(name);
    // Empty text means no shortcut at all, so it gets no warning.
    if (!text.isEmpty())
        qCWarning(lcHotkeys, "The shortcut %s of %s cannot be taken for the whole desktop", qUtf8Printable(text),
            qUtf8Printable(name));
}

void HotkeyRegistry::keyReleased(const QString& name)
{
    if (!isEnabled(name))
        return;
    auto found = m_handlers.find(name);
    if (found == m_handlers.end())
        return;
    // Handlers whose context was destroyed are pruned here, at release time, rather than when the
    // context dies.
    found->removeIf([](const Handler& handler) { return handler.context.isNull(); });
    // A copy: a handler may add handlers or end a context while this runs.
    const QList<Handler> handlers = *found;
    for (const Handler& handler : handlers)
        if (handler.context)
            handler.run();
}
