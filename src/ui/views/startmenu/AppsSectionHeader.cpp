/*
 * Builds the caption "Apps" with a new-folder button at its trailing end. The caption uses an
 * 11-pixel font in the secondary text colour, and the button's symbol is drawn in the text colour;
 * both are recoloured whenever the palette changes. Clicking the button only emits
 * newFolderRequested.
 */
#include "AppsSectionHeader.h"

#include "ui/views/common/SymbolIcons.h"
#include "ui/windows/PanelPalette.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {

constexpr int captionPixelSize = 11;
constexpr int symbolSide = 16;

} // namespace

AppsSectionHeader::AppsSectionHeader(QWidget* parent)
    : QWidget(parent)
    , m_title(new QLabel(tr("Apps"), this))
    , m_newFolder(new QToolButton(this))
{
    QFont caption = font();
    caption.setPixelSize(captionPixelSize);
    m_title->setFont(caption);
    m_newFolder->setAutoRaise(true);
    m_newFolder->setToolTip(tr("New folder"));
    m_newFolder->setFocusPolicy(Qt::NoFocus);
    m_newFolder->setIconSize(QSize(symbolSide, symbolSide));
    // Run once here so the colours are right before the first palette change arrives.
    followPalette();
    connect(m_newFolder, &QToolButton::clicked, this, &AppsSectionHeader::newFolderRequested);

    auto* row = new QHBoxLayout(this);
    // 8 points at the sides match the rows' padding; nothing below, so the caption sits close to
    // the first application.
    row->setContentsMargins(8, 4, 8, 0);
    row->setSpacing(6);
    row->addWidget(m_title);
    row->addStretch(1);
    row->addWidget(m_newFolder);
}

void AppsSectionHeader::changeEvent(QEvent* event)
{
    // The symbol is a pixmap with its colour drawn in, so a new palette needs a new pixmap as well
    // as a new label colour.
    if (event->type() == QEvent::PaletteChange)
        followPalette();
    QWidget::changeEvent(event);
}

void AppsSectionHeader::followPalette()
{
    QPalette secondary = palette();
    secondary.setColor(QPalette::WindowText, secondaryText(palette()));
    m_title->setPalette(secondary);
    m_newFolder->setIcon(SymbolIcons::pixmap(QStringLiteral("folder.badge.plus"), QSize(symbolSide, symbolSide),
        palette().color(QPalette::WindowText), devicePixelRatioF()));
}
