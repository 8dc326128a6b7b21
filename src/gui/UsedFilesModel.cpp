// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/UsedFilesModel.h"

#include <utility>

#include "common/ListTip.h"

namespace orphanix {

UsedFilesModel::UsedFilesModel(UsedFileList& list, QString noMediaText,
                               std::function<void(int row)> toggle, QObject* parent)
    : CheckListModel(parent),
      list_(list),
      noMediaText_(std::move(noMediaText)),
      noMediaBytes_(noMediaText_.toStdString()),
      toggle_(std::move(toggle)) {
    list_.SetObserver(this);
}

UsedFilesModel::~UsedFilesModel() {
    list_.SetObserver(nullptr);
}

QVariant UsedFilesModel::data(const QModelIndex& index, int role) const {
    if (!IsRow(index)) {
        return {};
    }
    if (role == Qt::SizeHintRole) {
        return SizeHint();
    }
    if (list_.NoMedia()) {
        if (role == Qt::DisplayRole) {
            return noMediaText_;
        }
        return role == Qt::CheckStateRole ? QVariant(Qt::Unchecked) : QVariant();
    }
    const UsedEntry& entry = list_.At(index.row());
    switch (role) {
        case Qt::DisplayRole:
            return ListItemText(entry.text);
        case Qt::CheckStateRole:
            return QVariant(entry.exists ? Qt::Checked : Qt::Unchecked);
        case Qt::ToolTipRole:
            return ListItemText(UsedEntryTip(entry));
        default:
            return {};
    }
}

}  // namespace orphanix
