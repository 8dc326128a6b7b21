// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/OtherFilesModel.h"

#include <utility>

#include "common/ListTip.h"

namespace orphanix {

OtherFilesModel::OtherFilesModel(OtherFileList& list, std::function<std::string()> sessionFolder,
                                 std::function<void(int row, bool selected)> setSelected,
                                 QObject* parent)
    : CheckListModel(parent),
      list_(list),
      sessionFolder_(std::move(sessionFolder)),
      setSelected_(std::move(setSelected)) {
    list_.SetObserver(this);
}

OtherFilesModel::~OtherFilesModel() {
    list_.SetObserver(nullptr);
}

QVariant OtherFilesModel::data(const QModelIndex& index, int role) const {
    if (!IsRow(index)) {
        return {};
    }
    const OtherEntry& entry = list_.At(index.row());
    switch (role) {
        case Qt::DisplayRole:
            return ListItemText(entry.text);
        case Qt::CheckStateRole:
            return QVariant(entry.selected ? Qt::Checked : Qt::Unchecked);
        case Qt::ToolTipRole:
            return ListItemText(OtherEntryTip(entry, sessionFolder_()));
        case Qt::SizeHintRole:
            return SizeHint();
        default:
            return {};
    }
}

}  // namespace orphanix
