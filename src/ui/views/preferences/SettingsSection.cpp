/*
 * Draws a bold headline over a rounded, faintly filled box and stacks rows inside the box. addRow
 * moves each row into the box, pads it and attaches a HoverHighlight; PreferencesView later finds
 * these highlights to set their shape.
 */
#include "SettingsSection.h"

#include "ui/views/common/HoverHighlight.h"
#include "ui/views/common/PlainTextLabel.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int headlinePixels = 13;
constexpr double boxRadius = 8.0;
constexpr double boxFillOpacity = 0.05;

// The box behind the rows: the text colour, faint, so it reads on light and dark palettes.
class SectionBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = palette().color(QPalette::WindowText);
        // 5 % of the text colour: a faint dark on light palettes and a faint light on dark ones.
        fill.setAlphaF(boxFillOpacity);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), boxRadius, boxRadius);
        painter.fillPath(shape, fill);
    }
};

} // namespace

SettingsSection::SettingsSection(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
    , m_box(new SectionBox(this))
    , m_rows(new QVBoxLayout(m_box))
{
    auto* headline = new PlainTextLabel(title, this);
    QFont font = headline->font();
    font.setBold(true);
    font.setPixelSize(headlinePixels);
    headline->setFont(font);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(headline);
    layout->addWidget(m_box);
    // The rows sit 2 pixels inside the box and 4 apart; addRow gives each row its own inner
    // padding.
    m_rows->setContentsMargins(2, 2, 2, 2);
    m_rows->setSpacing(4);
}

void SettingsSection::addRow(QWidget* row)
{
    // The row is reparented to the box so it is drawn over the box's fill.
    row->setParent(m_box);
    row->setContentsMargins(6, 4, 6, 4);
    // No pointer to the highlight is kept; PreferencesView reaches it again through findChildren.
    new HoverHighlight(row, HoverHighlight::Press::Ignored);
    m_rows->addWidget(row);
}
