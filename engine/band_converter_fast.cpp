// Band conversion, the fast implementation: the same bytes as ConvertBandsReference. Each band's
// candidates come from a fast cell scorer (fast_cell_kernels.h), the segmentation from the
// backward programme, and bands are converted on several threads at once; each thread writes
// only its own bands' rows of the cell grid and the art raster. Progress is reported as the
// reference engine reports it: band by band, in order, on the calling thread.
//
// With error diffusion a band's pixels depend on the band above, so bands run in sequence and the
// threads share each band instead: every thread scores a slice of its half-cells, and the calling
// thread segments the band and converts its cells along the segmentation (band_diffusion.h).
#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "engine/band_converter.h"
#include "engine/band_diffusion.h"
#include "engine/board_band.h"
#include "engine/fast_band_scheduler.h"
#include "engine/fast_band_search.h"
#include "engine/fast_scoring_plan.h"

namespace glyphoria {

namespace {

// One thread's working memory, reused for all the bands it converts.
struct BandWorkspace {
    explicit BandWorkspace(int halfCells)
        : choices(halfCells),
          candidates(halfCells),
          suffixBest(static_cast<std::size_t>(halfCells) + 1),
          path(static_cast<std::size_t>(halfCells)) {}

    KernelScratch scratch;
    BandChoices choices;
    BandCandidates candidates;
    std::vector<int> suffixBest;
    std::vector<int> path;
};

// The choices of a band as the cells that StoreAndDrawBand stores.
void FillCandidates(const CConverter& converter, const BandChoices& choices, int n,
                    BandCandidates& candidates) {
    for (int i = 0; i < n; ++i) {
        const CellChoice& single = choices.single[i];
        candidates.singleScore[i] = single.score;
        candidates.singleGlyph[i] = single.glyph;
        SetSingleCell(candidates.singleCell[i], converter.m_singleChars[single.glyph], single.fg,
                      single.bg);
    }
    for (int i = 0; i + 1 < n; ++i) {
        if (converter.m_doubleCount == 0) {
            candidates.doubleScore[i] = kScoreSentinel;
            continue;
        }
        const CellChoice& pair = choices.doubles[i];
        candidates.doubleScore[i] = pair.score;
        candidates.doubleGlyph[i] = pair.glyph;
        SetDoubleCells(candidates.doubleCell[i], converter.m_doubleChars[pair.glyph], pair.fg,
                       pair.bg);
    }
}

using Workspaces = std::vector<std::unique_ptr<BandWorkspace>>;

// Working memory for `workers` threads, for bands of `halfCells`; for as many threads as memory
// allows, or none at all.
Workspaces AllocateWorkspaces(int& workers, int halfCells) noexcept {
    Workspaces workspaces;
    try {
        workspaces.reserve(static_cast<std::size_t>(workers));
        while (static_cast<int>(workspaces.size()) < workers) {
            workspaces.push_back(std::make_unique<BandWorkspace>(halfCells));
        }
    } catch (const std::bad_alloc&) {
        workers = static_cast<int>(workspaces.size());  // fewer threads
    }
    return workspaces;
}

// A band's slices are scored by threads started for that band; a thread pays for its start only
// with a few hundred half-cells to score (a half-cell takes about a microsecond).
constexpr int kMinSliceHalfCells = 256;

int DiffusionSlices(int n) {
    return std::max(1, n / kMinSliceHalfCells);
}

// Half-cells [first, last) of a band of n, scored into the matching entries of `band`. The kernel
// is given the next half-cell too, so the double-byte candidate at last - 1 is scored.
void ScoreSlice(const FastKernelInput& input, BandScorer scoreBand, const std::uint8_t* bandPixels,
                std::size_t rowBytes, int n, int first, int last, BandWorkspace& work,
                BandChoices& band) {
    const int count = last - first + (last < n ? 1 : 0);
    scoreBand(input, bandPixels + static_cast<std::size_t>(first) * kHalfCellWidth * 3, rowBytes,
              count, work.choices, work.scratch);
    const auto begin = static_cast<std::ptrdiff_t>(first);
    const auto length = static_cast<std::ptrdiff_t>(last - first);
    std::copy_n(work.choices.single.begin(), length, band.single.begin() + begin);
    if (input.doubleCount > 0) {
        const std::ptrdiff_t doubles = std::min<std::ptrdiff_t>(length, n - 1 - first);
        std::copy_n(work.choices.doubles.begin(), doubles, band.doubles.begin() + begin);
    }
}

// The candidate of `halfCells` at `position` once more, from the pixels as they are now, into the
// workspace's candidates.
void RescoreCell(const CConverter& converter, const FastKernelInput& input, CellScorer scoreCell,
                 const std::uint8_t* bandPixels, std::size_t rowBytes, int position, int halfCells,
                 BandWorkspace& work) {
    const CellChoice choice =
        scoreCell(input, bandPixels + static_cast<std::size_t>(position) * kHalfCellWidth * 3,
                  rowBytes, halfCells, work.scratch);
    BandCandidates& candidates = work.candidates;
    if (halfCells == 1) {
        candidates.singleScore[position] = choice.score;
        candidates.singleGlyph[position] = choice.glyph;
        SetSingleCell(candidates.singleCell[position], converter.m_singleChars[choice.glyph],
                      choice.fg, choice.bg);
    } else {
        candidates.doubleScore[position] = choice.score;
        candidates.doubleGlyph[position] = choice.glyph;
        SetDoubleCells(candidates.doubleCell[position], converter.m_doubleChars[choice.glyph],
                       choice.fg, choice.bg);
    }
}

// Bands in sequence, each scored by all workers in slices, with the error of every band carried
// into the next. False when the memory for it cannot be had.
bool ConvertBandsDiffused(CConverter& converter, const FastKernelInput& input, BandScorer scoreBand,
                          const Workspaces& workspaces, int workers, int n, BoardBands& board) {
    const int bands = BandCount(converter.m_scaledHeight);
    const CellScorer scoreCell = FastCellScorerFor(converter.GetFastKernel());
    BandDiffusion diffusion(converter);
    std::unique_ptr<BandChoices> shared;
    try {
        shared = std::make_unique<BandChoices>(n);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!diffusion.Start()) return false;
    const int slices = workers;
    BandWorkspace& main = *workspaces.front();
    const PixelRaster& target = converter.m_scaledRaster;
    for (int band = 0; band < bands; ++band) {
        const std::uint8_t* pixels = target.Row(kCellHeight * band);
        const auto scoreSlice = [&](int slice, int worker) {
            ScoreSlice(input, scoreBand, pixels, target.RowBytes(), n, slice * n / slices,
                       (slice + 1) * n / slices, *workspaces[static_cast<std::size_t>(worker)],
                       *shared);
        };
        RunBandsInOrder(converter.Pool(), slices, workers, scoreSlice, [](int) {});
        FillCandidates(converter, *shared, n, main.candidates);
        SegmentBandBackward(main.candidates.singleScore.data(), main.candidates.doubleScore.data(),
                            n, main.suffixBest.data(), main.path.data());
        if (board.Active()) {
            board.Convert(converter, band, main.candidates, main.path.data(), n);
            diffusion.CarryBelow(band);
        } else {
            diffusion.ConvertAlong(band, main.path.data(), n, main.candidates,
                                   [&](int p, int halfCells) {
                                       RescoreCell(converter, input, scoreCell, pixels,
                                                   target.RowBytes(), p, halfCells, main);
                                   });
        }
        ReportBandProgress(converter, band, bands);
    }
    return true;
}

}  // namespace

bool CConverter::ConvertBandsFast() {
    if (!PrepareArea()) return false;
    FastScoringPlan plan;
    if (!plan.Build(*this)) return ConvertBandsReference();

    const int bands = BandCount(m_scaledHeight);
    const int n = HalfCellsPerBand(m_scaledWidth);
    if (!SizeArt(bands, n)) return false;
    if (bands <= 0) return true;

    const BandScorer scoreBand = FastKernelFor(m_fastKernel);
    // What the threads share: the bands, or with diffusion slices of one band at a time; unless
    // a count was set, no more threads than the work keeps busy.
    int workers = std::min(WorkerCount(), m_dither.diffuse ? DiffusionSlices(n) : bands);
    if (!WorkerCountSet()) {
        workers = std::min(
            workers, ThreadsForWork(bands, n, m_singleCount + m_doubleCount, m_areaTerm.Active()));
    }
    const Workspaces workspaces = AllocateWorkspaces(workers, n);
    if (workers == 0) return ConvertBandsReference();  // it needs far less memory
    BoardBands board(*this);
    if (!board.LinesCanFit(*this, n)) return RefuseBoardBands();
    if (m_dither.diffuse) {
        if (ConvertBandsDiffused(*this, plan.Input(), scoreBand, workspaces, workers, n, board))
            return FinishBoardBands(board);
        m_artHeight = m_artWidth = 0;
        return false;
    }
    const auto convert = [&](int band, int worker) {
        BandWorkspace& work = *workspaces[static_cast<std::size_t>(worker)];
        scoreBand(plan.Input(), m_scaledRaster.Row(kCellHeight * band), m_scaledRaster.RowBytes(),
                  n, work.choices, work.scratch);
        FillCandidates(*this, work.choices, n, work.candidates);
        SegmentBandBackward(work.candidates.singleScore.data(), work.candidates.doubleScore.data(),
                            n, work.suffixBest.data(), work.path.data());
        if (board.Active()) {
            board.Convert(*this, band, work.candidates, work.path.data(), n);
        } else {
            StoreAndDrawBand(*this, band, work.candidates, work.path.data(), n);
        }
    };
    RunBandsInOrder(*m_pool, bands, workers, convert,
                    [this, bands](int band) { ReportBandProgress(*this, band, bands); });
    return FinishBoardBands(board);
}

}  // namespace glyphoria
