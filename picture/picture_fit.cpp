#include "picture/picture_fit.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace glyphoria {

namespace {

std::int64_t RoundedRatio(std::int64_t numerator, std::int64_t denominator) {
    return (numerator + denominator / 2) / denominator;
}

// How one source line (row or column) of `sourceLength` pixels spreads over `targetLength`
// pixels. Lengths are measured in units of 1 / (sourceLength * targetLength): a source pixel
// spans targetLength units, a target pixel sourceLength units.
struct Span {
    int source;
    int target;
    std::uint32_t weight;  // overlap in units
};

std::vector<Span> Spans(int sourceLength, int targetLength) {
    std::vector<Span> spans;
    for (int source = 0; source < sourceLength; ++source) {
        std::int64_t begin = std::int64_t{source} * targetLength;
        const std::int64_t end = begin + targetLength;
        while (begin < end) {
            const auto target = static_cast<int>(begin / sourceLength);
            const std::int64_t targetEnd = std::int64_t{target + 1} * sourceLength;
            const std::int64_t stop = std::min(end, targetEnd);
            spans.push_back({source, target, static_cast<std::uint32_t>(stop - begin)});
            begin = stop;
        }
    }
    return spans;
}

// The largest size inside `box` with the aspect of `size`, or `size` when it fits.
PictureSize FittedInside(PictureSize size, PictureSize box) {
    if (size.width <= box.width && size.height <= box.height) return size;
    const std::int64_t w = size.width, h = size.height;
    // Wider than the box fills its width, otherwise its height.
    if (w * box.height >= h * box.width) {
        return {box.width,
                static_cast<int>(std::max<std::int64_t>(1, RoundedRatio(h * box.width, w)))};
    }
    return {static_cast<int>(std::max<std::int64_t>(1, RoundedRatio(w * box.height, h))),
            box.height};
}

// `size` shrunk so that it has at most kMaxFittedPixels.
PictureSize WithinFittedPixels(PictureSize size) {
    const double pixels = double(size.width) * size.height;
    if (pixels <= double(kMaxFittedPixels)) return size;
    const double shrink = std::sqrt(double(kMaxFittedPixels) / pixels);
    return FittedInside(size, {std::max(1, static_cast<int>(size.width * shrink)),
                               std::max(1, static_cast<int>(size.height * shrink))});
}

}  // namespace

PictureSize FittedSize(PictureSize size, ArtPixels art) {
    const PictureSize screen = FittedInside(size, {kFitWidth, kFitHeight});
    if (!art.Given()) return screen;
    const PictureSize artBox{art.width > 0 ? art.width : INT_MAX,
                             art.height > 0 ? art.height : INT_MAX};
    const PictureSize needed = WithinFittedPixels(FittedInside(size, artBox));
    return needed.width > screen.width ? needed : screen;
}

int JpegReduction(PictureSize stored, bool swapsSides, ArtPixels art) {
    const PictureSize shown = swapsSides ? PictureSize{stored.height, stored.width} : stored;
    const PictureSize fitted = FittedSize(shown, art);
    const PictureSize need = swapsSides ? PictureSize{fitted.height, fitted.width} : fitted;
    int best = 1;
    for (int divisor : {2, 4, 8}) {
        if ((stored.width + divisor - 1) / divisor < need.width ||
            (stored.height + divisor - 1) / divisor < need.height) {
            break;
        }
        best = divisor;
    }
    return best;
}

namespace {

// Adds one source row, spread over the target columns, into `rowSums`.
void SpreadRow(const std::uint8_t* source, const std::vector<Span>& columns,
               std::vector<std::uint32_t>& rowSums) {
    std::fill(rowSums.begin(), rowSums.end(), 0);
    for (const Span& span : columns) {
        const std::uint8_t* pixel = source + static_cast<std::size_t>(span.source) * 3;
        std::uint32_t* sum = &rowSums[static_cast<std::size_t>(span.target) * 3];
        for (int channel = 0; channel < 3; ++channel) sum[channel] += pixel[channel] * span.weight;
    }
}

}  // namespace

