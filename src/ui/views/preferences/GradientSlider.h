#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

// A slider drawn as a colour gradient in a capsule with a round white knob. A press puts the knob's
// centre under the pointer and the knob follows it while the button is held; the value runs from
// 0 at the leading end to 1 at the trailing end.
class GradientSlider : public QWidget {
    Q_OBJECT
public:
    explicit GradientSlider(double knob, QWidget* parent = nullptr);

    double value() const { return m_value; }
    void setValue(double value);
    // Evenly spaced, from the leading end to the trailing end.
    void setGradient(const QList<QColor>& colors);
    QList<QColor> gradient() const { return m_gradient; }
    // The value a pointer at `x` (in the slider's own coordinates) chooses.
    double valueAt(double x) const;
    bool isDragging() const { return m_dragging; }

    QSize sizeHint() const override;

signals:
    // The user moved the knob.
    void valueEdited(double value);
    void released();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double travel() const;
    void edit(double x);

    double m_knob;
    double m_value = 0.0;
    QList<QColor> m_gradient;
    bool m_dragging = false;
};
