// SPDX-License-Identifier: GPL-3.0-or-later
// The memory the workers of a batch run share: a picture is decoded once the bytes it claims fit
// beside those of the pictures being decoded, in the order the workers asked, so that many large
// pictures at once wait for each other rather than run out of memory.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

namespace scriptal {

class MemoryBudget {
  public:
    explicit MemoryBudget(int64_t bytes) : total_(bytes) {}
    int64_t bytes() const { return total_; }

    // Bytes taken until it is destroyed.
    class Share {
      public:
        Share(MemoryBudget* budget, int64_t bytes) : budget_(budget), bytes_(bytes) {}
        Share(Share&& other) noexcept : budget_(other.budget_), bytes_(other.bytes_) {
            other.budget_ = nullptr;
        }
        Share& operator=(Share&&) = delete;
        ~Share() {
            if (budget_) budget_->giveBack(bytes_);
        }

      private:
        MemoryBudget* budget_ = nullptr;
        int64_t bytes_ = 0;
    };

    // Waits until `bytes` fit beside what the earlier askers took; nothing at once when they
    // could never fit (more than the whole budget).
    std::optional<Share> take(int64_t bytes);
    // The askers waiting for their turn or their bytes.
    int waiting();

  private:
    void giveBack(int64_t bytes);

    const int64_t total_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int64_t used_ = 0;
    uint64_t nextTicket_ = 0, serving_ = 0;  // the askers in turn
};

}  // namespace scriptal
