#pragma once

#include <QWidget>

class HoverAnimation;
class HoverTracker;
class QPainter;

// The rounded wash behind a row or button of the bar, the tray or a flyout: the text colour, faint
// while the pointer is over the target and stronger while it is pressed, easing over 0.1 s. Being
// the text colour, it darkens a light panel and lightens a dark one. It lives as the lowest child
// of its target and follows the target's size.
class HoverHighlight : public QWidget {
    Q_OBJECT
public:
    enum class Press { Shown, Ignored };

    // Strong enough to be seen on either panel: 8 % moved a light panel by barely one level.
    static constexpr double hoveredOpacity = 0.12;
    static constexpr double pressedOpacity = 0.2;

    explicit HoverHighlight(QWidget* target, Press press = Press::Shown);

    // Square corners for the "windows" menu style.
    void setSquare(bool square);
    bool isSquare() const { return m_square; }
    // Rounded corners of this radius unless square.
    void setCornerRadius(double radius);
    double cornerRadius() const { return m_radius; }
    double fillOpacity() const { return m_opacity; }

    static double targetOpacity(bool hovered, bool pressed);
    // For widgets that paint their own background and cannot have a child beneath their content.
    static constexpr double defaultCornerRadius = 5.0;
    static void paint(QPainter& painter, const QRectF& rect, const QColor& text, double opacity, bool square,
        double radius = defaultCornerRadius);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    HoverTracker* m_tracker;
    Press m_press;
    bool m_square = false;
    double m_radius = defaultCornerRadius;
    double m_opacity = 0.0;
    HoverAnimation* m_animation;
};
