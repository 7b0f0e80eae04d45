// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/memory_budget.h"

namespace scriptal {

std::optional<MemoryBudget::Share> MemoryBudget::take(int64_t bytes) {
    if (bytes > total_) return std::nullopt;
    std::unique_lock lock(mutex_);
    // In turn: a large picture is not passed for ever by small ones.
    const uint64_t ticket = nextTicket_++;
    changed_.wait(lock, [&] { return serving_ == ticket && used_ + bytes <= total_; });
    used_ += bytes;
    ++serving_;
    changed_.notify_all();
    return std::optional<Share>(std::in_place, this, bytes);
}

int MemoryBudget::waiting() {
    std::lock_guard lock(mutex_);
    return static_cast<int>(nextTicket_ - serving_);
}

void MemoryBudget::giveBack(int64_t bytes) {
    {
        std::lock_guard lock(mutex_);
        used_ -= bytes;
    }
    changed_.notify_all();
}

}  // namespace scriptal
