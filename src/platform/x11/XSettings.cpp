/*
 * Decodes the XSETTINGS blob that the owner of the settings selection publishes on its window into
 * a map from setting name to value. read finds the selection owner over the given connection,
 * fetches that window's settings property as raw bytes and hands them to parse, which walks them
 * with Reader and value. Any truncation, unknown value type or failed request gives an empty map
 * rather than a partial one.
 */
#include "XSettings.h"

#include "XcbConnection.h"

#include <QColor>
#include <QtEndian>

#include <memory>

namespace XSettings {

namespace {

enum Type : quint8 { Integer = 0, Text = 1, Colour = 2 };

// Reads the blob front to back; any read past its end marks it broken.
class Reader {
public:
    // The blob is held by reference, so it must outlive the Reader; one byte order holds for the
    // whole blob.
    Reader(const QByteArray& blob, bool bigEndian)
        : m_blob(blob)
        , m_bigEndian(bigEndian)
    {
    }

    bool ok() const { return m_ok; }
    void skip(qsizetype count) { take(count); }
    // Pads the position up to the next multiple of four: at 5 it skips 3, at 8 it skips 0.
    void align() { skip((4 - m_pos % 4) % 4); }

    quint8 u8()
    {
        const char* p = take(1);
        return p ? quint8(*p) : 0;
    }
    quint16 u16()
    {
        const char* p = take(2);
        return p ? (m_bigEndian ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p)) : 0;
    }
    quint32 u32()
    {
        const char* p = take(4);
        return p ? (m_bigEndian ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p)) : 0;
    }
    QByteArray bytes(quint32 count)
    {
        const char* p = take(count);
        return p ? QByteArray(p, count) : QByteArray();
    }

private:
    const char* take(qint64 count)
    {
        // Once one read fails, every later one fails too, so a caller can check ok() once after a
        // run of reads; comparing against size minus position keeps m_pos plus count from
        // overflowing.
        if (!m_ok || count < 0 || count > m_blob.size() - m_pos) {
            m_ok = false;
            return nullptr;
        }
        const char* p = m_blob.constData() + m_pos;
        m_pos += count;
        return p;
    }

    const QByteArray& m_blob;
    bool m_bigEndian;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

QVariant value(Reader& reader, quint8 type)
{
    // A type outside the three known ones gives an invalid QVariant, which parse treats as a
    // broken blob.
    switch (type) {
    case Integer:
        return qint32(reader.u32());
    case Text: {
        const QByteArray text = reader.bytes(reader.u32());
        reader.align();
        return QString::fromUtf8(text);
    }
    case Colour: {
        // Four 16-bit channels are read in the order red, green, blue, alpha.
        const quint16 red = reader.u16(), green = reader.u16(), blue = reader.u16(), alpha = reader.u16();
        return QColor::fromRgba64(red, green, blue, alpha);
    }
    default:
        return {};
    }
}

} // namespace

QHash<QString, QVariant> parse(const QByteArray& blob)
{
    if (blob.isEmpty())
        return {};
    // A first byte of 1 means most significant byte first; it and three padding bytes are then
    // skipped together.
    Reader reader(blob, blob.at(0) == 1);
    reader.skip(4);
    reader.u32(); // serial
    const quint32 count = reader.u32();
    QHash<QString, QVariant> settings;
    // The count comes from the blob itself, so the loop also stops at the first failed read
    // instead of running count times over nothing.
    for (quint32 i = 0; i < count && reader.ok(); ++i) {
        const quint8 type = reader.u8();
        reader.skip(1);
        const QByteArray name = reader.bytes(reader.u16());
        reader.align();
        reader.u32(); // last change
        const QVariant v = value(reader, type);
        // One bad entry discards every setting read so far.
        if (!reader.ok() || !v.isValid())
            return {};
        settings.insert(QString::fromUtf8(name), v);
    }
    return reader.ok() ? settings : QHash<QString, QVariant>();
}

QHash<QString, QVariant> read(const XcbConnection& x)
{
    // The selection name carries screen number 0.
    const QByteArray selection = "_XSETTINGS_S" + QByteArray::number(0);
    const auto cookie = xcb_get_selection_owner(x.connection(), x.atom(selection.constData()));
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(x.connection(), cookie, nullptr), &std::free);
    if (!owner || owner->owner == XCB_WINDOW_NONE)
        return {};
    // At most 1 << 20 bytes are read, and the property's type is not checked.
    const auto blob = x.bytes(owner->owner, x.atom("_XSETTINGS_SETTINGS"), XCB_ATOM_ANY, 1 << 20);
    return blob ? parse(*blob) : QHash<QString, QVariant>();
}

} // namespace XSettings
