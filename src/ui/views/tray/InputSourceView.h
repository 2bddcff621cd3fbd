#pragma once

#include "TrayItemView.h"

#include <QPointer>

class InputSourceService;
class QMenu;

// The tray's keyboard layout: two letters for the current one ("—" while none is known); a click
// lists the layouts by name, and choosing one makes it current.
class InputSourceView : public TrayItemView {
    Q_OBJECT
public:
    InputSourceView(InputSourceService& inputSource, PreferencesStore& preferences, FlyoutSource flyouts,
        QWidget* parent = nullptr);

    QString label() const;
    // The open menu; none while closed.
    QMenu* menu() const;

    QJsonObject state() const override;
    QSize sizeHint() const override;

protected:
    void paintContent(QPainter& painter) override;

private:
    void showMenu();

    InputSourceService& m_inputSource;
    FlyoutSource m_flyouts;
    QPointer<QMenu> m_menu;
    QFont m_font;
};