namespace {

// Target rows of one stripe, from the row spans [begin, end) that fall into them.
struct Stripe {
    std::size_t begin, end;
};

// The stripes `rows` splits into, about `count` of them, each a run of whole target rows.
std::vector<Stripe> Stripes(const std::vector<Span>& rows, int targetHeight, int count) {
    std::vector<Stripe> stripes;
    std::size_t begin = 0;
    for (int stripe = 1; stripe <= count; ++stripe) {
        const int endRow = static_cast<int>(std::int64_t{targetHeight} * stripe / count);
        const auto end = static_cast<std::size_t>(
            std::lower_bound(rows.begin() + static_cast<std::ptrdiff_t>(begin), rows.end(), endRow,
                             [](const Span& span, int row) { return span.target < row; }) -
            rows.begin());
        if (end > begin) stripes.push_back({begin, end});
        begin = end;
    }
    return stripes;
}

// The area average with sums of type Sum, which must hold 255 x the source area, of the target
// rows whose row spans are `stripe`.
template <typename Sum>
void AreaAverageStripe(const SourceRows& sourceRows, const std::vector<Span>& columns,
                       const std::vector<Span>& rows, Stripe stripe, std::size_t targetRowBytes,
                       Sum area, std::uint8_t* fitted) {
    // A source row spread over the target columns sums to at most 255 x source.width; the rows
    // spread over one target row sum to at most 255 x the whole area. Target rows complete in
    // order, so one accumulator row suffices.
    std::vector<std::uint32_t> rowSums(targetRowBytes);
    std::vector<Sum> sums(targetRowBytes, 0);
    int spreadRow = -1;
    for (std::size_t i = stripe.begin; i < stripe.end; ++i) {
        const Span& span = rows[i];
        if (span.source != spreadRow) {
            SpreadRow(sourceRows(span.source), columns, rowSums);
            spreadRow = span.source;
        }
        const Sum weight = span.weight;
        for (std::size_t v = 0; v < targetRowBytes; ++v) sums[v] += Sum{rowSums[v]} * weight;
        const bool rowComplete = i + 1 == rows.size() || rows[i + 1].target != span.target;
        if (!rowComplete) continue;
        std::uint8_t* out = fitted + span.target * targetRowBytes;
        for (std::size_t v = 0; v < targetRowBytes; ++v) {
            out[v] = static_cast<std::uint8_t>((sums[v] + area / 2) / area);
            sums[v] = 0;
        }
    }
}

template <typename Sum>
std::vector<std::uint8_t> AreaAverage(PictureSize source, const SourceRows& sourceRows,
                                      PictureSize target, int stripeCount,
                                      const StripeRunner& runStripes) {
    const std::vector<Span> columns = Spans(source.width, target.width);
    const std::vector<Span> rows = Spans(source.height, target.height);
    const auto targetRowBytes = static_cast<std::size_t>(target.width) * 3;
    const auto area = static_cast<Sum>(std::uint64_t(source.width) * std::uint64_t(source.height));
    std::vector<std::uint8_t> fitted(targetRowBytes * target.height);
    const std::vector<Stripe> stripes = Stripes(rows, target.height, stripeCount);
    const auto fit = [&](int stripe) {
        AreaAverageStripe<Sum>(sourceRows, columns, rows, stripes[stripe], targetRowBytes, area,
                               fitted.data());
    };
    if (stripes.size() > 1 && runStripes) {
        runStripes(static_cast<int>(stripes.size()), fit);
    } else {
        for (std::size_t stripe = 0; stripe < stripes.size(); ++stripe) {
            fit(static_cast<int>(stripe));
        }
    }
    return fitted;
}

std::vector<std::uint8_t> CopyRows(PictureSize size, const SourceRows& rows) {
    const auto rowBytes = static_cast<std::size_t>(size.width) * 3;
    std::vector<std::uint8_t> copy(rowBytes * size.height);
    for (int row = 0; row < size.height; ++row) {
        std::memcpy(copy.data() + row * rowBytes, rows(row), rowBytes);
    }
    return copy;
}

std::vector<std::uint8_t> Fit(PictureSize source, const SourceRows& rows, ArtPixels art,
                              int stripes, const StripeRunner& runStripes) {
    const PictureSize target = FittedSize(source, art);
    if (target.width == source.width && target.height == source.height) {
        return CopyRows(source, rows);
    }
    // 32-bit sums (much faster) whenever they cannot overflow: up to about 16 megapixels.
    const std::uint64_t area = std::uint64_t(source.width) * std::uint64_t(source.height);
    return area <= UINT32_MAX / 256
               ? AreaAverage<std::uint32_t>(source, rows, target, stripes, runStripes)
               : AreaAverage<std::uint64_t>(source, rows, target, stripes, runStripes);
}

}  // namespace

std::vector<std::uint8_t> FitRows(PictureSize source, const SourceRows& rows, ArtPixels art) {
    return Fit(source, rows, art, 1, {});
}

int FitStripes(PictureSize source, ArtPixels art) {
    const PictureSize target = FittedSize(source, art);
    const std::int64_t pixels = std::int64_t{source.width} * source.height;
    return static_cast<int>(
        std::clamp<std::int64_t>(pixels / kFitPixelsPerStripe, 1, std::max(target.height, 1)));
}

void FitPicture(RgbPicture& picture, ArtPixels art, const StripeRunner& runStripes) {
    const PictureSize source{picture.width, picture.height};
    const PictureSize target = FittedSize(source, art);
    if (target.width == picture.width && target.height == picture.height) return;
    const auto rowBytes = static_cast<std::size_t>(picture.width) * 3;
    picture.rgb = Fit(
        source,
        [&picture, rowBytes](int row) {
            return picture.rgb.data() + static_cast<std::size_t>(row) * rowBytes;
        },
        art, runStripes ? FitStripes(source, art) : 1, runStripes);
    picture.width = target.width;
    picture.height = target.height;
}

}  // namespace glyphoria
