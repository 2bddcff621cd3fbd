#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <optional>

class BarBackdrop;
struct FlyoutStyle;

// The borderless window of one flyout: a backdrop and the caller's content, both filling its
// content frame. Rounded flyouts cast a soft shadow: where a compositor makes the window translucent
// the window reaches beyond the content frame by the shadow's margins and draws it there; without
// one, nothing can show through, and a fine outline parts the flyout from what lies beneath.
// Whether it takes keyboard focus is fixed when it is made.
class FlyoutPanel : public QWidget {
    Q_OBJECT
public:
    FlyoutPanel(bool takesKey, bool translucent);

    bool takesKey() const { return m_takesKey; }
    // The panel owns the content from now on.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    BarBackdrop* backdrop() const { return m_backdrop; }
    // The size the content asks for; (0, 0) when it asks for none.
    QSize contentSize() const;
    void applyStyle(const FlyoutStyle& style);

    // Room around the content frame for the shadow, in the panel's own coordinates.
    QMargins shadowMargins() const;
    // The most room each side may take: a window manager moves a window that reaches off its
    // monitor or over a bar, and the content with it.
    void setShadowLimit(const QMargins& limit);
    // Where the content is, within the panel.
    QRect contentFrame() const { return rect().marginsRemoved(shadowMargins()); }
    // The window frame that puts the content at `contentFrame` on the screen.
    QRect windowFrame(const QRect& contentFrame) const { return contentFrame.marginsAdded(shadowMargins()); }

signals:
    // The content's preferred size may have changed.
    void contentLayoutRequested();
    void deactivated();
    // The part of the window that takes the pointer changed: the content frame, in device pixels.
    void inputRegionChanged(const QRect& region);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void placeChildren();
    QPixmap shadow() const;

    bool m_takesKey;
    bool m_translucent;
    bool m_shadowed = false;
    double m_cornerRadius = 0.0;
    std::optional<QMargins> m_shadowLimit;
    BarBackdrop* m_backdrop;
    QPointer<QWidget> m_content;
    mutable QPixmap m_shadow;
};
