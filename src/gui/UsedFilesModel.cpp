// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/UsedFilesModel.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <utility>

#include "common/ListTip.h"

namespace orphanix {

// Presents a UsedFileList as rows of a check-box list in which the box tells whether the file
// exists. The model is the list's observer from construction to destruction, so the list must
// outlive it. The view draws through data, which answers from the list at each call and keeps no
// copy of the entries.
UsedFilesModel::UsedFilesModel(UsedFileList& list, QString noMediaText,
                               std::function<void(int row)> toggle, QObject* parent)
    : CheckListModel(parent),
      list_(list),
      noMediaText_(std::move(noMediaText)),
      noMediaBytes_(noMediaText_.toStdString()),
      toggle_(std::move(toggle)),
      missingIcon_(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning)),
      mutedText_(QApplication::palette().color(QPalette::Disabled, QPalette::Text)) {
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
    // This comes before the entry is looked up: without media, a row shows the fixed text and an
    // empty box, and no entry is read.
    if (list_.NoMedia()) {
        if (role == Qt::DisplayRole) {
            return noMediaText_;
        }
        return role == Qt::CheckStateRole ? QVariant(Qt::Unchecked) : QVariant();
    }
    const UsedEntry& entry = list_.At(index.row());
    // An existing file gives a checked box and the view's own colour without an icon; a missing
    // one gives an empty box, the warning icon and the disabled text colour.
    switch (role) {
        case Qt::DisplayRole:
            return ListItemText(UsedEntryText(entry));
        case Qt::CheckStateRole:
            return QVariant(entry.exists ? Qt::Checked : Qt::Unchecked);
        // A missing file looks unlike an existing one at a glance, not only by its
        // empty check box.
        case Qt::DecorationRole:
            return entry.exists ? QVariant() : QVariant(missingIcon_);
        case Qt::ForegroundRole:
            return entry.exists ? QVariant() : QVariant(mutedText_);
        case Qt::ToolTipRole:
            return ListItemText(UsedEntryTip(entry));
        default:
            return {};
    }
}

}  // namespace orphanix
