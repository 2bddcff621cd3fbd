#pragma once

#include <QImage>
#include <QWidget>

// The tinted layer behind a panel's content (the bar, a flyout). Without a compositing manager
// nothing behind the window shows through, so the fill is laid over the panel colour instead of
// over nothing, and rounded corners show that colour.
class BarBackdrop : public QWidget {
    Q_OBJECT
public:
    explicit BarBackdrop(bool translucentWindow, QWidget* parent = nullptr);

    void setTint(const QString& tintHex, bool transparent);
    void setOpacity(double opacity);
    void setCornerRadius(double radius);
    // A fine line along the edge, in the text colour: parts a panel from what lies beneath where no
    // shadow can.
    void setOutlined(bool outlined);
    QColor fill() const;
    double opacity() const { return m_opacity; }
    double cornerRadius() const { return m_cornerRadius; }
    bool isOutlined() const { return m_outlined; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void invalidate();
    QImage drawn(qreal pixelRatio) const;

    bool m_translucentWindow;
    // The whole backdrop, drawn once per look and size: the bar repaints with every change of its
    // buttons, and a copy costs less than filling the rounded shape again.
    QImage m_drawn;
    QString m_tintHex;
    bool m_transparent = true;
    double m_opacity = 1.0;
    double m_cornerRadius = 0.0;
    bool m_outlined = false;
};
