#pragma once

#include <QByteArray>

// Checks that a message was signed with the private half of the update key built into Pellux.
class UpdateSignatureVerifying {
public:
    virtual ~UpdateSignatureVerifying() = default;
    virtual bool verify(const QByteArray& message, const QByteArray& signature) const = 0;
};
