// SPDX-License-Identifier: GPL-3.0-or-later
// How the batch tool speaks: a system's reason in the run's language.
#include "batch/tool_messages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <system_error>

namespace scriptal {
namespace {

TEST(ToolMessages, QuotesTheSystemsReasonInASentenceOfTheRunsLanguage) {
    for (const int error : {EISDIR, EIO}) {
        const std::string reason = std::generic_category().message(error);
        SCOPED_TRACE(reason);
        EXPECT_EQ(systemSays(error, false), "The system says: \"" + reason + "\".");
        EXPECT_EQ(systemSays(error, true), "Le syst\xC3\xA8me dit : \"" + reason + "\".");
    }
}

}  // namespace
}  // namespace scriptal
