// Band conversion, the fast implementation: the same bytes as ConvertBandsReference. Each band's
// candidates come from a fast cell scorer (fast_cell_kernels.h), the segmentation from the
// backward programme, and bands are converted on several threads at once; each thread writes
// only its own bands' rows of the cell grid and the art raster. Progress is reported as the
// reference engine reports it: band by band, in order, on the calling thread.
#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "engine/band_converter.h"
#include "engine/fast_band_scheduler.h"
#include "engine/fast_band_search.h"
#include "engine/fast_scoring_plan.h"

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

}  // namespace

bool CConverter::ConvertBandsFast() {
    FastScoringPlan plan;
    if (!plan.Build(*this)) return ConvertBandsReference();

    const int bands = BandCount(m_scaledHeight);
    const int n = HalfCellsPerBand(m_scaledWidth);
    if (!SizeArt(bands, n)) return false;
    if (bands <= 0) return true;

    const BandScorer scoreBand = FastKernelFor(m_fastKernel);
    int workers = std::min(WorkerCount(), bands);
    const Workspaces workspaces = AllocateWorkspaces(workers, n);
    if (workers == 0) return ConvertBandsReference();  // it needs far less memory
    const auto convert = [&](int band, int worker) {
        BandWorkspace& work = *workspaces[static_cast<std::size_t>(worker)];
        scoreBand(plan.Input(), m_scaledRaster.Row(kCellHeight * band), m_scaledRaster.RowBytes(),
                  n, work.choices, work.scratch);
        FillCandidates(*this, work.choices, n, work.candidates);
        SegmentBandBackward(work.candidates.singleScore.data(), work.candidates.doubleScore.data(),
                            n, work.suffixBest.data(), work.path.data());
        StoreAndDrawBand(*this, band, work.candidates, work.path.data(), n);
    };
    RunBandsInOrder(bands, workers, convert,
                    [this, bands](int band) { ReportBandProgress(*this, band, bands); });
    return true;
}
