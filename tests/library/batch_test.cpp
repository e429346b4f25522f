// A batch of pictures: outcomes in the order of the pictures however the threads finish them, a
// converter per thread however long the batch, and refused pictures among converted ones.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/thread_pool.h"
#include "glyphoria/glyphoria.hpp"
#include "tests/support/bmp_fixture.h"

namespace glyphoria {
namespace {

std::vector<std::string> SmallPictures(const std::string& folder, int count) {
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        paths.push_back(WriteTempFile(folder + "/p" + std::to_string(i) + ".bmp",
                                      PatternFixture(24, 28 + i % 5, 28).Bytes()));
    }
    return paths;
}

ConversionSettings Small() {
    ConversionSettings settings;
    ApplyOption(settings, "width", "4");
    return settings;
}

// Picture 0's finish waits until every other picture is finished: the batch must go on without
// it, and still hand the outcomes out in order.
TEST(Batch, ASlowPictureHoldsOnlyItsOwnThreadAndOutcomesStayInOrder) {
    if (ThreadPool::Shared().Budget() < 2) GTEST_SKIP() << "needs two threads";
    const std::vector<std::string> paths = SmallPictures("batch-slow", 12);
    std::mutex mutex;
    std::condition_variable othersDone;
    std::size_t finishedOthers = 0;
    Batch batch(paths, Small(), [&](std::size_t i, BatchPicture& picture) {
        std::unique_lock<std::mutex> lock(mutex);
        if (i == 0) {
            othersDone.wait(lock, [&] { return finishedOthers == paths.size() - 1; });
        } else {
            ++finishedOthers;
            othersDone.notify_all();
        }
        return BatchOutcome{picture.converted, "picture " + std::to_string(i),
                            std::to_string(picture.converter.Columns())};
    });
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const BatchOutcome outcome = batch.Take(i);
        EXPECT_TRUE(outcome.ok) << i;
        EXPECT_EQ(outcome.messages, "picture " + std::to_string(i));
        EXPECT_EQ(outcome.kept, "4");
    }
}

TEST(Batch, OneConverterPerThreadWhateverTheBatchsLength) {
    const auto threads = static_cast<std::size_t>(ThreadPool::Shared().Budget());
    std::vector<std::string> paths = SmallPictures("batch-long", static_cast<int>(threads * 3 + 5));
    paths[3] = paths[3] + ".missing";
    std::mutex mutex;
    std::set<const Converter*> converters;
    Batch batch(paths, Small(), [&](std::size_t i, BatchPicture& picture) {
        const std::lock_guard<std::mutex> lock(mutex);
        converters.insert(&picture.converter);
        return KeepStatus(i, picture);
    });
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const BatchOutcome outcome = batch.Take(i);
        EXPECT_EQ(outcome.ok, i != 3) << i;
        if (i == 3) {
            EXPECT_NE(outcome.messages.find("missing"), std::string::npos);
        }
    }
    EXPECT_LE(converters.size(), threads);
}

TEST(Batch, LeftBeforeTheEndStopsAndTakesNoMoreThanAskedFor) {
    const std::vector<std::string> paths = SmallPictures("batch-left", 30);
    {
        Batch batch(paths, Small());
        EXPECT_TRUE(batch.Take(0).ok);
        // Skipping pictures gives up their outcomes.
        EXPECT_TRUE(batch.Take(5).ok);
    }
    Batch batch(paths, Small());
    EXPECT_FALSE(batch.Take(paths.size()).ok);
}

}  // namespace
}  // namespace glyphoria
