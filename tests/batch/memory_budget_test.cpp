// SPDX-License-Identifier: GPL-3.0-or-later
// The memory budget the workers of a batch run share.
#include "batch/memory_budget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

namespace scriptal {
namespace {

TEST(MemoryBudget, WhatCouldNeverFitIsRefusedAtOnce) {
    MemoryBudget budget(100);
    EXPECT_FALSE(budget.take(101).has_value());
    EXPECT_TRUE(budget.take(100).has_value());
    EXPECT_TRUE(budget.take(0).has_value());
}

// Bytes that do not fit beside those taken wait for them, and the askers are served in turn: a
// small one that would fit waits behind a large one that asked first.
TEST(MemoryBudget, AskersWaitInTurnForTheBytesTheyNeed) {
    MemoryBudget budget(100);
    std::optional<MemoryBudget::Share> held = budget.take(60);
    ASSERT_TRUE(held);
    std::atomic<bool> largeServed{false}, smallServed{false};
    std::thread large([&] {
        const auto share = budget.take(60);
        largeServed = share.has_value();
    });
    while (budget.waiting() < 1) std::this_thread::yield();
    std::thread small([&] {
        const auto share = budget.take(10);
        smallServed = share.has_value();
    });
    while (budget.waiting() < 2) std::this_thread::yield();
    EXPECT_FALSE(largeServed);
    EXPECT_FALSE(smallServed);
    held.reset();
    large.join();
    small.join();
    EXPECT_TRUE(largeServed);
    EXPECT_TRUE(smallServed);
    EXPECT_EQ(budget.waiting(), 0);
}

}  // namespace
}  // namespace scriptal
