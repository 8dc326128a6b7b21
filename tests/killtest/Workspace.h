// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace orphanix::killtest {

// A fresh folder below the system's temporary folder holding everything one kill
// test touches: the session folder, the move's target, the trash's data home, a
// home and the runs' output. All on one disk, so the trash is the one in here.
// Removed with its contents unless Keep() was called.
class Workspace {
  public:
    Workspace();
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    // Leaves the folder in place, for a look at what a failed run left.
    void Keep() { keep_ = true; }

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path Session() const { return root_ / "session"; }
    std::filesystem::path Destination() const { return root_ / "moved"; }
    std::filesystem::path DataHome() const { return root_ / "data"; }
    std::filesystem::path Trash() const { return DataHome() / "Trash"; }
    std::filesystem::path Home() const { return root_ / "home"; }
    std::filesystem::path Logs() const { return root_ / "logs"; }

  private:
    std::filesystem::path root_;
    bool keep_ = false;
};

}  // namespace orphanix::killtest
