#pragma once

#include <QAbstractButton>

// One of the offered panel tints: a small disc of its colour, ringed in the accent colour while it
// is the tint in use.
class TintSwatch : public QAbstractButton {
    Q_OBJECT
public:
    explicit TintSwatch(const QString& tint, QWidget* parent = nullptr);

    QString tint() const { return m_tint; }
    bool isCurrent() const { return m_current; }
    void setCurrent(bool current);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_tint;
    bool m_current = false;
};
