// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBrush>
#include <functional>
#include <string>

#include "common/OtherFileList.h"
#include "gui/CheckListModel.h"

namespace orphanix {

// The other-files list as a check-box list: an entry is checked when it is
// selected; its tool tip is the file's full path. A guarded entry is muted, shows
// a mark in place of its check box, and its tool tip says which session uses it.
class OtherFilesModel final : public CheckListModel {
    Q_OBJECT

  public:
    // `sessionFolder` gives the folder that the entries' texts are relative to;
    // `setSelected` runs the command of a click on a row's check box.
    OtherFilesModel(OtherFileList& list, std::function<std::string()> sessionFolder,
                    std::function<void(int row, bool selected)> setSelected,
                    QObject* parent = nullptr);
    ~OtherFilesModel() override;
    OtherFilesModel(const OtherFilesModel&) = delete;
    OtherFilesModel& operator=(const OtherFilesModel&) = delete;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Which entries the exclusion list keeps: shown muted, with a tool tip that says
    // so. Every row is shown again.
    void SetKeptByExclusions(std::function<bool(const OtherEntry&)> kept);

  private:
    int RowTotal() const override { return list_.ListCount(); }
    std::string_view RowText(int row) const override { return list_.List(row); }
    std::vector<std::size_t> LongestRows() const override { return list_.LongestTexts(); }
    // A guarded entry cannot be checked.
    bool Checkable(int row) const override { return !IsGuarded(list_.At(row)); }
    void Toggle(int row, bool checked) override { setSelected_(row, checked); }

    OtherFileList& list_;
    std::function<std::string()> sessionFolder_;
    std::function<void(int row, bool selected)> setSelected_;
    std::function<bool(const OtherEntry&)> keptByExclusions_;
    QBrush mutedText_;
};

}  // namespace orphanix
