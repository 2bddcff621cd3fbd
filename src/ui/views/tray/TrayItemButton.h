#pragma once

#include "ui/views/flyout/FlyoutEnvironment.h"
#include "ui/views/taskbar/BarEnvironment.h"

#include <QAbstractButton>
#include <QPointer>

#include <functional>
#include <memory>

class FlyoutBinding;
class HoverHighlight;
class HoverScale;
class PreferencesStore;

// A symbol item of the tray with a flyout: 24 points long, across the bar's whole thickness, with
// the hover wash in the bar's highlight style and the symbol growing under the pointer. A click
// opens or closes its flyout, which takes the keyboard and follows the panel style while open.
class TrayItemButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int itemLength = 24;
    static constexpr int symbolSize = 18;

    struct Context {
        PreferencesStore* preferences = nullptr;
        std::function<FlyoutEnvironment()> flyoutEnvironment;
    };

    explicit TrayItemButton(Context context, QWidget* parent = nullptr);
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
    // Drawn fainter: the item has nothing real to show.
    virtual bool isDimmed() const { return false; }

    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void applyEnvironment();

    Context m_context;
    BarEnvironment m_environment;
    HoverHighlight* m_highlight;
    HoverScale* m_scale;
    FlyoutBinding* m_binding;
    QPointer<QWidget> m_content;
};
