// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program on screen over a project folder of every kind, with fakes for the
// outside world, and the few moves of a user that the GUI tests share.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QListWidget>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fakes/FakeClipboard.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeFolderPicker.h"
#include "fakes/FakeShell.h"
#include "fakes/MemorySettingsStore.h"
#include "fakes/ScriptedDialogs.h"
#include "gui/DesktopApp.h"
#include "gui/GuiTestApp.h"
#include "gui/MainWindowView.h"
#include "platform/StdFileSystem.h"
#include "platform/Yield.h"
#include "scan/ScanFixtures.h"
#include "support/TestSupport.h"

namespace orphanix::test {

struct Row {
    std::string text;
    bool checked;
    bool operator==(const Row&) const = default;
};

inline std::vector<Row> RowsOf(const QAbstractItemModel& model) {
    std::vector<Row> rows;
    for (int i = 0; i < model.rowCount(); ++i) {
        const QModelIndex index = model.index(i, 0);
        rows.push_back({index.data().toString().toStdString(),
                        index.data(Qt::CheckStateRole).toInt() == Qt::Checked});
    }
    return rows;
}

inline std::vector<Row> RowsOf(const std::vector<std::string>& texts,
                               const std::vector<bool>& checks) {
    std::vector<Row> rows;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        rows.push_back({texts[i], checks[i]});
    }
    return rows;
}

inline void ClickListItem(QListWidget& list, int row) {
    const QRect rect = list.visualItemRect(list.item(row));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
}

inline void ClickTab(QTabBar& tabs, int index) {
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(index).center());
}

// Runs `action` on the modal dialog of type `Dialog` once it is on screen and
// `ready` (the caller then opens it and blocks in its event loop); gives up after
// five seconds.
template <typename Dialog>
void WhenModalShows(
    std::function<void(Dialog&)> action,
    std::function<bool(Dialog&)> ready = [](Dialog&) { return true; }) {
    auto* poll = new QTimer;
    auto* waited = new int(0);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, waited, action, ready] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible() || !ready(*dialog)) {
            if (++*waited < 500) {
                return;
            }
            ADD_FAILURE() << "no " << Dialog::staticMetaObject.className() << " appeared";
        } else {
            action(*dialog);
        }
        poll->stop();
        poll->deleteLater();
        delete waited;
    });
    poll->start();
}

// A project folder of every kind the test needs, and the program over it with a
// settings store of its own.
class DesktopAppFixture : public testing::Test {
  protected:
    DesktopAppFixture() {
        EnsureApplication();
        folder.Write("Song.ses", SesSession({"Vocals.wav"}));
        folder.Write("Song.xml", "<session/>");
        folder.Write("Song.rpp", RppProject({"Vocals.wav", "Missing.wav"}));
        folder.Write("Vocals.wav", "vv");
        folder.Write("Old Take.wav", "old");
        folder.Write("Notes.txt", "n");
        store.sections["PATHS"]["LastFolder"] = folder.Text();
    }

    DesktopApp& Start() {
        app.reset();
        app = std::make_unique<DesktopApp>(DesktopAppServices{
            fileSystem, dialogs, shell, yield, picker, clock, clipboard,
            settingsStore ? *settingsStore : store, folder.Text(), "https://orphanix.org/"});
        app->View().show();
        app->View().activateWindow();  // shortcuts such as Escape need the active window
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&app->View()));
        EXPECT_TRUE(QTest::qWaitForWindowActive(&app->View()));
        app->View().OpenAtStart({});
        return *app;
    }

    const MainWindowWidgets& Widgets() { return app->View().Widgets(); }

    TempFolder folder;
    StdFileSystem fileSystem;
    ScriptedDialogs dialogs;
    FakeShell shell;
    NoYield yield;
    FakeFolderPicker picker;
    FakeClock clock;
    FakeClipboard clipboard;
    MemorySettingsStore store;
    std::unique_ptr<SettingsStore> settingsStore;  // when a test needs another store
    std::unique_ptr<DesktopApp> app;
};

}  // namespace orphanix::test
