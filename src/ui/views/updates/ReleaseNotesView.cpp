/*
 * Shows update notes as text only: links never open, and every resource request returns an empty
 * value.
 */
#include "ReleaseNotesView.h"

ReleaseNotesView::ReleaseNotesView(QWidget* parent)
    : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setObjectName(QStringLiteral("releaseNotes"));
}

QVariant ReleaseNotesView::loadResource(int, const QUrl&)
{
    return {};
}
