// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBrush>
#include <QIcon>
#include <QString>
#include <functional>
#include <string>

#include "common/UsedFileList.h"
#include "gui/CheckListModel.h"

namespace orphanix {

// The used-media list as a check-box list: an entry is checked when its file
// exists; a missing one has a warning icon and muted text, and its tool tip says
// where it was looked for (or where a moved project's file was found).
// In the list's no-media state it shows one row with the no-media text, which has
// no check box.
class UsedFilesModel final : public CheckListModel {
    Q_OBJECT

  public:
    // `toggle` runs the command of a click on a row's check box; it sets the entry
    // back to its file's existence, and the model shows that.
    UsedFilesModel(UsedFileList& list, QString noMediaText, std::function<void(int row)> toggle,
                   QObject* parent = nullptr);
    ~UsedFilesModel() override;
    UsedFilesModel(const UsedFilesModel&) = delete;
    UsedFilesModel& operator=(const UsedFilesModel&) = delete;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  private:
    int RowTotal() const override { return list_.NoMedia() ? 1 : list_.ListCount(); }
    std::string_view RowText(int row) const override {
        return list_.NoMedia() ? std::string_view(noMediaBytes_)
                               : std::string_view(list_.List(row));
    }
    bool Checkable(int /*row*/) const override { return !list_.NoMedia(); }
    std::vector<std::size_t> LongestRows() const override { return list_.LongestTexts(); }
    void Toggle(int row, bool /*checked*/) override { toggle_(row); }

    UsedFileList& list_;
    QString noMediaText_;
    std::string noMediaBytes_;
    std::function<void(int row)> toggle_;
    QIcon missingIcon_;
    QBrush mutedText_;
};

}  // namespace orphanix
