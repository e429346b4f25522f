// Pictures decoded on several threads at once share the process's memory budget: with room for
// one of them at a time, what their decoders hold together never goes beyond it, and every one
// is still decoded.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/memory_budget.h"
#include "picture/picture_loader.h"
#include "tests/support/picture_files.h"
#include "tests/support/test_folder.h"

namespace glyphoria {
namespace {

TEST(MemoryBudgetOfPictures, DecodersOnManyThreadsStayWithinTheBudget) {
    const TestFolder folder;
    ASSERT_TRUE(folder.Made());
    const std::string png = folder / "large.png";
    Convert({"convert", "-size", "1200x900", "gradient:red-blue", png});
    const std::string jpeg = folder / "large.jpg";
    Convert({"convert", "-size", "1200x900", "gradient:green-yellow", jpeg});

    MemoryBudget& budget = MemoryBudget::Process();
    const std::int64_t before = budget.Limit();
    // One picture alone: what its decoder reserves.
    budget.ResetPeak();
    ASSERT_TRUE(DecodedFile(png).picture);
    const std::int64_t onePng = budget.Peak();
    budget.ResetPeak();
    ASSERT_TRUE(DecodedFile(jpeg).picture);
    const std::int64_t oneJpeg = budget.Peak();
    ASSERT_GT(onePng, 0);
    ASSERT_GT(oneJpeg, 0);

    // Room for the larger of them, not for two.
    const std::int64_t room = std::max(onePng, oneJpeg) + std::min(onePng, oneJpeg) / 2;
    budget.SetLimit(room);
    budget.ResetPeak();
    std::vector<std::thread> threads;
    std::vector<char> decoded(8, 0);
    for (std::size_t t = 0; t < decoded.size(); ++t) {
        threads.emplace_back([&, t] {
            decoded[t] = DecodedFile(t % 2 == 0 ? png : jpeg).picture.has_value() ? 1 : 0;
        });
    }
    for (std::thread& thread : threads) thread.join();
    budget.SetLimit(before);
    EXPECT_EQ(decoded, std::vector<char>(decoded.size(), 1));
    EXPECT_LE(budget.Peak(), room);
    EXPECT_EQ(budget.InUse(), 0);
}

}  // namespace
}  // namespace glyphoria
