// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as a user meets it on screen: one scan per click however the
// session is chosen, a busy bar only while work goes on, missing, hidden and
// excluded files told apart, and every control reachable on a small screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/PathText.h"
#include "fakes/FakeClipboard.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeFolderPicker.h"
#include "fakes/FakeShell.h"
#include "fakes/ForwardingFileSystem.h"
#include "fakes/MemorySettingsStore.h"
#include "gui/DesktopApp.h"
#include "gui/DesktopAppFixture.h"
#include "gui/GuiTestApp.h"
#include "gui/MainWindowView.h"
#include "platform/Dialogs.h"
#include "platform/Yield.h"
#include "scan/ScanFixtures.h"
#include "shell/MainWindow.h"
#include "support/TestSupport.h"

namespace orphanix {
namespace {

using test::ClickListItem;
using test::ClickTab;

// Counts the reads of each file: a session scanned is a session read.
class CountingFileSystem final : public test::ForwardingFileSystem {
  public:
    // Counts before the read is tried, so a read that fails counts too. The key is the file name
    // alone, so files of the same name in two folders share one count.
    std::optional<std::string> ReadAll(const std::string& path,
                                       std::string* error = nullptr) const override {
        ++reads[FileNameOf(path)];
        return real_.ReadAll(path, error);
    }
    // Looks the name up without adding it: an unread file gives 0 and leaves no entry. The tests
    // walk `reads` and compare its size with the number of boxes, and an added zero entry would
    // break both.
    int Reads(const std::string& name) const {
        const auto found = reads.find(name);
        return found == reads.end() ? 0 : found->second;
    }
    // Mutable because ReadAll is const, as the interface it overrides has it.
    mutable std::map<std::string, int> reads;
};

// Message boxes that turn the event loop while they wait, as a real modal box
// does; answered with their default button.
class LoopingDialogs final : public Dialogs {
  public:
    MessageAnswer ShowMessage(const Message& message) override {
        // Noted before the wait, so a box counts from the moment it comes up, even if another one
        // starts while this one waits.
        messages.push_back(message);
        QEventLoop loop;
        // Must be set before exec(), which does not return until the loop is told to quit. During
        // these 20 ms queued events are delivered, so a second scan waiting in the queue gets its
        // chance to start and be counted.
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
        return DefaultAnswer(message);
    }
    void SetBusyPointer(bool) override {}
    std::vector<Message> messages;
};

class MainWindowScreen : public testing::Test {
  protected:
    MainWindowScreen() {
        // Qt needs its application object before the first widget is made, and Start() makes the
        // widgets.
        test::EnsureApplication();
        // Two projects cut short: each read raises a message box.
        folder.Write("A.rpp", "<REAPER_PROJECT 0.1\n  <TRACK\n");
        // Neither the project nor the track is closed by a line with ">", which is what makes the
        // file count as cut short.
        folder.Write("B.rpp", "<REAPER_PROJECT 0.1\n  <TRACK\n");
        folder.Write("C.rpp", "<REAPER_PROJECT 0.1\n  <TRACK\n");
        store.sections["PATHS"]["LastFolder"] = folder.Text();
        // The stored number counts the tabs from 1, so "4" is the tab with index 3.
        store.sections["SETTINGS"]["ActiveFileTab"] = "4";  // RPP
    }

    // Opens the window on the fixture's folder. Whatever a test puts in the store has to be there
    // before this call, and Widgets() may be used only after it, since `app` is empty until then.
    MainWindowView& Start() {
        app = std::make_unique<DesktopApp>(
            DesktopAppServices{files, dialogs, shell, yield, picker, clock, clipboard, store,
                               folder.Text(), "https://orphanix.org/"});
        MainWindowView& view = app->View();
        view.show();
        view.activateWindow();
        // EXPECT and not ASSERT: the ASSERT macros return without a value, which does not compile
        // in a function that returns a reference.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        // No path is given, so the stored LastFolder decides what is opened.
        view.OpenAtStart({});
        return view;
    }
    const MainWindowWidgets& Widgets() { return app->View().Widgets(); }

