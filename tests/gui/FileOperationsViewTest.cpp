// SPDX-License-Identifier: GPL-3.0-or-later
// The move, the copy and the exclusion list as a user meets them on screen: the
// dialogs show the headless state and hand each action to its handler. The rules
// of the move and the copy themselves are tested headless.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/DesktopAppFixture.h"
#include "gui/ExclusionDialog.h"
#include "gui/OverwriteDialog.h"
#include "gui/RestoreDialog.h"
#include "gui/ResultsDialog.h"
#include "shell/ExclusionEditor.h"
#include "shell/MainWindow.h"

namespace orphanix {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

// Operates the overwrite, exclusion, results and restore dialogs with real mouse and key events,
// then compares widgets, headless state and files on disk. The first tests build a dialog directly
// over its state object; the later ones run the whole program over the fixture's folder. There, a
// click that opens a modal dialog does not return until the dialog closes, so the code that will
// operate the dialog has to be queued with WhenModalShows, and message answers scripted, before
// that click.
constexpr OverwriteAnswer kAnswers[] = {OverwriteAnswer::Yes, OverwriteAnswer::YesToAll,
                                        OverwriteAnswer::No, OverwriteAnswer::Cancel};

// Focus checks and key events need an active window, which the display server may grant only some
// time after show(). The ASSERT leaves just this helper when it fails.
void ShowAndActivate(QWidget& dialog) {
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

TEST(OverwriteDialogTest, ShowsTheQuestionAndFocusesTheAnswerGivenLast) {
    test::EnsureApplication();
    // Shared by the prompts of all rounds: each reads it to choose the focused button and writes
    // the new answer back. Round one focuses and presses Yes, round two focuses Yes and presses
    // YesToAll, round three therefore focuses YesToAll.
    OverwriteAnswer last = OverwriteAnswer::Yes;
    for (const OverwriteAnswer pressed : kAnswers) {
        const OverwriteAnswer before = last;
        OverwritePrompt prompt("File '/q/a.wav' Already Exists.  Overwrite Existing File?", last);
        OverwriteDialog dialog(prompt);
        ShowAndActivate(dialog);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Orphanix"));
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("MessageLabel"))->text(),
                  QStringLiteral("File '/q/a.wav' Already Exists.  Overwrite Existing File?"));
        EXPECT_EQ(QApplication::focusWidget(), dialog.Button(before));

        QTest::mouseClick(dialog.Button(pressed), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(prompt.Answer(), pressed);
        EXPECT_EQ(last, pressed);
    }
}

// The three blocks build on each other through last: it is No at first, Enter leaves it at No,
// Escape turns it into Cancel, and the close box does not change it.
TEST(OverwriteDialogTest, EnterRepeatsTheLastAnswerEscCancelsAndTheCloseBoxKeepsTheFile) {
    test::EnsureApplication();
    OverwriteAnswer last = OverwriteAnswer::No;
    {
        OverwritePrompt prompt("?", last);
        OverwriteDialog dialog(prompt);
        ShowAndActivate(dialog);
        // Sent to the focused widget, the button of the last answer, so Enter gives No without a
        // button being named.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(prompt.Answer(), OverwriteAnswer::No);
        EXPECT_FALSE(dialog.isVisible());
    }
    {
        OverwritePrompt prompt("?", last);
        OverwriteDialog dialog(prompt);
        ShowAndActivate(dialog);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(prompt.Answer(), OverwriteAnswer::Cancel);
        // Escape counts as an answer given and is remembered like a pressed button.
        EXPECT_EQ(last, OverwriteAnswer::Cancel);
    }
    {
        OverwritePrompt prompt("?", last);
        OverwriteDialog dialog(prompt);
        ShowAndActivate(dialog);
        dialog.close();  // the close box
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(prompt.Closed());
        // last is Cancel at this point, so this No comes from the closing itself and not from the
        // remembered answer.
        EXPECT_EQ(prompt.Answer(), OverwriteAnswer::No);
        EXPECT_EQ(last, OverwriteAnswer::Cancel);  // no answer was given
    }
}

std::vector<std::string> ItemsOf(const QListWidget& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.count(); ++i) {
        items.push_back(list.item(i)->text().toStdString());
    }
    return items;
}

class ExclusionDialogTest : public testing::Test {
  protected:
    QApplication& application = test::EnsureApplication();  // before any widget
    std::vector<std::string> specs{"*.doc"};
    test::ScriptedDialogs dialogs;
    NoYield yield;
    // Declared after the list, dialogs and yield it is built from, and before the dialog that
    // shows it. The tests expect specs to change on OK and to stay as it was on Cancel.
    ExclusionEditor editor{specs, dialogs, yield};
    ExclusionDialog dialog{editor};
};

