// The memory budget of pictures decoded at once: a reservation beyond what the others leave
// waits for them, alone it may have all, growth never waits, and what is given back is free.
#include "engine/memory_budget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace glyphoria {
namespace {

void WaitUntilWaiting(const MemoryBudget& budget, int count) {
    while (budget.Waiting() < count) std::this_thread::yield();
}

TEST(MemoryBudget, AReservationBeyondWhatIsLeftWaitsForTheOthers) {
    MemoryBudget budget(100);
    MemoryBudget::Hold first(budget);
    first.GrowTo(60);
    std::atomic<bool> reserved{false};
    std::thread second([&] {
        MemoryBudget::Hold hold(budget);
        hold.GrowTo(50);
        reserved = true;
    });
    WaitUntilWaiting(budget, 1);
    EXPECT_FALSE(reserved);
    EXPECT_EQ(budget.InUse(), 60);
    first.Release();
    second.join();
    EXPECT_TRUE(reserved);
    EXPECT_EQ(budget.InUse(), 0);
    EXPECT_EQ(budget.Peak(), 60);
}

TEST(MemoryBudget, AloneAReservationMayTakeMoreThanAllAndGrowthNeverWaits) {
    MemoryBudget budget(100);
    MemoryBudget::Hold alone(budget);
    alone.GrowTo(250);
    EXPECT_EQ(budget.InUse(), 250);
    MemoryBudget::Hold other(budget);
    std::thread waiting([&] { other.GrowTo(10); });
    WaitUntilWaiting(budget, 1);
    // A hold that has some grows at once, so that no two decodings wait for each other.
    alone.GrowTo(300);
    EXPECT_EQ(budget.InUse(), 300);
    alone.GrowTo(200);  // never less than it holds
    EXPECT_EQ(alone.Bytes(), 300);
    alone.Release();
    waiting.join();
    EXPECT_EQ(budget.InUse(), 10);
}

TEST(MemoryBudget, ALowerLimitHoldsTheNextReservations) {
    MemoryBudget budget(100);
    MemoryBudget::Hold a(budget);
    a.GrowTo(40);
    budget.SetLimit(50);
    MemoryBudget::Hold b(budget);
    std::thread waiting([&] { b.GrowTo(20); });
    WaitUntilWaiting(budget, 1);
    budget.SetLimit(60);  // now it fits
    waiting.join();
    EXPECT_EQ(budget.InUse(), 60);
}

}  // namespace
}  // namespace glyphoria
