/*
 * Lays out a header row holding the Back button, then a divider, then a trailing stretch that
 * holds the content's place until the panel is first shown. A click on Back is re-emitted as
 * backRequested, and the button's chevron icon is redrawn whenever the palette changes.
 */
#include "SettingsPanel.h"

#include "ui/views/common/Divider.h"
#include "ui/views/common/SymbolIcons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int symbolSide = 12;

} // namespace

SettingsPanel::SettingsPanel(ContentMaker makeContent, QWidget* parent)
    : QWidget(parent)
    , m_makeContent(std::move(makeContent))
    , m_back(new QToolButton)
    , m_column(new QVBoxLayout(this))
{
    m_back->setText(tr("Back"));
    m_back->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_back->setAutoRaise(true);
    m_back->setFocusPolicy(Qt::NoFocus);
    m_back->setIconSize(QSize(symbolSide, symbolSide));
    followPalette();
    // Forwards the click straight to the signal, with no slot in between.
    connect(m_back, &QToolButton::clicked, this, &SettingsPanel::backRequested);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(8, 8, 8, 8);
    header->setSpacing(6);
    header->addWidget(m_back);
    header->addStretch(1);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addLayout(header);
    m_column->addWidget(new Divider(Qt::Horizontal));
    // The stretch must stay the last item, because showEvent removes exactly the last item to make
    // room for the content.
    m_column->addStretch(1);
}

void SettingsPanel::showEvent(QShowEvent* event)
{
    // The maker runs only while there is no content. If it returns null, it is tried again on the
    // next show; since m_content is a QPointer, content deleted elsewhere also leads to a new one
    // being made.
    if (!m_content && m_makeContent) {
        m_content = m_makeContent();
        if (m_content) {
            // Swaps the placeholder stretch for the content, which takes stretch 1 and fills the
            // space under the divider.
            delete m_column->takeAt(m_column->count() - 1);
            m_column->addWidget(m_content, 1);
            m_content->show();
        }
    }
    QWidget::showEvent(event);
}

void SettingsPanel::changeEvent(QEvent* event)
{
    // The chevron is a pixmap tinted with the WindowText colour, so it must be drawn again to
    // match a new palette.
    if (event->type() == QEvent::PaletteChange)
        followPalette();
    QWidget::changeEvent(event);
}

void SettingsPanel::followPalette()
{
    m_back->setIcon(SymbolIcons::pixmap(QStringLiteral("chevron.left"), QSize(symbolSide, symbolSide),
        palette().color(QPalette::WindowText), devicePixelRatioF()));
}
