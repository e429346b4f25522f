// Band conversion, the fast implementation: the same bytes as ConvertBandsReference. Each band's
// candidates come from a fast cell scorer (fast_cell_kernels.h), the segmentation from the
// backward programme, and bands are converted on several threads at once; each thread writes
// only its own bands' rows of g_cellGrid and g_artRaster. Progress is reported as the reference
// engine reports it: band by band, in order, on the calling thread.
#include <algorithm>
#include <memory>
#include <new>

#include "engine/band_converter.h"
#include "engine/fast_band_scheduler.h"
#include "engine/fast_band_search.h"
#include "engine/fast_scoring_plan.h"

namespace {

// One thread's working memory, reused for all the bands it converts.
struct BandWorkspace {
    KernelScratch scratch;
    BandChoices choices;
    BandCandidates candidates;
    std::array<int, kRasterWidth + 1> suffixBest;
    std::array<int, kRasterWidth> path;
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

// Working memory for `workers` threads; for one thread when memory is short, or none at all.
std::unique_ptr<BandWorkspace[]> AllocateWorkspaces(int& workers) noexcept {
    for (; workers >= 1; workers = workers > 1 ? 1 : 0) {
        try {
            return std::make_unique<BandWorkspace[]>(static_cast<std::size_t>(workers));
        } catch (const std::bad_alloc&) {
            // try again with fewer threads
        }
    }
    return nullptr;
}

}  // namespace

bool CConverter::ConvertBandsFast() {
    FastScoringPlan plan;
    if (!plan.Build(*this)) return ConvertBandsReference();

    const int bands = BandCount(m_scaledHeight);
    const int n = HalfCellsPerBand(m_scaledWidth);
    m_artHeight = kCellHeight * bands;
    m_artWidth = kHalfCellWidth * n;
    if (bands <= 0) return true;

    const BandScorer scoreBand = FastKernelFor(CurrentFastKernel());
    int workers = std::min(FastWorkerCount(), bands);
    const auto workspaces = AllocateWorkspaces(workers);
    if (!workspaces) return ConvertBandsReference();  // it needs no memory of its own
    const auto convert = [&](int band, int worker) {
        BandWorkspace& work = workspaces[worker];
        scoreBand(plan.Input(), g_scaledRaster.Row(kCellHeight * band), n, work.choices,
                  work.scratch);
        FillCandidates(*this, work.choices, n, work.candidates);
        SegmentBandBackward(work.candidates.singleScore.data(), work.candidates.doubleScore.data(),
                            n, work.suffixBest.data(), work.path.data());
        StoreAndDrawBand(*this, band, work.candidates, work.path.data(), n);
    };
    RunBandsInOrder(bands, workers, convert,
                    [bands](int band) { ReportBandProgress(band, bands); });
    return true;
}
