// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <QLocale>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/PathText.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeShell.h"
#include "fakes/ForwardingFileSystem.h"
#include "fileops/MoveLog.h"
#include "fileops/MoveOrder.h"
#include "fileops/MoveRun.h"
#include "fileops/OverwriteAsker.h"
#include "platform/StdFileSystem.h"
#include "shell/MainWindowState.h"
#include "shell/MoveOrders.h"
#include "support/TestSupport.h"

namespace orphanix::test {

// Answers the overwrite question from a script (No once it is used up) and keeps
// every question asked.
class ScriptedAsker final : public OverwriteAsker {
  public:
    OverwriteAnswer Ask(const std::string& message) override {
        asked.push_back(message);
        if (answers.empty()) {
            return OverwriteAnswer::No;
        }
        const OverwriteAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<OverwriteAnswer> answers;
    std::vector<std::string> asked;
};

// The real file system, watched: it counts the folders made, lets a test look at
// the disk at the moment a file is deleted, notes each copy confirmed before that
// and can refuse the confirmation.
class WatchedFileSystem final : public ForwardingFileSystem {
  public:
    FileOpResult ConfirmCopy(const std::string& source, const std::string& copy) override {
        events.push_back("confirm " + copy);
        return confirmRefusal ? *confirmRefusal : real_.ConfirmCopy(source, copy);
    }
    FileOpResult CreateFolder(const std::string& path) override {
        foldersMade.push_back(path);
        return real_.CreateFolder(path);
    }
    FileOpResult ConfirmHeldCopy(const HeldFile& from, const FolderHandle& to,
                                 const std::string& name) override {
        events.push_back("confirm " + to.PathOf(name));
        return confirmRefusal ? *confirmRefusal : real_.ConfirmHeldCopy(from, to, name);
    }
    FileOpResult DeleteFile(const std::string& path) override {
        events.push_back("delete " + path);
        if (beforeDelete) {
            beforeDelete(path);
        }
        return real_.DeleteFile(path);
    }
    FileOpResult DeleteIn(const FolderHandle& folder, const std::string& name,
                          const FileIdentity& identity) override {
        const std::string path = folder.PathOf(name);
        events.push_back("delete " + path);
        if (beforeDelete) {
            beforeDelete(path);
        }
        return real_.DeleteIn(folder, name, identity);
    }

    std::vector<std::string> foldersMade;
    std::function<void(const std::string&)> beforeDelete;
    std::vector<std::string> events;  // confirmations and deletes, in order
    std::optional<FileOpResult> confirmRefusal;
};

// The real file system, with `duringCopy` run as each copy of a move starts (as a
// click comes in while a long file is copied).
class ActingFileSystem final : public ForwardingFileSystem {
  public:
    FileOpResult CopyHeld(const HeldFile& from, const FolderHandle& to, const std::string& name,
                          bool overwrite, const std::function<FileOpResult()>& beforePlacing,
                          std::optional<ContentHash>* copyHash = nullptr) override {
        if (duringCopy) {
            duringCopy(name);
        }
        return real_.CopyHeld(from, to, name, overwrite, beforePlacing, copyHash);
    }
    std::function<void(const std::string&)> duringCopy;
};

// A session folder "Song" with a session "Song.ses", a target folder "Moved", and
// the main window's state over them; entries are added as the catalogue lists
// them (text, resolved path, size). Run() moves what is checked.
class MoveFixture : public ::testing::Test {
  protected:
    MoveFixture() {
        std::filesystem::create_directories(temp_.Path() / "Song");
        std::filesystem::create_directories(temp_.Path() / "Moved");
        state_.SESFile.SetPath(SessionFolder());
        state_.SESFile.SetItems({"Song.ses"});
        state_.SESFile.SetListIndex(0);
        state_.TargetFolderName.text = Target();
        shell_.removeTrashedFiles = true;
    }

    std::string SessionFolder() const { return temp_.Text() + "Song"; }
    std::string Target() const { return temp_.Text() + "Moved"; }
    std::filesystem::path SessionPath() const { return temp_.Path() / "Song"; }
    std::filesystem::path TargetPath() const { return temp_.Path() / "Moved"; }

    // Writes `relative` below the session folder and lists it with `text`.
    std::filesystem::path AddFile(const std::string& text, std::string_view bytes,
                                  bool checked = true) {
        const std::string relative = WithSeparators(text, '/');
        const std::filesystem::path file = temp_.Write("Song/" + relative, bytes);
        AddEntry(text, file.string(), checked);
        return file;
    }

    void AddEntry(const std::string& text, const std::string& path, bool checked = true) {
        OtherEntry entry;
        entry.SetText(text);
        entry.SetPath(path);
        entry.size = static_cast<std::int64_t>(StdFileSystem().Status(path).size);
        entry.selected = checked;
        entry.identity = StdFileSystem().Status(path).identity;
        entry.modified = StdFileSystem().Status(path).modified;
        state_.UnusedFiles.Stage(std::move(entry));
        state_.UnusedFiles.Commit();
    }

    MoveServices Services(FileSystem& files) { return {files, shell_, clock_, asker_, locale_}; }

    // The move of what the window has checked.
    MoveRun& Run() { return Run(files_); }
    MoveRun& Run(FileSystem& files) {
        run_ = std::make_unique<MoveRun>(MoveOrderOf(state_), Services(files));
        run_->Run();
        return *run_;
    }

    const MoveRecord& Record(std::size_t i) const { return run_->Results().records.at(i); }
    // The log written from the run's records.
    std::string Log() const { return MoveLogText(run_->Results(), locale_); }

    // "Moving..." with the session folder, the entry and its result.
    std::string Line(const std::string& text, const std::string& result) const {
        return "Moving..." + SessionFolder() + "/" + text + result + "\r\n";
    }
    bool LogHas(const std::string& text) const { return Log().find(text) != std::string::npos; }

    TempFolder temp_;
    MainWindowState state_;
    StdFileSystem files_;
    FakeShell shell_;
    FakeClock clock_;
    ScriptedAsker asker_;
    QLocale locale_{QLocale::English, QLocale::UnitedStates};
    std::unique_ptr<MoveRun> run_;
};

}  // namespace orphanix::test