TEST_F(ExclusionDialogTest, TypedPatternsAreFilteredAddedWithEnterAndCorrectedThroughRemove) {
    ShowAndActivate(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Exclude Files"));
    QLineEdit& text = *dialog.SpecText();
    EXPECT_EQ(QApplication::focusWidget(), &text);

    // Folder separators, a colon and letters outside ASCII never reach the box.
    QTest::keyClicks(&text, QStringLiteral(" Sub\\*.wav:"));
    QTest::sendKeyEvent(QTest::Press, &text, Qt::Key_Eacute, QStringLiteral("é"), {});
    QTest::keyClick(&text, Qt::Key_Space);
    // Of the typed characters the backslash, the colon and the accented letter are dropped, while
    // spaces are let through at both ends.
    EXPECT_EQ(text.text(), QStringLiteral(" Sub*.wav "));
    QTest::keyClick(&text, Qt::Key_Backspace);
    QTest::keyClick(&text, Qt::Key_Return);
    // Backspace took the trailing space but the leading one was still in the box, so it is the
    // adding that trims the pattern.
    EXPECT_THAT(ItemsOf(*dialog.SpecList()), ElementsAre("*.doc", "Sub*.wav"));
    EXPECT_EQ(text.text(), QString());
    EXPECT_TRUE(dialog.isVisible());  // Enter adds; it does not close the window

    QTest::keyClicks(&text, QStringLiteral("Sub*.wav"));
    QTest::keyClick(&text, Qt::Key_Return);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "The file specification is already listed.");
    // The rejected text stays in the box, selected, so that typing replaces it.
    EXPECT_EQ(text.selectedText(), QStringLiteral("Sub*.wav"));

    // One item removed goes back into the box, selected, for correcting.
    QListWidget& list = *dialog.SpecList();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualItemRect(list.item(0)).center());
    QTest::mouseClick(dialog.RemoveButton(), Qt::LeftButton);
    EXPECT_THAT(ItemsOf(list), ElementsAre("Sub*.wav"));
    EXPECT_EQ(text.text(), QStringLiteral("*.doc"));
    EXPECT_EQ(text.selectedText(), QStringLiteral("*.doc"));
    EXPECT_EQ(QApplication::focusWidget(), &text);

    // Esc asks about the changes; No keeps the window, Yes leaves the list alone.
    dialogs.Script({MessageAnswer::No, MessageAnswer::Yes});
    // The list now holds Sub*.wav where specs has *.doc, so there are changes to ask about. Escape
    // takes the scripted No, the Cancel button below takes the Yes.
    QTest::keyClick(&text, Qt::Key_Escape);
    EXPECT_EQ(dialogs.messages.back().title, "Unsaved Changes");
    EXPECT_TRUE(dialog.isVisible());
    QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_THAT(specs, ElementsAre("*.doc"));
}

