#pragma once

#include "core/ports/UpdateTransport.h"

#include <QList>

// Records the requests; the test answers them by emitting the port's signals.
class FakeUpdateTransport : public UpdateTransport {
    Q_OBJECT
public:
    void fetchFeed(const QUrl& url) override { feedRequests.append(url); }
    void downloadPackage(const QUrl& url, qint64 size) override { packageRequests.append({ url, size }); }
    void cancel() override { ++cancels; }

    QList<QUrl> feedRequests;
    QList<QPair<QUrl, qint64>> packageRequests;
    int cancels = 0;
};
