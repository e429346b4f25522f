#include "picture/qt_decoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <climits>
#include <cstring>
#include <mutex>

#include "picture/picture_fit.h"
#include "picture/picture_signature.h"

namespace {

// Qt refuses to allocate more than this for one picture (a declared 100000 x 100000 PNG).
constexpr int kAllocationLimitMb = 512;
constexpr std::int64_t kMaxDecodedPixels = std::int64_t{kAllocationLimitMb} * 1024 * 1024 / 4;

int Refuse(PictureRefusal refusal) {
    return static_cast<int>(refusal);
}

// Outside an application (the command-line converter) Qt's decoder warnings about broken files
// would only clutter stderr: the caller reports the refusal itself.
void SilenceQtOutsideApplications() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (QCoreApplication::instance() == nullptr) {
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        }
    });
}

PictureRefusal RefusalFor(QImageReader::ImageReaderError error) {
    return error == QImageReader::UnsupportedFormatError ? PictureRefusal::NotAPicture
                                                         : PictureRefusal::Damaged;
}

bool SwapsSides(const QImageReader& reader) {
    return reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
}

// A large JPEG is reduced while decoding, as far as its fitted size allows.
QSize ReducedJpegSize(const QSize& stored, bool swapsSides) {
    const int divisor = JpegReduction({stored.width(), stored.height()}, swapsSides);
    return {(stored.width() + divisor - 1) / divisor, (stored.height() + divisor - 1) / divisor};
}

void CopyOpaque(const QImage& image, DecodedPicture& out) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const auto rowBytes = static_cast<std::size_t>(rgb.width()) * 3;
    for (int y = 0; y < rgb.height(); ++y) {
        std::memcpy(out.rgb.data() + y * rowBytes, rgb.constScanLine(y), rowBytes);
    }
}

// Transparent pixels are laid over white, the colour of an empty page.
void CopyOverWhite(const QImage& image, DecodedPicture& out) {
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    std::uint8_t* target = out.rgb.data();
    for (int y = 0; y < rgba.height(); ++y) {
        const std::uint8_t* pixel = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x, pixel += 4) {
            const unsigned alpha = pixel[3];
            for (int channel = 0; channel < 3; ++channel) {
                *target++ = static_cast<std::uint8_t>(
                    (pixel[channel] * alpha + 255 * (255 - alpha) + 127) / 255);
            }
        }
    }
}

}  // namespace

extern "C" int GlyphoriaQtDecode(const std::uint8_t* bytes, std::size_t size, DecodedPicture* out) {
    SilenceQtOutsideApplications();
    if (size == 0) return Refuse(PictureRefusal::NotAPicture);
    if (size > static_cast<std::size_t>(INT_MAX)) return Refuse(PictureRefusal::Unsupported);
    QByteArray data =
        QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // Naming the kind up front spares Qt from loading every format plugin to probe the bytes; a
    // wrong guess still falls back to probing.
    const char* kind = PictureKind(bytes, size);
    QImageReader reader(&buffer, kind != nullptr ? QByteArray(kind) : QByteArray());
    reader.setAutoTransform(true);
    reader.setAllocationLimit(kAllocationLimitMb);
    if (!reader.canRead()) return Refuse(RefusalFor(reader.error()));

    QSize decodeSize = reader.size();
    if (decodeSize.isValid() && reader.format() == "jpeg") {
        decodeSize = ReducedJpegSize(decodeSize, SwapsSides(reader));
        reader.setScaledSize(decodeSize);
    }
    if (decodeSize.isValid() &&
        std::int64_t{decodeSize.width()} * decodeSize.height() > kMaxDecodedPixels) {
        return Refuse(PictureRefusal::Unsupported);
    }
    const QSize shown = SwapsSides(reader) ? reader.size().transposed() : reader.size();
    QImage image;
    if (!reader.read(&image)) return Refuse(RefusalFor(reader.error()));
    if (image.isNull()) return Refuse(PictureRefusal::Damaged);

    out->width = image.width();
    out->height = image.height();
    out->originalWidth = shown.isValid() ? shown.width() : image.width();
    out->originalHeight = shown.isValid() ? shown.height() : image.height();
    out->rgb.assign(static_cast<std::size_t>(out->width) * out->height * 3, 0);
    if (image.hasAlphaChannel()) {
        CopyOverWhite(image, *out);
    } else {
        CopyOpaque(image, *out);
    }
    return Refuse(PictureRefusal::None);
}
