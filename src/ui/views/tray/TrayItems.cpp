/*
 * Builds the tray's widget list from the kinds whose isShown holds, in the order of the kinds.
 * Each kind's widget is reused by name, or made new when there is none. The list is then handed to
 * the TrayView, which deletes the widgets left out.
 */
#include "TrayItems.h"

#include "TrayView.h"

TrayItems::TrayItems(TrayView& view, QList<Kind> kinds, QObject* parent)
    : QObject(parent)
    , m_view(view)
    , m_kinds(std::move(kinds))
{
    refresh();
}

void TrayItems::refresh()
{
    QList<QPair<QString, QPointer<QWidget>>> shown;
    QList<QWidget*> widgets;
    for (const Kind& kind : std::as_const(m_kinds)) {
        if (!kind.isShown())
            continue;
        // A widget deleted elsewhere reads as null through its QPointer, so a new one is made.
        QWidget* widget = this->widget(kind.name);
        if (!widget)
            widget = kind.make();
        shown.append({ kind.name, widget });
        widgets.append(widget);
    }
    // When the list is unchanged the view is left alone: no layout pass and no itemsChanged.
    if (widgets == m_view.items())
        return;
    m_shown = std::move(shown);
    m_view.setItems(widgets);
}

QStringList TrayItems::shownNames() const
{
    QStringList names;
    for (const auto& [name, widget] : m_shown)
        if (widget)
            names.append(name);
    return names;
}

QWidget* TrayItems::widget(const QString& name) const
{
    for (const auto& [shownName, widget] : m_shown)
        if (shownName == name)
            return widget;
    return nullptr;
}
