#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// An application whose current document is asked for.
struct DocumentOwner {
    QString bundleID;
    QString name; // the entry's Name
    QStringList exec; // the entry's Exec split into arguments; empty without an entry
    qint32 pid = 0; // of its first window; 0 when unknown
    bool isTerminal = false; // a terminal emulator: its working folder is a hint of what it shows

    bool operator==(const DocumentOwner&) const = default;
};

// A document, or a folder when only the place the application works in is known.
struct FocusedDocument {
    QString path; // absolute
    bool isFolder = false;

    bool operator==(const FocusedDocument&) const = default;
};

// What an application shows now, from the desktop's record of recently used files. Reads the
// user's files: call it on a worker, never on the UI thread.
class FocusedDocumentSource {
public:
    virtual ~FocusedDocumentSource() = default;
    virtual std::optional<FocusedDocument> focusedDocument(const DocumentOwner& owner) const = 0;
};
