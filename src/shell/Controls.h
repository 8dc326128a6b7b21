// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orphanix {

// The small controls of a window as plain data. The view shows them after every
// handler (they are cheap to compare); the lists, which can hold 100,000 entries,
// carry revision numbers instead (FileListBox here, the media lists in their own
// files).

struct CheckBox {
    bool checked = false;
    std::string caption;
    std::string toolTip;
    bool enabled = true;
    bool visible = true;

    bool Checked() const { return checked; }
};

struct TextBox {
    std::string text;
    std::string toolTip;
    bool enabled = true;
    bool visible = true;
};

struct Label {
    std::string caption;
};

struct Frame {
    std::string caption;
    bool enabled = true;
};

// A command or picture button.
struct Button {
    std::string caption;
    std::string toolTip;
    bool enabled = true;
    bool visible = true;
};

// A drop-down list.
struct ComboBox {
    std::vector<std::string> items;
    int listIndex = -1;
    bool enabled = true;

    int ListCount() const { return static_cast<int>(items.size()); }
};

struct Tab {
    std::string key;
    std::string caption;
    std::string toolTip;
};

// A tab strip: the tabs in order and the selected one (0-based, -1 for none).
struct TabStrip {
    std::vector<Tab> tabs;
    int selected = -1;

    // The key of the selected tab, empty when none is selected.
    std::string SelectedKey() const;
    std::string SelectedCaption() const;
    // Selects the tab with this key; false (and nothing changes) when there is none.
    bool SelectKey(const std::string& key);
};

// A file list box (the session files of a folder): the folder and pattern it
// shows, the names found, and the current item.
class FileListBox {
  public:
    const std::string& Path() const { return path_; }
    const std::string& Pattern() const { return pattern_; }
    void SetPath(std::string path);
    void SetPattern(std::string pattern);

    // Replaces the names shown (after the folder was listed); no item is current.
    void SetItems(std::vector<std::string> names);

    int ListCount() const { return static_cast<int>(items_.size()); }
    const std::string& List(int index) const { return items_.at(index); }
    int ListIndex() const { return listIndex_; }
    void SetListIndex(int index);
    // The current item's name, empty when none.
    std::string FileName() const;

    std::uint64_t Revision() const { return revision_; }

  private:
    std::string path_;
    std::string pattern_ = "*.*";
    std::vector<std::string> items_;
    int listIndex_ = -1;
    std::uint64_t revision_ = 0;
};

// A folder list box: the current folder and its sub-folders.
struct FolderListBox {
    std::string path;
    std::vector<std::string> items;
    int listIndex = -1;
};

// A drive list box: the roots the user can choose and the current one.
struct DriveListBox {
    std::string drive;
    std::vector<std::string> items;
};

}  // namespace orphanix
