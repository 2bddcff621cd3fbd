#pragma once

#include <QTextBrowser>

// The release notes of an update, written in Markdown by the feed. Nothing they name is loaded:
// no image, no file, and a link opens nothing.
class ReleaseNotesView : public QTextBrowser {
    Q_OBJECT
public:
    explicit ReleaseNotesView(QWidget* parent = nullptr);

    QVariant loadResource(int type, const QUrl& name) override;
};
