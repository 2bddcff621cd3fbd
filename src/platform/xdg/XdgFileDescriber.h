#pragma once

#include "core/ports/FileDescribing.h"

#include <memory>

class BundleFileReading;
class IconLoading;

// A file's name and its type's icon from the shared MIME database and the icon theme, as file
// managers show them; a desktop entry shows its own Name and Icon. The type comes from the name
// alone, so no file is opened but a desktop entry.
class XdgFileDescriber : public FileDescribing {
public:
    XdgFileDescriber(std::shared_ptr<const BundleFileReading> files, std::shared_ptr<const IconLoading> loader);

    FileDescription describe(const QString& path) const override;

private:
    QImage iconOf(const QStringList& iconNames) const;

    std::shared_ptr<const BundleFileReading> m_files;
    std::shared_ptr<const IconLoading> m_loader;
};
