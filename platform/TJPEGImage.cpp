/*
 * Decodes JPEG bytes into a kept QImage and draws it stretched; one slot shared by all instances
 * holds a picture decoded ahead, and LoadFromBytes takes it when the bytes match instead of
 * decoding twice.
 */
#include "TJPEGImage.h"

#include "JpegDecoder.h"

#include <QPainter>

#include <utility>

void TJPEGImage::Draw(QPainter &painter, const QRect &rect) const
{
    if (Empty() || rect.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect, m_image);
    painter.restore();
}

namespace {

struct DecodedAhead
{
    QByteArray bytes;
    QImage image;
};

DecodedAhead &decodedAhead()
{
    // A function-local static, made on first use.
    static DecodedAhead ahead;
    return ahead;
}

} // namespace

void TJPEGImage::DecodeAhead(const QByteArray &bytes)
{
    DecodedAhead &ahead = decodedAhead();
    ahead.image = JpegDecoder::decode(bytes, nullptr);
    // After a failed decode no bytes are kept, so the matching load decodes again and gets
    // JpegDecoder's message.
    ahead.bytes = ahead.image.isNull() ? QByteArray() : bytes;
}

bool TJPEGImage::LoadFromBytes(const QByteArray &bytes, QString *error)
{
    QString message;
    QImage image;
    DecodedAhead &ahead = decodedAhead();
    if (!ahead.image.isNull() && ahead.bytes == bytes) {
        // The slot is emptied on use, so a second load of the same bytes decodes anew.
        image = std::exchange(ahead.image, QImage());
        ahead.bytes.clear();
    } else {
        image = JpegDecoder::decode(bytes, &message);
    }
    if (image.isNull()) {
        if (error)
            *error = message;
        return false;
    }
    m_image = image;
    Changed();
    return true;
}

std::unique_ptr<TGraphic> TJPEGImage::Clone() const
{
    return std::unique_ptr<TGraphic>(new TJPEGImage(*this));
}
