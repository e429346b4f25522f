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
#include <string>
#include <vector>

#include "picture/over_white.h"
#include "picture/picture_fit.h"
#include "picture/picture_signature.h"

namespace glyphoria {

namespace {

constexpr int kStripRows = kQtStripRows;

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

// "GIF" for "gif": the kind as the reasons name it.
std::string KindName(const QImageReader& reader) {
    const QByteArray format = reader.format();
    return format.isEmpty() ? std::string("picture") : format.toUpper().toStdString();
}

Refusal RefusalFor(const QImageReader& reader) {
    if (reader.error() == QImageReader::UnsupportedFormatError) {
        return {RefusalCode::NotAPicture, "not a picture"};
    }
    return {RefusalCode::Damaged,
            "damaged " + KindName(reader) + ": " + reader.errorString().toStdString()};
}

// Qt reports pixels it could not allocate as a failed read, as it does damaged data; when a
// picture of the declared size cannot be allocated now either, memory was what failed.
Refusal RefusalForFailedRead(const QImageReader& reader, const QSize& declared) {
    Refusal refusal = RefusalFor(reader);
    if (refusal.Code() != RefusalCode::Damaged || !declared.isValid()) return refusal;
    const QImage probe(declared, QImage::Format_ARGB32);
    return probe.isNull() ? NoMemory() : refusal;
}

// Moves the reader to image `index` (0-based): a jump where the format allows one, else reading
// the images before it (a GIF's frames are laid over one another, so they are read in turn).
Refusal MoveToImage(QImageReader& reader, int index, const QSize& declared) {
    if (index == 0 || reader.jumpToImage(index)) return {};
    QImage before;
    for (int image = 0; image < index; ++image) {
        if (!reader.read(&before)) return RefusalForFailedRead(reader, declared);
    }
    return {};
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

// A reader over the bytes, with the kind named up front: that spares Qt from loading every
// format plugin to probe the bytes.
struct BufferReader {
    BufferReader(const std::uint8_t* bytes, std::size_t size)
        : data(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes),
                                       static_cast<qsizetype>(size))),
          buffer(&data) {
        buffer.open(QIODevice::ReadOnly);
        const char* kind = PictureKind(bytes, size);
        reader.setDevice(&buffer);
        // Only the named kind's reader reads the bytes: no other is asked to probe them.
        reader.setAutoDetectImageFormat(false);
        if (kind != nullptr) reader.setFormat(kind);
    }
    QByteArray data;
    QBuffer buffer;
    QImageReader reader;
};

// The picture's image at the limits' frame, within the limits.
Refusal ReadImage(QImageReader& reader, const PictureLimits& limits, QImage& image, QSize& shown,
                  bool& reduced) {
    reader.setAutoTransform(true);
    // In whole megabytes, at least one: 0 would lift the limit.
    reader.setAllocationLimit(static_cast<int>(std::max<std::int64_t>(limits.Room() >> 20, 1)));
    if (!reader.canRead()) return RefusalFor(reader);
    const QSize declared = reader.size();
    const PictureSize size{declared.width(), declared.height()};
    if (Refusal fits = CheckDeclaredSize(size, QtBytesPerPixel(limits.Frame()), limits);
        !fits.Ok()) {
        return fits;
    }
    reduced = declared.isValid() && reader.format() == "jpeg";
    if (reduced) reader.setScaledSize(ReducedJpegSize(declared, SwapsSides(reader), limits.art));
    shown = SwapsSides(reader) ? declared.transposed() : declared;
    if (Refusal moved = MoveToImage(reader, limits.Frame() - 1, declared); !moved.Ok()) {
        return moved;
    }
    if (!reader.read(&image)) return RefusalForFailedRead(reader, declared);
    if (image.isNull()) return {RefusalCode::Damaged, "damaged " + KindName(reader)};
    return {};
}

Refusal Decode(const std::uint8_t* bytes, std::size_t size, const PictureLimits& limits,
               RgbPicture& out) {
    if (size == 0) return {RefusalCode::NotAPicture, "empty: not a picture"};
    if (size > static_cast<std::size_t>(INT_MAX)) {
        return {RefusalCode::TooLarge,
                "too large: more than " + std::to_string(INT_MAX) + " bytes"};
    }
    BufferReader source(bytes, size);
    QImage image;
    QSize shown;
    bool reduced = false;
    if (Refusal read = ReadImage(source.reader, limits, image, shown, reduced); !read.Ok()) {
        return read;
    }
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
    return {};
}

}  // namespace

extern "C" void GlyphoriaQtDecode(const std::uint8_t* bytes, std::size_t size,
                                  const PictureLimits* limits, RgbPicture* out, Refusal* refusal) {
    SilenceQtOutsideApplications();
    try {
        *refusal = Decode(bytes, size, *limits, *out);
    } catch (const std::bad_alloc&) {
        *refusal = NoMemory();
    }
}

}  // namespace glyphoria