TEST_F(ExclusionDialogTest, SeveralSelectedItemsAreRemovedAfterTheQuestionAndOkKeepsTheList) {
    specs = {"*.doc", "*.txt", "*.pk"};
    // A new editor and dialog, because the fixture's own were built while specs still held one
    // pattern.
    ExclusionEditor fresh(specs, dialogs, yield);
    ExclusionDialog shown(fresh);
    ShowAndActivate(shown);
    QListWidget& list = *shown.SpecList();
    list.item(0)->setSelected(true);
    // Rows 0 and 2 are not adjacent, so removing them must leave exactly the middle pattern,
    // *.txt.
    list.item(2)->setSelected(true);
    dialogs.Script({MessageAnswer::Yes});
    QTest::mouseClick(shown.RemoveButton(), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Are you sure you wish to Remove the 2 selected items?");
    EXPECT_THAT(ItemsOf(list), ElementsAre("*.txt"));

    QTest::mouseClick(shown.OKButton(), Qt::LeftButton);
    EXPECT_FALSE(shown.isVisible());
    // Here the edited list has reached the caller's vector, which the Cancel path of the previous
    // test left alone.
    EXPECT_THAT(specs, ElementsAre("*.txt"));
}

// The program over the fixture's folder with the Reaper session scanned: its other
// files are Notes.txt, Old Take.wav, Song.ses and Song.xml.
class FileOperationsViewTest : public test::DesktopAppFixture {
  protected:
    // Tab 3 is the Reaper kind in the window's tab bar, and Song.rpp is the only session listed
    // there, hence row 0.
    void StartOnTheReaperSession() {
        Start();
        test::ClickTab(*Widgets().kindTabs, 3);
        test::ClickListItem(*Widgets().sessions, 0);
    }

    // Searches the headless list, not the widget, and returns -1 when the text is absent. The
    // tests use that both to find a row and to show that a file has left the list.
    int OtherRow(const std::string& text) {
        const OtherFileList& list = app->Window().State().UnusedFiles;
        for (int i = 0; i < list.ListCount(); ++i) {
            if (list.At(i).Text() == text) {
                return i;
            }
        }
        return -1;
    }

    // Space toggles the check mark, so a second call for the same file would clear it again. The
    // file must be listed, because a row of -1 gives an invalid index.
    void CheckOther(const std::string& text) {
        QListView& others = *Widgets().otherList;
        others.setFocus();
        others.setCurrentIndex(others.model()->index(OtherRow(text), 0));
        QTest::keyClick(&others, Qt::Key_Space);
    }

    // Has no trailing slash, unlike folder.Text(). It is only a path: each test creates the
    // directory itself where it needs one.
    std::string quarantine = folder.Text() + "Quarantine";
};

TEST_F(FileOperationsViewTest, AMoveAsksAtAnExistingFileLogsEachEntryAndScansTheSessionAgain) {
    fs::create_directory(quarantine);
    // A file of the same name in the target is what makes the move ask; its content differs from
    // the source's "n" so that an overwrite would show.
    test::WriteFileBytes(quarantine + "/Notes.txt", "kept");
    shell.removeTrashedFiles = true;
    picker.answer = quarantine;
    StartOnTheReaperSession();
    QTest::mouseClick(Widgets().folderButton, Qt::LeftButton);
    CheckOther("Notes.txt");
    CheckOther("Old Take.wav");

    std::string log;
    bool promptFocusedYes = false;
    // Both waits run side by side, and each acts only on its own dialog type, so the prompt can
    // come up during the run while the results wait goes on. The prompt has to be active first, or
    // no button would have the focus yet.
    test::WhenModalShows<OverwriteDialog>(
        [&](OverwriteDialog& prompt) {
            // Read before the click, which closes the prompt and moves the focus.
            promptFocusedYes = QApplication::focusWidget() == prompt.Button(OverwriteAnswer::Yes);
            QTest::mouseClick(prompt.Button(OverwriteAnswer::No), Qt::LeftButton);
        },
        [](OverwriteDialog& prompt) { return prompt.isActiveWindow(); });
    // The window's buttons come on once the run has ended.
    test::WhenModalShows<ResultsDialog>(
        [&](ResultsDialog& results) {
        EXPECT_EQ(results.windowTitle(), QStringLiteral("Results"));
        // Copied into a local of the test, since the window is gone by the time the log is
        // examined.
        log = results.LogBox()->toPlainText().toStdString();
        EXPECT_EQ(results.Progress()->value(), results.Progress()->maximum());
        EXPECT_TRUE(results.CopyButton()->isEnabled());
        QTest::mouseClick(results.CopyButton(), Qt::LeftButton);
        QTest::keyClick(&results, Qt::Key_Escape);  // Esc closes once the run has ended
        },
        [](ResultsDialog& results) { return results.CloseButton()->isEnabled(); });
    dialogs.Script({MessageAnswer::Yes});  // "Move Selected Files"
    // Returns after the prompt and the results window have closed, so the locals captured by
    // reference above are still alive when used and filled in afterwards.
    QTest::mouseClick(Widgets().moveButton, Qt::LeftButton);

    const std::string source = folder.Text();
    EXPECT_THAT(log, HasSubstr("Moving selected files to..." + quarantine + "\n"));
    // The time comes from the fake clock, which is why it can be compared as fixed text.
    EXPECT_THAT(log, HasSubstr("Commenced 15/06/2024 10:30:00\n"));
    EXPECT_THAT(log, HasSubstr("Moving..." + source + "Notes.txt...Skipped\n"));
    EXPECT_THAT(log, HasSubstr("Moving..." + source + "Old Take.wav...OK - 3 bytes moved.\n"));
    // The skipped Notes.txt counts in neither figure; the 3 bytes are the content "old".
    EXPECT_THAT(log, HasSubstr("Files Moved: 1 - Bytes Moved:  3 ("));
    EXPECT_TRUE(promptFocusedYes);  // the first prompt of the program focuses Yes
    EXPECT_EQ(app->LastOverwriteAnswer(), OverwriteAnswer::No);
    EXPECT_THAT(clipboard.text, HasSubstr("Files Moved: 1"));
    // The first line feed must directly follow a carriage return. Text without a line break fails
    // as well: npos + 1 wraps round to 0, which is not npos.
    EXPECT_EQ(clipboard.text.find('\n'), clipboard.text.find("\r\n") + 1);  // CR LF kept

    EXPECT_EQ(test::ReadFileBytes(quarantine + "/Old Take.wav"), "old");
    EXPECT_FALSE(fs::exists(source + "Old Take.wav"));
    EXPECT_EQ(test::ReadFileBytes(quarantine + "/Notes.txt"), "kept");
    // The session was scanned again: the moved file has left the list.
    EXPECT_EQ(app->Window().State().SESFile.FileName(), "Song.rpp");
    EXPECT_EQ(OtherRow("Old Take.wav"), -1);
    // The skipped file was not moved and so is still listed after the new scan.
    EXPECT_NE(OtherRow("Notes.txt"), -1);
}

// The results window names the run's manifest, and "Undo this Move" (on once the
// run has ended) puts the moved file back in a restore's results window.
TEST_F(FileOperationsViewTest, UndoThisMovePutsTheMovedFileBack) {
    fs::create_directory(quarantine);
    shell.removeTrashedFiles = true;
    picker.answer = quarantine;
    StartOnTheReaperSession();
    QTest::mouseClick(Widgets().folderButton, Qt::LeftButton);
    CheckOther("Old Take.wav");

    std::string manifestShown;
    std::string restoreLog;
    // Starts true and is cleared by the readiness check below if Undo is ever seen enabled while
    // Close is still off. That check runs at each poll, so it samples the run and does not watch
    // it without gaps.
    bool undoOffMidRun = true;
    test::WhenModalShows<ResultsDialog>(
        [&](ResultsDialog& results) {
            manifestShown = results.ManifestLabel()->text().toStdString();
            EXPECT_TRUE(results.UndoButton()->isEnabled());
            // Queued inside the action because the click on Undo blocks in the restore window's
            // own event loop. This wait closes that window, and only then does the click return.
            test::WhenModalShows<RestoreResultsDialog>(
                [&](RestoreResultsDialog& restore) {
                    restoreLog = restore.LogBox()->toPlainText().toStdString();
                    QTest::mouseClick(restore.CloseButton(), Qt::LeftButton);
                },
                [](RestoreResultsDialog& restore) { return restore.CloseButton()->isEnabled(); });
            QTest::mouseClick(results.UndoButton(), Qt::LeftButton);
            EXPECT_FALSE(results.UndoButton()->isEnabled());  // one undo per move
            QTest::mouseClick(results.CloseButton(), Qt::LeftButton);
        },
        [&](ResultsDialog& results) {
            if (!results.CloseButton()->isEnabled() && results.UndoButton()->isEnabled()) {
                undoOffMidRun = false;
            }
            return results.CloseButton()->isEnabled();
        });
    dialogs.Script({MessageAnswer::Yes});
    QTest::mouseClick(Widgets().moveButton, Qt::LeftButton);

    EXPECT_TRUE(undoOffMidRun);
    // Only the start of the manifest's name is compared; the rest is left open.
    EXPECT_THAT(manifestShown, HasSubstr("Manifest: " + quarantine + "/orphanix-move-"));
    EXPECT_THAT(restoreLog, HasSubstr("Restoring..." + folder.Text() +
                                      "Old Take.wav...OK - 3 bytes restored."));
    EXPECT_EQ(test::ReadFileBytes(folder.Text() + "Old Take.wav"), "old");
    // Undo moves the file and does not copy it, so nothing of it stays in the quarantine folder.
    EXPECT_FALSE(fs::exists(quarantine + "/Old Take.wav"));
}

TEST_F(FileOperationsViewTest, RestoreMovedFilesListsTheLastManifestOfTheTarget) {
    fs::create_directory(quarantine);
    shell.removeTrashedFiles = true;
    picker.answer = quarantine;
    StartOnTheReaperSession();
    QTest::mouseClick(Widgets().folderButton, Qt::LeftButton);
    CheckOther("Old Take.wav");
    // This move is only preparation: it leaves a manifest in the target for the restore dialog to
    // list.
    test::WhenModalShows<ResultsDialog>(
        [](ResultsDialog& results) { QTest::mouseClick(results.CloseButton(), Qt::LeftButton); },
        [](ResultsDialog& results) { return results.CloseButton()->isEnabled(); });
    dialogs.Script({MessageAnswer::Yes});
    QTest::mouseClick(Widgets().moveButton, Qt::LeftButton);

    QAction* restore = nullptr;
    for (QAction* action : app->View().findChildren<QAction*>()) {
        if (action->objectName() == QStringLiteral("RestoreAction")) {
            restore = action;
        }
    }
    ASSERT_NE(restore, nullptr);
    EXPECT_EQ(restore->text(), QStringLiteral("&Restore Moved Files..."));
    // With zero as the start value the test also fails if the dialog does not appear.
    int rows = 0;
    std::string from;
    test::WhenModalShows<RestoreDialog>([&](RestoreDialog& dialog) {
        rows = dialog.Entries()->topLevelItemCount();
        from = dialog.Entries()->topLevelItem(0)->text(0).toStdString();
        EXPECT_EQ(dialog.Entries()->topLevelItem(0)->checkState(0), Qt::Checked);
        // Closes the dialog without restoring anything; the test is only about what it lists.
        dialog.reject();
    });
    // Blocks until the dialog is rejected, so rows and from are set when it returns.
    restore->trigger();
    EXPECT_EQ(rows, 1);
    // The entry shows the path the file came from, not where it lies in the quarantine folder.
    EXPECT_EQ(from, folder.Text() + "Old Take.wav");
}

TEST_F(FileOperationsViewTest, NoCheckedFileOrANoAtTheConfirmationOpensNoResultsWindow) {
    picker.answer = quarantine;
    fs::create_directory(quarantine);
    StartOnTheReaperSession();
    // The target folder is chosen first, so that the missing selection is the only reason for the
    // message below.
    QTest::mouseClick(Widgets().folderButton, Qt::LeftButton);
    // No WhenModalShows is queued in this test: a results window opening here would find nobody to
    // close it and hold up the click.
    QTest::mouseClick(Widgets().moveButton, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "You haven't selected any Other Files to move.");

    CheckOther("Old Take.wav");
    QTest::mouseClick(Widgets().moveButton, Qt::LeftButton);  // the default answer, No
    // Messages add up over the test, so index 0 is still the one about the missing selection and
    // index 1 is the confirmation.
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].title, "Move Selected Files");
    EXPECT_TRUE(fs::exists(folder.Text() + "Old Take.wav"));
    EXPECT_TRUE(fs::is_empty(quarantine));
}

