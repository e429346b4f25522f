// The live preview's worker path for one edit of the form: the 800 x 600 test picture with all
// 16 colours and the "更多色块" characters, from the request to the art on the window's thread.
// Three figures per round:
//   convert         ConvertPreview alone, with the picture already in the preview's converter
//                   (every edit after the first)
//   convert+picture ConvertPreview with a picture new to the converter (the first edit after a
//                   load)
//   worker          CLivePreview::Request until its result is delivered on this thread, as the
//                   window gets it (thread hand-over and image copies included)
// The art of every round is compared with the first, so no figure comes from a different result.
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

PreviewRequest HeavyRequest(std::shared_ptr<const PreviewSource> source) {
    PreviewRequest request;
    request.source = std::move(source);
    request.colorEnabled.fill(1);
    request.charsetGbk = CConverter().GetPresetText(3);
    return request;
}

void Report(const char* name, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("%-16s median %7.1f ms   min %7.1f ms   max %7.1f ms   (%zu rounds)\n", name,
                times[times.size() / 2], times.front(), times.back(), times.size());
}

}  // namespace

int main(int argc, char** argv) {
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
    const PreviewResult first = ConvertPreview(converter, HeavyRequest(source), loaded);
    if (!first.converted) return std::fprintf(stderr, "the preview did not convert\n"), 1;

    std::vector<double> convert, withPicture, worker;
    for (int round = 0; round < rounds; ++round) {
        auto started = Clock::now();
        if (ConvertPreview(converter, HeavyRequest(source), loaded).art != first.art) return 1;
        convert.push_back(Milliseconds(Clock::now() - started));

        auto copy = std::make_shared<PreviewSource>(*source);  // new to the converter
        started = Clock::now();
        if (ConvertPreview(converter, HeavyRequest(copy), loaded).art != first.art) return 1;
        withPicture.push_back(Milliseconds(Clock::now() - started));
    }

    QEventLoop loop;
    bool same = true;
    CLivePreview preview([&](const PreviewResult& result) {
        same = same && result.art == first.art;
        loop.quit();
    });
    preview.Request(HeavyRequest(source));  // the worker's own converter takes the picture
    loop.exec();
    for (int round = 0; round < rounds; ++round) {
        const auto started = Clock::now();
        preview.Request(HeavyRequest(source));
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
