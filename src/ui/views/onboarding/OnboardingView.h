#pragma once

#include <QWidget>

#include <functional>

class DockToggleServiceProtocol;
class PermissionsService;
class QLabel;
class QPushButton;
class QStackedWidget;

// The first start's three pages: welcome, the accessibility permission, hiding the desktop's own
// panel; Back and Next between them, Return for the page's default step. Skip (first page) and Get
// Started (last page) finish it. While shown, it watches the permission for its page.
class OnboardingView : public QWidget {
    Q_OBJECT
public:
    static constexpr int lastStep = 2;
    static constexpr QSize size { 460, 320 };

    OnboardingView(PermissionsService& permissions, DockToggleServiceProtocol& dockToggle,
        std::function<void()> onFinish, QWidget* parent = nullptr);

    int step() const { return m_step; }
    void setStep(int step);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* welcomePage();
    QWidget* accessibilityPage();
    QWidget* dockPage();
    QWidget* footer();
    void showAccessibilityStatus();
    // Next, or Get Started on the last page: what Return presses.
    QPushButton* primaryButton() const;
    void claimReturn();

    PermissionsService& m_permissions;
    DockToggleServiceProtocol& m_dockToggle;
    std::function<void()> m_onFinish;
    int m_step = 0;
    QStackedWidget* m_pages;
    QLabel* m_accessibilityStatus = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_skip = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_getStarted = nullptr;
};