TEST_F(FileOperationsViewTest, KeepOtherFilesOpensTheEditorAndOkKeepsTheNewList) {
    StartOnTheReaperSession();
    test::WhenModalShows<ExclusionDialog>([](ExclusionDialog& editor) {
        QTest::keyClicks(editor.SpecText(), QStringLiteral("*.txt"));
        // Enter takes the pattern into the editor's list; OK then hands that list to the window.
        QTest::keyClick(editor.SpecText(), Qt::Key_Return);
        QTest::mouseClick(editor.OKButton(), Qt::LeftButton);
    });
    // Clicking the check box opens the editor at once, so the wait has to be in place before it.
    QTest::mouseClick(Widgets().keepOthers, Qt::LeftButton);
    EXPECT_TRUE(Widgets().keepOthers->isChecked());
    // The headless state has the pattern typed in the dialog, and the box stays checked along with
    // it.
    EXPECT_THAT(app->Window().State().ExcludedSpecs, ElementsAre("*.txt"));
}

TEST_F(FileOperationsViewTest, TheCopyButtonCopiesTheUsedFilesAndGivesTheWindowBack) {
    const std::string target = folder.Text() + "Copies";
    fs::create_directory(target);
    picker.answer = target;
    StartOnTheReaperSession();
    // Kept for comparison at the end, where the title has to be the same as before the copy.
    const QString title = app->View().windowTitle();
    ASSERT_TRUE(Widgets().copyFiles->isEnabled());
    dialogs.Script({MessageAnswer::Yes, MessageAnswer::No});  // the warning; the closing question
    QTest::mouseClick(Widgets().copyFiles, Qt::LeftButton);

    EXPECT_EQ(test::ReadFileBytes(target + "/Vocals.wav"), "vv");
    ASSERT_EQ(dialogs.messages.size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // The count is 1 because the session names Vocals.wav and Missing.wav, and only the first
    // exists in the folder.
    EXPECT_EQ(
        dialogs.messages[1].text.rfind("1 File(s) successfully copied to " + target + "/.", 0), 0u);
    EXPECT_EQ(app->View().windowTitle(), title);
    // All three frames must accept input again once the copy has ended.
    EXPECT_TRUE(Widgets().usedFrame->isEnabled());
    EXPECT_TRUE(Widgets().unusedFrame->isEnabled());
    EXPECT_TRUE(Widgets().filesFrame->isEnabled());
}

}  // namespace
}  // namespace orphanix
