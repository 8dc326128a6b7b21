// SPDX-License-Identifier: GPL-3.0-or-later
// The results window on screen while a move goes on: what it shows during a copy
// and before a question, and Cancel, however it is pressed.
#include "gui/ResultsDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "fakes/FakeClipboard.h"
#include "fakes/ScriptedDialogs.h"
#include "fileops/MoveFixture.h"
#include "gui/GuiTestApp.h"
#include "shell/ResultsWindow.h"
#include "support/TestWindow.h"

namespace orphanix {
namespace {

namespace fs = std::filesystem;

// The ways a user stops a run: the button, Esc, the window's close box.
enum class Press { CancelButton, EscapeKey, CloseBox };

// What the window showed at a moment of the run.
struct Seen {
    std::string log;
    std::string status;
    QString bar;
    bool copyEnabled = false;
    bool exploreEnabled = false;
    bool closeEnabled = false;
    bool cancelEnabled = false;
    bool cancelVisible = false;
};

class ResultsDialogTest : public test::MoveFixture {
  protected:
    ResultsDialogTest() { test::EnsureApplication(); }

    // Shows the window over the checked entries, runs the move and waits for its end.
    void RunInDialog(FileSystem& files, OverwriteAsker& asker) {
        window_ = std::make_unique<ResultsWindow>(
            MoveOrderOf(state_), ResultsWindowServices{files, shell_, dialogs_, clock_, clipboard_,
                                                       yield_, asker, locale_});
        dialog_ = std::make_unique<ResultsDialog>(*window_);
        dialog_->show();
        ASSERT_TRUE(QTest::qWaitFor([this] { return window_->ButtonsEnabled(); }, 5000));
    }

    Seen Look() const {
        return {dialog_->LogBox()->toPlainText().toStdString(),
                dialog_->StatusLabel()->text().toStdString(),
                dialog_->Progress()->text(),
                dialog_->CopyButton()->isEnabled(),
                dialog_->ExploreButton()->isEnabled(),
                dialog_->CloseButton()->isEnabled(),
                dialog_->CancelButton()->isEnabled(),
                dialog_->CancelButton()->isVisible()};
    }

    std::string Shown(const std::string& text, const std::string& result) const {
        return "Moving..." + SessionFolder() + "/" + text + result;
    }

    test::ScriptedDialogs dialogs_;
    test::FakeClipboard clipboard_;
    NoYield yield_;
    std::unique_ptr<ResultsWindow> window_;
    std::unique_ptr<ResultsDialog> dialog_;
};

class CancelPressTest : public ResultsDialogTest, public testing::WithParamInterface<Press> {};

// Pressed while the second of three files is copied: only Cancel was on, the file
// is moved whole, the third is logged as cancelled, and the window then offers
// its three buttons and closes with Esc.
TEST_P(CancelPressTest, StopsAfterTheFileUnderWay) {
    AddFile("a.wav", "aa");
    const fs::path b = AddFile("b.wav", "bbb");
    const fs::path c = AddFile("c.wav", "cccc");
    test::ActingFileSystem files;
    std::vector<Seen> during;
    files.duringCopy = [&](const std::string& name) {
        if (name != "b.wav") {
            return;
        }
        during.push_back(Look());
        switch (GetParam()) {
            case Press::CancelButton:
                QTest::mouseClick(dialog_->CancelButton(), Qt::LeftButton);
                break;
            case Press::EscapeKey:
                QTest::keyClick(dialog_.get(), Qt::Key_Escape);
                break;
            case Press::CloseBox:
                dialog_->close();
                break;
        }
        during.push_back(Look());
        EXPECT_TRUE(dialog_->isVisible()) << "the window stays until the run has ended";
    };
    RunInDialog(files, asker_);

    ASSERT_EQ(during.size(), 2u);
    for (const Seen& seen : during) {
        EXPECT_FALSE(seen.copyEnabled);
        EXPECT_FALSE(seen.exploreEnabled);
        EXPECT_FALSE(seen.closeEnabled);
        EXPECT_TRUE(seen.cancelVisible);
    }
    EXPECT_TRUE(during[0].cancelEnabled);
    // A press is shown at once (the run's own progress at most every so often).
    EXPECT_FALSE(during[1].cancelEnabled);
    EXPECT_EQ(during[1].status, "Stopping after file 2 of 3 - b.wav");

    const Seen after = Look();
    EXPECT_NE(after.log.find(Shown("b.wav", "...OK - 3 bytes moved.\n") +
                             Shown("c.wav", "...Operation cancelled.\n")),
              std::string::npos)
        << after.log;
    EXPECT_FALSE(fs::exists(b));
    EXPECT_TRUE(fs::exists(c));
    EXPECT_TRUE(after.copyEnabled && after.exploreEnabled && after.closeEnabled);
    EXPECT_FALSE(after.cancelVisible);
    EXPECT_EQ(after.status, "");
    EXPECT_EQ(after.bar.toStdString(), "5 of 9 bytes (55%)");
    QTest::keyClick(dialog_.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog_->isVisible());
}

INSTANTIATE_TEST_SUITE_P(ResultsDialog, CancelPressTest,
                         testing::Values(Press::CancelButton, Press::EscapeKey, Press::CloseBox));

// Answers No, and notes what the window showed when it was asked.
class LookingAsker final : public OverwriteAsker {
  public:
    explicit LookingAsker(std::function<Seen()> look) : look_(std::move(look)) {}
    OverwriteAnswer Ask(const std::string&) override {
        seen.push_back(look_());
        return OverwriteAnswer::No;
    }
    std::vector<Seen> seen;

  private:
    std::function<Seen()> look_;
};

// However quickly the entries before it went, the first question finds the log
// and the bar showing them (the window shows the run at most every so often, but
// always before a question).
TEST_F(ResultsDialogTest, TheLogAndTheBarAreUpToDateBeforeEveryQuestion) {
    AddFile("a.wav", std::string(1048576, 'a'));
    temp_.Write("Moved/b.wav", "older");
    AddFile("b.wav", std::string(1048576, 'b'));
    AddFile("c.wav", "c");
    temp_.Write("Moved/d.wav", "older");
    AddFile("d.wav", "d");
    LookingAsker asker([this] { return Look(); });
    RunInDialog(files_, asker);

    ASSERT_EQ(asker.seen.size(), 2u);
    EXPECT_TRUE(asker.seen[0].log.ends_with(Shown("a.wav", "...OK - 1,048,576 bytes moved.\n")))
        << asker.seen[0].log;
    EXPECT_EQ(asker.seen[0].bar.toStdString(), "1.00 of 2.00 Mb (49%)");
    EXPECT_EQ(asker.seen[0].status, "Moving file 2 of 4 - b.wav");
    EXPECT_TRUE(asker.seen[1].log.ends_with(Shown("c.wav", "...OK - 1 bytes moved.\n")))
        << asker.seen[1].log;
    EXPECT_FALSE(asker.seen[1].closeEnabled);
    EXPECT_TRUE(asker.seen[1].cancelEnabled);
    EXPECT_NE(Look().log.find(Shown("d.wav", "...Skipped")), std::string::npos);
}

}  // namespace
}  // namespace orphanix
