/*
 * Binds the panel tint setting to three ways of choosing it: a None button that assigns an empty
 * string, a row of fixed swatches that assign their tint, and the slider picker, whose edits go
 * through the drag assignment while a slider moves and are finished on release. Every stored
 * value, from here or elsewhere, comes back through showTint. It disables None for an empty tint,
 * rings the swatch whose text equals the tint, and updates the picker unless a slider is held.
 */
#include "PanelTintBlock.h"

#include "DragAssignment.h"
#include "PanelTintPicker.h"
#include "TintSwatch.h"
#include "ui/views/common/PlainTextLabel.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

const QStringList& PanelTintBlock::swatchTints()
{
    // Eight offered tints as RRGGBBAA text; a swatch counts as current only when the stored tint
    // is the same string, compared exactly.
    static const QStringList tints { QStringLiteral("0A84FF59"), QStringLiteral("64D2FF59"), QStringLiteral("30D15859"),
        QStringLiteral("FF9F0A59"), QStringLiteral("FF453A59"), QStringLiteral("BF5AF259"), QStringLiteral("00000066"),
        QStringLiteral("FFFFFF40") };
    return tints;
}

PanelTintBlock::PanelTintBlock(const SettingBinding& tint, QWidget* parent)
    : QWidget(parent)
    , m_tint(tint)
    , m_none(new QPushButton(tr("None"), this))
    , m_picker(new PanelTintPicker(this))
    , m_drag(new DragAssignment([tint](const QVariant& value) { tint.assign(value); }, this))
{
    // The picker is named after the setting's key, as the other bound controls are.
    m_picker->setObjectName(QLatin1String(tint.key()));
    auto* heading = new QHBoxLayout;
    heading->addWidget(new PlainTextLabel(tr("Panel color"), this));
    heading->addStretch(1);
    heading->addWidget(m_none);
    auto* swatchRow = new QHBoxLayout;
    swatchRow->setSpacing(6);
    for (const QString& swatchTint : swatchTints()) {
        auto* swatch = new TintSwatch(swatchTint, this);
        swatchRow->addWidget(swatch);
        m_swatches.append(swatch);
        // A swatch click assigns directly rather than through the drag, so it reaches the store at
        // once.
        connect(swatch, &TintSwatch::clicked, this, [this, swatchTint] { m_tint.assign(swatchTint); });
    }
    swatchRow->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addLayout(heading);
    layout->addWidget(m_picker);
    layout->addLayout(swatchRow);

    connect(m_none, &QPushButton::clicked, this, [this] { m_tint.assign(QString()); });
    // Slider edits are handed to m_drag while a slider moves, and the picker's release signal
    // calls finish on it.
    connect(m_picker, &PanelTintPicker::hexEdited, m_drag, [this](const QString& hex) { m_drag->drag(hex); });
    connect(m_picker, &PanelTintPicker::released, m_drag, &DragAssignment::finish);
    // follow calls showTint once now with the stored value, so the block starts in step with the
    // store.
    tint.follow(this, [this](const QVariant& value) { showTint(value.toString()); });
}

void PanelTintBlock::showTint(const QString& tint)
{
    m_none->setEnabled(!tint.isEmpty());
    for (TintSwatch* swatch : m_swatches)
        swatch->setCurrent(swatch->tint() == tint);
    // While a slider is held the picker shows its own tint; the stored one is a moment old.
    if (!m_picker->isDragging())
        m_picker->setHex(tint);
}
