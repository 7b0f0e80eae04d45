// SPDX-License-Identifier: GPL-3.0-or-later
// The scripted desktop that the tests and the batch tool run on: what it answers unscripted,
// and that its script is taken in order.
#include "platform/headless_desktop.h"

#include <gtest/gtest.h>

namespace scriptal {
namespace {

TEST(HeadlessDesktop, MessageBoxesAnswerFromTheScriptThenSafely) {
    HeadlessDesktop d;
    d.messageAnswers = {MessageAnswer::Yes};
    EXPECT_EQ(d.dialogs().messageBox("a", MessageKind::Confirmation), MessageAnswer::Yes);
    // Unscripted, a question is answered No (nothing goes on) and a notice OK.
    EXPECT_EQ(d.dialogs().messageBox("b", MessageKind::Question), MessageAnswer::No);
    EXPECT_EQ(d.dialogs().messageBox("c", MessageKind::Notice), MessageAnswer::Ok);
    ASSERT_EQ(d.messages.size(), 3u);
    EXPECT_EQ(d.messages[1].text, "b");
    EXPECT_EQ(d.messages[1].kind, MessageKind::Question);
}

TEST(HeadlessDesktop, DialogsTakeTheirRespondersInOrderThenTheDefault) {
    HeadlessDesktop d;
    DialogSpec box;
    box.controls.push_back(makeControl(7, ControlKind::CheckBox, "x", 0, 0, 10, 10, kChecked));
    box.controls.push_back(makeControl(8, ControlKind::Edit, "5", 0, 0, 10, 10));
    d.dialogResponders.push_back([](const DialogSpec& b) {
        DialogResult r = DialogResult::untouched(b, 1);
        r.edits[8] = "12";
        return r;
    });
    DialogResult first = d.dialogs().runModal(box);
    EXPECT_EQ(first.button, 1);
    EXPECT_EQ(first.edit(8), "12");
    EXPECT_TRUE(first.checked(7));
    // Without a responder the box is closed with no button, its controls untouched.
    DialogResult second = d.dialogs().runModal(box);
    EXPECT_EQ(second.button, 0);
    EXPECT_EQ(second.edit(8), "5");
    d.defaultResponder = [](const DialogSpec& b) { return DialogResult::untouched(b, 9); };
    EXPECT_EQ(d.dialogs().runModal(box).button, 9);
    EXPECT_EQ(d.dialogsShown.size(), 3u);
}

TEST(HeadlessDesktop, TheMouseIsDownAtTheScriptedCallsOnly) {
    HeadlessDesktop d;
    d.mousePressAt = {2, 4};
    std::vector<bool> down;
    for (int i = 0; i < 5; ++i) down.push_back(d.system().mouseButtonDown());
    EXPECT_EQ(down, (std::vector<bool>{false, true, false, true, false}));
}

TEST(HeadlessDesktop, PrintedPagesFollowTheJob) {
    HeadlessDesktop d;
    d.printCopies = 2;
    int copies = 0;
    auto job = d.printing().start("doc", copies);
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(copies, 2);
    job->setFont(50);
    EXPECT_EQ(job->text(150, 20, "one"), 50);
    job->text(150, 70, "two");
    job->endPage();
    job->text(150, 20, "three");
    job->endPage();
    job->endDocument();
    ASSERT_EQ(d.printedPages.size(), 2u);
    EXPECT_EQ(d.printedPages[0].lines.size(), 2u);
    EXPECT_EQ(d.printedPages[1].lines[0].text, "three");
    EXPECT_EQ(d.printDocumentName, "doc");
    d.printCancelled = true;
    EXPECT_EQ(d.printing().start("doc", copies), nullptr);
}

}  // namespace
}  // namespace scriptal
