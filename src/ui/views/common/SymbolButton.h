#pragma once

#include <QAbstractButton>
#include <QColor>

class HoverHighlight;

// A small button that is only a symbol, padded, with the hover wash behind it: the mute button,
// "Rescan".
class SymbolButton : public QAbstractButton {
    Q_OBJECT
public:
    SymbolButton(const QString& symbol, int symbolSize, int padding, QWidget* parent = nullptr);

    void setSymbol(const QString& symbol);
    QString symbol() const { return m_symbol; }
    // Drawn in the text colour unless given one.
    void setSymbolColor(const QColor& color);

    HoverHighlight* highlight() const { return m_highlight; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    int m_symbolSize;
    int m_padding;
    QColor m_color;
    HoverHighlight* m_highlight;
};
