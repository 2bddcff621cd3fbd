#pragma once

#include "core/ports/FocusedDocumentSource.h"

#include <QHash>
#include <QMutex>

// Documents by bundle id, as arranged by the test; remembers who asked. Asked on a worker thread.
class FakeFocusedDocumentSource : public FocusedDocumentSource {
public:
    std::optional<FocusedDocument> focusedDocument(const DocumentOwner& owner) const override
    {
        const QMutexLocker lock(&mutex);
        asked.append(owner);
        return documents.contains(owner.bundleID) ? std::optional(documents.value(owner.bundleID)) : std::nullopt;
    }

    QList<DocumentOwner> owners() const
    {
        const QMutexLocker lock(&mutex);
        return asked;
    }

    QHash<QString, FocusedDocument> documents;

private:
    mutable QMutex mutex;
    mutable QList<DocumentOwner> asked;
};
