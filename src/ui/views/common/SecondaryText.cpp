/*
 * Sets the given labels' text to the secondary colour derived from the owner's palette, once at
 * construction and again on every palette change of the owner. The labels are held by QPointer, so
 * a label deleted in the meantime is skipped.
 */
#include "SecondaryText.h"

#include "ui/windows/PanelPalette.h"

#include <QEvent>
#include <QWidget>

SecondaryText::SecondaryText(QWidget* owner, const QList<QWidget*>& labels)
    : QObject(owner)
    , m_owner(owner)
{
    for (QWidget* label : labels)
        m_labels.append(label);
    owner->installEventFilter(this);
    apply();
}

bool SecondaryText::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_owner && event->type() == QEvent::PaletteChange)
        apply();
    return false;
}

void SecondaryText::apply()
{
    for (const QPointer<QWidget>& label : std::as_const(m_labels)) {
        if (!label)
            continue;
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, secondaryText(m_owner->palette()));
        // Only WindowText changes; the rest of each label's palette is kept.
        label->setPalette(palette);
    }
}
