#include "picture/qt_decoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <climits>
#include <mutex>
#include <new>
#include <vector>

#include "picture/over_white.h"
#include "picture/picture_fit.h"
#include "picture/picture_signature.h"

namespace glyphoria {

namespace {

// Rows converted to red, green, blue at a time.
constexpr int kStripRows = 64;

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

// Qt reports pixels it could not allocate as a failed read, as it does damaged data; when a
// picture of the declared size cannot be allocated now either, memory was what failed.
PictureRefusal RefusalForFailedRead(const QImageReader& reader, const QSize& declared) {
    const PictureRefusal refusal = RefusalFor(reader.error());
    if (refusal != PictureRefusal::Damaged || !declared.isValid()) return refusal;
    const QImage probe(declared, QImage::Format_ARGB32);
    return probe.isNull() ? PictureRefusal::NoMemory : refusal;
}

bool SwapsSides(const QImageReader& reader) {
    return reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
}

// A large JPEG is reduced while decoding, as far as its fitted size allows.
QSize ReducedJpegSize(const QSize& stored, bool swapsSides, ArtPixels art) {
    const int divisor = JpegReduction({stored.width(), stored.height()}, swapsSides, art);
    return {(stored.width() + divisor - 1) / divisor, (stored.height() + divisor - 1) / divisor};
}

// The rows of a decoded image as red, green, blue, converted a strip at a time: a whole copy in
// another format would double the memory a large picture takes. Qt gives a null image for
// memory it could not get; that is thrown as std::bad_alloc rather than read as black.
class RgbRows {
  public:
    RgbRows(const QImage& image, const std::array<std::uint8_t, 3>& background)
        : m_image(image),
          m_alpha(image.hasAlphaChannel()),
          m_background(background),
          m_row(std::size_t(image.width()) * 3) {}

    const std::uint8_t* operator()(int row) {
        if (m_strip.isNull() || row < m_first || row >= m_first + m_strip.height()) Convert(row);
        const std::uint8_t* line = m_strip.constScanLine(row - m_first);
        if (!m_alpha) return line;
        LayOver(m_background, line, m_row.data(), m_image.width());
        return m_row.data();
    }

  private:
    void Convert(int first) {
        m_first = first;
        const int rows = std::min(kStripRows, m_image.height() - first);
        m_strip = m_image.copy(0, first, m_image.width(), rows)
                      .convertToFormat(m_alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
        if (m_strip.isNull()) throw std::bad_alloc();
    }

    const QImage& m_image;
    const bool m_alpha;
    const std::array<std::uint8_t, 3> m_background;
    std::vector<std::uint8_t> m_row;
    QImage m_strip;
    int m_first = 0;
};

PictureRefusal Decode(const std::uint8_t* bytes, std::size_t size, const PictureLimits& limits,
                      DecodedPicture& out) {
    if (size == 0) return PictureRefusal::NotAPicture;
    if (size > static_cast<std::size_t>(INT_MAX)) return PictureRefusal::TooLarge;
    QByteArray data =
        QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // Naming the kind up front spares Qt from loading every format plugin to probe the bytes; a
    // wrong guess still falls back to probing.
    const char* kind = PictureKind(bytes, size);
    QImageReader reader(&buffer, kind != nullptr ? QByteArray(kind) : QByteArray());
    reader.setAutoTransform(true);
    reader.setAllocationLimit(static_cast<int>(limits.memoryBudget >> 20));
    if (!reader.canRead()) return RefusalFor(reader.error());

    const QSize declared = reader.size();
    if (CheckDeclaredSize({declared.width(), declared.height()}, kQtBytesPerPixel, limits) !=
        PictureRefusal::None) {
        return PictureRefusal::TooLarge;
    }
    const bool reduced = declared.isValid() && reader.format() == "jpeg";
    if (reduced) reader.setScaledSize(ReducedJpegSize(declared, SwapsSides(reader), limits.art));
    const QSize shown = SwapsSides(reader) ? declared.transposed() : declared;
    QImage image;
    if (!reader.read(&image)) return RefusalForFailedRead(reader, declared);
    if (image.isNull()) return PictureRefusal::Damaged;

    const PictureSize decoded{image.width(), image.height()};
    RgbRows rows(image, limits.background);
    out.rgb = FitRows(
        decoded, [&rows](int row) { return rows(row); }, limits.art);
    const PictureSize fitted = FittedSize(decoded, limits.art);
    out.width = fitted.width;
    out.height = fitted.height;
    // The reader's size of a GIF is its first frame's, not the screen's that the image has.
    out.originalWidth = reduced ? shown.width() : image.width();
    out.originalHeight = reduced ? shown.height() : image.height();
    return PictureRefusal::None;
}

}  // namespace

extern "C" int GlyphoriaQtDecode(const std::uint8_t* bytes, std::size_t size,
                                 const PictureLimits* limits, DecodedPicture* out) {
    SilenceQtOutsideApplications();
    try {
        return Refuse(Decode(bytes, size, *limits, *out));
    } catch (const std::bad_alloc&) {
        return Refuse(PictureRefusal::NoMemory);
    }
}

}  // namespace glyphoria