    test::TempFolder folder;
    CountingFileSystem files;
    LoopingDialogs dialogs;
    test::FakeShell shell;
    NoYield yield;
    test::FakeFolderPicker picker;
    test::FakeClock clock;
    test::FakeClipboard clipboard;
    test::MemorySettingsStore store;
    // Declared last and so destroyed first, while the file system, dialogs and other services
    // handed to it still exist.
    std::unique_ptr<DesktopApp> app;
};

// ---- One scan per click. ----

struct SessionChoice {
    const char* name;
    // Called with row 0, A.rpp, already current. That is why the same click on row 0 tests
    // choosing a session again.
    std::function<void(QListWidget&)> choose;
    // File name without its folder, as CountingFileSystem keys its counts.
    const char* chosen;
};

class OneScanPerChoice : public MainWindowScreen,
                         public testing::WithParamInterface<SessionChoice> {};

TEST_P(OneScanPerChoice, ReadsTheChosenSessionOnceAndShowsItsBoxOnce) {
    Start();
    QListWidget& sessions = *Widgets().sessions;
    ASSERT_EQ(sessions.count(), 3);
    ClickListItem(sessions, 0);  // A.rpp current
    ASSERT_EQ(files.Reads("A.rpp"), 1);
    // Drops the reads and boxes of the first click on A.rpp, so that what is counted below comes
    // from the tested choice alone.
    files.reads.clear();
    dialogs.messages.clear();

    GetParam().choose(sessions);
    // Lets anything the choice left in the queue run now; a late second scan would otherwise be
    // missed by the counts.
    QCoreApplication::processEvents();
    EXPECT_EQ(files.Reads(GetParam().chosen), 1);
    // The folder's other sessions are read for the guard, each once as well, and
    // each box comes once.
    for (const auto& [name, count] : files.reads) {
        EXPECT_EQ(count, 1) << name;
    }
    // Each file here raises one box when read. With A, B and C read once each, `reads` has three
    // entries and three messages must be there; a repeated box would make four.
    EXPECT_EQ(dialogs.messages.size(), files.reads.size());
}

INSTANTIATE_TEST_SUITE_P(
    Choices, OneScanPerChoice,
    testing::Values(SessionChoice{"ClickOnAnotherRow",
                                  [](QListWidget& list) { ClickListItem(list, 1); }, "B.rpp"},
                    SessionChoice{"ClickOnTheCurrentRow",
                                  [](QListWidget& list) { ClickListItem(list, 0); }, "A.rpp"},
                    SessionChoice{"ArrowDown",
                                  [](QListWidget& list) {
                                      list.setFocus();
                                      // Row 0 is current, so one step down lands on row 1, B.rpp.
                                      QTest::keyClick(&list, Qt::Key_Down);
                                  },
                                  "B.rpp"},
                    SessionChoice{"DoubleClick",
                                  [](QListWidget& list) {
                                      // visualItemRect gives viewport coordinates, so the clicks
                                      // below go to the viewport and not to the list itself.
                                      const QPoint at = list.visualItemRect(list.item(2)).center();
                                      QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
                                      // The single click before it has already chosen the row; the
                                      // double click on the same spot must not read C.rpp again.
                                      QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
                                  },
                                  "C.rpp"}),
    [](const testing::TestParamInfo<SessionChoice>& choice) {
        // Becomes part of the test's name, so each name must be unique and made of letters and
        // digits only.
        return std::string(choice.param.name);
    });

// ---- The busy bar. ----

TEST_F(MainWindowScreen, TheBusyBarRunsWhileACommandWorksAndNotWhileADialogWaits) {
    Start();
    QProgressBar& bar = *Widgets().busyBar;
    bool shownWhileWorking = false;
    bool shownWhileAsking = false;
    app->View().Run([&] {
        // qWait keeps the event loop turning, so the bar can appear and be painted; a plain sleep
        // would hold it back.
        QTest::qWait(500);
        shownWhileWorking = bar.isVisible();
        QMessageBox box(QMessageBox::Information, QStringLiteral("Orphanix"),
                        QStringLiteral("Waiting"), QMessageBox::Ok, &app->View());
        // Set before exec(), which blocks. It fires in the box's own loop, reads the bar while the
        // box is still up, then closes the box so that exec() returns.
        QTimer::singleShot(600, &box, [&] {
            shownWhileAsking = bar.isVisible();
            box.accept();
        });
        box.exec();
    });
    EXPECT_TRUE(shownWhileWorking);
    EXPECT_FALSE(shownWhileAsking);
    EXPECT_FALSE(bar.isVisible());
}

// ---- Every screen size. ----

std::vector<QWidget*> Controls(const MainWindowWidgets& w) {
    // Mixes controls inside the scroll area with some outside it, such as the move button; InSight
    // picks the right frame for each.
    return {w.copyFiles,  w.moveButton,       w.closeButton,      w.folderButton,
            w.scanAll,    w.ignoreFolders,    w.storeInSubFolder, w.keepPeaks,
            w.keepOthers, w.selectButtons[0], w.selectButtons[1], w.selectButtons[2],
            w.fileTypes,  w.subFolderCheck,   w.subFolderButton,  w.sessions,
            w.usedList,   w.otherList};
}

// Whether `widget` is inside what the window shows: in the scroll area's view when
// it scrolls, else in the window; a control whole, a list (which may be taller than
// the window) in part.
bool InSight(QWidget& widget, QScrollArea& scroller) {
    // Either frame is an ancestor of the widget, which mapTo() below requires.
    QWidget& frame =
        scroller.widget()->isAncestorOf(&widget) ? *scroller.viewport() : *scroller.window();
    const QRect shown = frame.rect();
    const QRect at(widget.mapTo(&frame, QPoint(0, 0)), widget.size());
    // In a view 300 high, a button from y 290 to 309 fails because its lower half is cut off,
    // while a list from -50 to 400 passes because part of it shows.
    return qobject_cast<QAbstractItemView*>(&widget) != nullptr ? shown.intersects(at)
                                                                : shown.contains(at);
}

TEST_F(MainWindowScreen, TheWindowCanBeMadeSmallerThan640By480) {
    MainWindowView& view = Start();
    EXPECT_LE(view.minimumSizeHint().width(), 640);
    EXPECT_LE(view.minimumSizeHint().height(), 480);
    // A minimum set on the window overrides the layout's hint, so a small hint alone does not
    // prove that the window can shrink.
    EXPECT_LE(view.minimumWidth(), 640);
    EXPECT_LE(view.minimumHeight(), 480);
}

struct WindowSize {
    int width;
    int height;
};

class EveryControlReachable : public MainWindowScreen,
                              public testing::WithParamInterface<WindowSize> {};

TEST_P(EveryControlReachable, AtThisWindowSize) {
    // A session open, so the captions are as long as they get.
    folder.Write("A Song With A Long Name.rpp", test::RppProject({"Vocals.wav"}));
    MainWindowView& view = Start();
    ClickListItem(*Widgets().sessions, 0);
    // Resized only after the session is open, so the layout is worked out with the long captions
    // in place.
    view.resize(GetParam().width, GetParam().height);
    QTest::qWait(50);
    QCoreApplication::processEvents();
    QScrollArea* scroller = Widgets().scroller;
    ASSERT_NE(scroller, nullptr);
    for (QWidget* control : Controls(Widgets())) {
        // A hidden control still has a position and could pass as in sight, so visibility is
        // checked first.
        ASSERT_TRUE(control->isVisible()) << control->metaObject()->className();
        // Scrolls just far enough, with no margin. For a control outside the scroll area it does
        // nothing, and that control has to be in the window already.
        scroller->ensureWidgetVisible(control, 0, 0);
        QCoreApplication::processEvents();
        EXPECT_TRUE(InSight(*control, *scroller))
            << control->metaObject()->className() << " " << control->objectName().toStdString()
            << " at " << GetParam().width << "x" << GetParam().height;
        // Catches a control squeezed to a sliver, which would still count as in sight.
        EXPECT_GT(control->width(), 8) << control->metaObject()->className();
    }
}

// At 800x600 the lists give up their height and the rows wrap: nothing scrolls, and
// the move and close buttons never scroll away.
TEST_F(MainWindowScreen, At800By600TheListsShrinkAndNothingScrolls) {
    folder.Write("A Song With A Long Name.rpp", test::RppProject({"Vocals.wav"}, "Takes"));
    folder.Write("Takes/Take 1.wav", "t");  // the line under the other files shows
    MainWindowView& view = Start();
    ClickListItem(*Widgets().sessions, 0);
    ASSERT_TRUE(Widgets().unlistedLabel->isVisible());
    auto settle = [&view](int width, int height) {
        view.resize(width, height);
        QTest::qWait(50);
        QCoreApplication::processEvents();
    };
    // The larger size comes first to give the heights that the lists at 800x600 are compared with.
    settle(960, 715);
    const int usedTall = Widgets().usedList->height();
    const int otherTall = Widgets().otherList->height();
    EXPECT_GT(otherTall, usedTall);  // the longer list takes the room

    settle(800, 600);
    QScrollArea& scroller = *Widgets().scroller;
    // A maximum of 0 means the bar has no range: the contents fit the viewport.
    EXPECT_EQ(scroller.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(scroller.horizontalScrollBar()->maximum(), 0);
    // The sum is compared because room may pass from one list to the other; together they must get
    // shorter.
    EXPECT_LT(Widgets().usedList->height() + Widgets().otherList->height(), usedTall + otherTall);
    EXPECT_FALSE(scroller.isAncestorOf(Widgets().moveButton));
    for (QWidget* control : Controls(Widgets())) {
        // Nothing is scrolled into view first, unlike in AtThisWindowSize: every control must be
        // in sight as the window stands.
        EXPECT_TRUE(InSight(*control, scroller)) << control->metaObject()->className();
        // The lists are meant to give up height, so only the other controls must keep their
        // minimum.
        if (qobject_cast<QAbstractItemView*>(control) == nullptr) {
            EXPECT_GE(control->height(), control->minimumSizeHint().height())
                << control->metaObject()->className();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, EveryControlReachable,
                         testing::Values(WindowSize{800, 600}, WindowSize{640, 480},
                                         WindowSize{480, 360}));

// ---- What the lists tell at a glance. ----

TEST_F(MainWindowScreen, AMissingFileHasAWarningAndAMutedLook) {
    folder.Write("Song.rpp", test::RppProject({"Vocals.wav", "Gone.wav"}));
    folder.Write("Vocals.wav", "v");
    Start();
    QListWidget& sessions = *Widgets().sessions;
    // Found by name because the fixture's A, B and C projects are in the list too.
    ClickListItem(sessions, sessions.row(sessions.findItems(QStringLiteral("Song.rpp"),
                                                            Qt::MatchExactly)[0]));
    const QAbstractItemModel& used = *Widgets().usedList->model();
    ASSERT_EQ(used.rowCount(), 2);
    // Row 0 is Vocals.wav, which was written; row 1 is Gone.wav, which was not. An invalid value
    // means the model asks for no icon or colour of its own.
    EXPECT_FALSE(used.index(0, 0).data(Qt::DecorationRole).isValid());
    EXPECT_TRUE(used.index(1, 0).data(Qt::DecorationRole).isValid());
    EXPECT_FALSE(used.index(0, 0).data(Qt::ForegroundRole).isValid());
    EXPECT_TRUE(used.index(1, 0).data(Qt::ForegroundRole).isValid());
    EXPECT_THAT(used.index(1, 0).data(Qt::ToolTipRole).toString().toStdString(),
                testing::EndsWith("Missing: not found at " + folder.Text() + "Gone.wav"));
    EXPECT_THAT(Widgets().usedFrame->title().toStdString(), testing::EndsWith(" - 1 missing"));
}

TEST_F(MainWindowScreen, ExcludedFilesStayListedMutedWithATipThatSaysWhy) {
    folder.Write("Song.rpp", test::RppProject({}));
    folder.Write("Notes.txt", "n");
    folder.Write("Old.wav", "o");
    store.sections["EXCLUDED"]["File00001"] = "*.txt";
    Start();
    QListWidget& sessions = *Widgets().sessions;
    ClickListItem(sessions, sessions.row(sessions.findItems(QStringLiteral("Song.rpp"),
                                                            Qt::MatchExactly)[0]));
    const QAbstractItemModel& others = *Widgets().otherList->model();
    auto rowOf = [&others](const QString& text) {
        for (int i = 0; i < others.rowCount(); ++i) {
            if (others.index(i, 0).data().toString() == text) {
                return i;
            }
        }
        return -1;
    };
    const int notes = rowOf(QStringLiteral("Notes.txt"));
    const int old = rowOf(QStringLiteral("Old.wav"));
    // With -1 the index would be invalid and its data too, so the EXPECT_FALSE checks below would
    // pass without testing anything.
    ASSERT_GE(notes, 0);
    ASSERT_GE(old, 0);
    EXPECT_FALSE(others.index(notes, 0).data(Qt::ForegroundRole).isValid());

    // Changed inside Run so that the view takes up the new state; the model is read right after,
    // with no other call to refresh it.
    app->View().Run([this] { app->Window().State().ExcludedCheck.checked = true; });
    EXPECT_TRUE(others.index(notes, 0).data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(others.index(notes, 0).data(Qt::ToolTipRole).toString(),
              QStringLiteral("Kept by the exclusion list"));
    EXPECT_FALSE(others.index(old, 0).data(Qt::ForegroundRole).isValid());
}

TEST_F(MainWindowScreen, TheOldTakesOfTheRecordFolderAreNamedUnderTheList) {
    // The second argument names the project's record folder. No item uses the take written there,
    // so it is left for the hint to report.
    folder.Write("Song.rpp", test::RppProject({}, "Audio"));
    folder.Write("Audio/Take 1.wav", "t1");
    Start();
    QListWidget& sessions = *Widgets().sessions;
    ClickListItem(sessions, sessions.row(sessions.findItems(QStringLiteral("Song.rpp"),
                                                            Qt::MatchExactly)[0]));
    QLabel& hint = *Widgets().unlistedLabel;
    EXPECT_TRUE(hint.isVisible());
    // One file holding "t1" gives the count 1 and the 2 bytes.
    EXPECT_THAT(hint.text().toStdString(),
                testing::StartsWith("1 more files (2 bytes) in " + folder.Text() + "Audio"));
    // Clicked as a user would, so the command behind the check box runs and not just its state
    // changes.
    Widgets().subFolderCheck->click();
    EXPECT_FALSE(hint.isVisible());
}

// ---- The start with a folder or a session given. ----

TEST_F(MainWindowScreen, AFolderGivenAtTheStartShowsItInTheSubFolderBox) {
    test::TempFolder other;
    other.Write("Gig.rpp", test::RppProject({}));
    MainWindowView& view = Start();
    view.OpenFromOutside(other.Path().string());
    EXPECT_THAT(Widgets().subFolderName->text().toStdString(),
                testing::StartsWith(other.Path().string()));
    // A session's path is given this time, yet the box must still begin with the folder that holds
    // it.
    view.OpenFromOutside((other.Path() / "Gig.rpp").string());
    EXPECT_THAT(Widgets().subFolderName->text().toStdString(),
                testing::StartsWith(other.Path().string()));
}

}  // namespace
}  // namespace orphanix
