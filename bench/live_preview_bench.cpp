// The live preview's worker path for one edit of the form: the 800 x 600 test picture with all
// 16 colours and the "更多色块" characters, from the request to the art on the window's thread.
// Three figures per round:
//   convert         ConvertPreview alone, with the picture already in the preview's converter
//                   (every edit after the first)
//   convert+picture ConvertPreview with a picture new to the converter (the first edit after a
//                   load)
//   worker          CLivePreview::Request until its result is delivered on this thread, as the
//                   window gets it (thread hand-over and image copies included)
// Each round asks for another offset than the round before (dx 0 or 1), as an edit does, so
// nothing the converter kept from the last round can be reused; the art of every round is
// compared with the first of its offset, so no figure comes from a different result.
//
//   glyphoria_bench_preview [--rounds N]
#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/test_picture.h"
#include "res/font_block.h"
#include "ui/live_preview.h"
#include "ui/preview_conversion.h"

namespace glyphoria {

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

std::shared_ptr<const PreviewSource> TestSource() {
    CConverter painter;
    painter.m_srcRaster.Resize(kTestPictureWidth, kTestPictureHeight);
    PaintTestPicture(painter.m_srcRaster);
    painter.m_srcWidth = kTestPictureWidth;
    painter.m_srcHeight = kTestPictureHeight;
    return CopyPreviewSource(painter);
}

PreviewRequest HeavyRequest(std::shared_ptr<const PreviewSource> source, int round) {
    PreviewRequest request;
    request.source = std::move(source);
    request.settings.dx = round % 2;
    request.settings.colorEnabled.fill(1);
    request.settings.charsetGbk = PresetText(3);
    return request;
}

void Report(const char* name, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("%-16s median %7.1f ms   min %7.1f ms   max %7.1f ms   (%zu rounds)\n", name,
                times[times.size() / 2], times.front(), times.back(), times.size());
}

}  // namespace

}  // namespace glyphoria

int main(int argc, char** argv) {
    using namespace glyphoria;
    QCoreApplication app(argc, argv);
    int rounds = 15;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: glyphoria_bench_preview [--rounds N]\n");
            return 2;
        }
    }
    const auto source = TestSource();
    CConverter converter;
    converter.Initialize(BuiltInFontBlock());
    std::shared_ptr<const PreviewSource> loaded;
    CConverter loading;
    loading.Initialize(BuiltInFontBlock());
    std::shared_ptr<const PreviewSource> loadedByLoading;
    std::vector<QImage> first;
    for (int round = 0; round < 2; ++round) {
        const PreviewResult result = ConvertPreview(converter, HeavyRequest(source, round), loaded);
        if (!result.converted) return std::fprintf(stderr, "the preview did not convert\n"), 1;
        first.push_back(result.art);
    }

    std::vector<double> convert, withPicture, worker;
    for (int round = 0; round < rounds; ++round) {
        const PreviewRequest request = HeavyRequest(source, round);
        auto started = Clock::now();
        const PreviewResult result = ConvertPreview(converter, request, loaded);
        convert.push_back(Milliseconds(Clock::now() - started));
        if (result.art != first[round % 2]) return 1;

        // A converter of its own, so that `converter` keeps holding `source`.
        const PreviewRequest newPicture =
            HeavyRequest(std::make_shared<PreviewSource>(*source), round + 1);
        started = Clock::now();
        const PreviewResult loadedResult = ConvertPreview(loading, newPicture, loadedByLoading);
        withPicture.push_back(Milliseconds(Clock::now() - started));
        if (loadedResult.art != first[(round + 1) % 2]) return 1;
    }

    QEventLoop loop;
    bool same = true;
    int expected = 0;
    CLivePreview preview([&](const PreviewResult& result) {
        same = same && result.art == first[expected];
        loop.quit();
    });
    preview.Request(HeavyRequest(source, 0));  // the worker's own converter takes the picture
    loop.exec();
    for (int round = 1; round <= rounds; ++round) {
        expected = round % 2;
        PreviewRequest request = HeavyRequest(source, round);
        const auto started = Clock::now();
        preview.Request(std::move(request));
        loop.exec();
        worker.push_back(Milliseconds(Clock::now() - started));
    }
    if (!same) return std::fprintf(stderr, "the worker's art differs\n"), 1;

    std::printf("live preview, 800 x 600, 16 colours, preset 3, %d worker threads\n",
                converter.WorkerCount());
    Report("convert", convert);
    Report("convert+picture", withPicture);
    Report("worker", worker);
    return 0;
}
