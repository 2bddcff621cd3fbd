#pragma once

#include "TrayItemView.h"

#include <QPointer>

#include <memory>

class FlyoutBinding;

// A symbol item of the tray with a flyout: 24 points long, its symbol drawn fainter while it has
// nothing real to show. A click opens or closes the flyout, which takes the keyboard and follows
// the bar's styles while open.
class TrayItemButton : public TrayItemView {
    Q_OBJECT
public:
    static constexpr int symbolSize = 18;

    TrayItemButton(PreferencesStore& preferences, FlyoutSource flyouts, QWidget* parent = nullptr);
    ~TrayItemButton() override;

    bool isFlyoutShown() const;
    void setFlyoutShown(bool shown);
    // The open flyout's content; none while closed.
    QWidget* flyoutContent() const { return m_content; }
    // What the item draws now.
    virtual QString symbol() const = 0;

    QSize sizeHint() const override;

protected:
    virtual std::unique_ptr<QWidget> makeFlyout() = 0;
    virtual bool isDimmed() const { return false; }

    void barChanged() override;
    void paintContent(QPainter& painter) override;
    void hideEvent(QHideEvent* event) override;

private:
    FlyoutSource m_flyouts;
    FlyoutBinding* m_binding;
    QPointer<QWidget> m_content;
};
