#pragma once

#include "ui/views/flyout/FlyoutEnvironment.h"

#include <QAbstractButton>
#include <QJsonObject>

#include <functional>

class HoverAnimation;
class HoverScale;
class PreferencesStore;

// A control of the tray: its own length along the bar and the bar's whole thickness across it, so
// a click at the screen's edge still hits it; a soft highlight behind it while the pointer is over
// it (square in the "windows" highlight style) and its drawing grown a little. It follows the bar's
// edge and styles for as long as it lives.
class TrayItemView : public QAbstractButton {
    Q_OBJECT
public:
    // What a flyout or menu of the item needs of its bar, asked when it opens.
    using FlyoutSource = std::function<FlyoutEnvironment()>;

    // The length of an item drawn as one symbol, and the least any item takes, so each is a
    // target a pointer hits easily on a vertical bar too.
    static constexpr int iconItemLength = 24;

    TrayItemView(PreferencesStore& preferences, double hoverScale, QWidget* parent = nullptr);

    bool isVertical() const;
    // What the item shows, for `pellux state`.
    virtual QJsonObject state() const = 0;

protected:
    PreferencesStore& preferences() const { return m_preferences; }
    // The bar moved to another edge, or a style of the bar or its flyouts changed.
    virtual void barChanged() { }
    // Draws the content, already grown for hover; the highlight is behind it.
    virtual void paintContent(QPainter& painter) = 0;
    // Where a menu of the item opens: against the bar like a flyout, centred on the item, just off
    // the bar's edge, inside the screen.
    QPoint menuPosition(const QSize& menuSize, const FlyoutEnvironment& environment) const;

    void paintEvent(QPaintEvent* event) final;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void followBar();
    void fillBarThickness();

    PreferencesStore& m_preferences;
    HoverScale* m_scale;
    double m_highlight = 0.0;
    HoverAnimation* m_highlightAnimation;
};
