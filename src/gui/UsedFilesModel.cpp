#include "gui/UsedFilesModel.h"

#include <algorithm>
#include <utility>

#include "common/ListTip.h"

namespace orphanix {

UsedFilesModel::UsedFilesModel(UsedFileList& list, QString noMediaText,
                               std::function<void(int row)> toggle, QObject* parent)
    : QAbstractListModel(parent),
      list_(list),
      noMediaText_(std::move(noMediaText)),
      toggle_(std::move(toggle)) {
    list_.SetObserver(this);
}

UsedFilesModel::~UsedFilesModel() {
    list_.SetObserver(nullptr);
}

int UsedFilesModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) {
        return 0;
    }
    return list_.NoMedia() ? 1 : list_.ListCount();
}

QVariant UsedFilesModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    if (role == Qt::SizeHintRole) {
        return extent_.SizeHint();
    }
    if (IsNoMediaRow(index)) {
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

Qt::ItemFlags UsedFilesModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    const Qt::ItemFlags shown = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return IsNoMediaRow(index) ? shown : shown | Qt::ItemIsUserCheckable;
}

bool UsedFilesModel::setData(const QModelIndex& index, const QVariant& /*value*/, int role) {
    if (role != Qt::CheckStateRole || !checkIndex(index, CheckIndexOption::IndexIsValid) ||
        IsNoMediaRow(index)) {
        return false;
    }
    const int row = index.row();
    toggledRow_ = row;
    toggledRowShown_ = false;
    toggle_(row);
    toggledRow_ = -1;
    // The view flipped its check box already: show the entry's state again even
    // where the command left the list as it was.
    if (!toggledRowShown_ && row < rowCount()) {
        const QModelIndex shown = this->index(row);
        emit dataChanged(shown, shown, {Qt::CheckStateRole});
    }
    return true;
}

void UsedFilesModel::SetTextMeasure(std::function<int(std::string_view)> widthOfText) {
    extent_.SetTextMeasure(std::move(widthOfText));
    MeasureAll();
}

void UsedFilesModel::SetTextMeasure(std::function<int(std::string_view)> widthOfText,
                                    int indicatorWidth, int rowHeight) {
    extent_.SetIndicatorWidth(indicatorWidth);
    extent_.SetRowHeight(rowHeight);
    SetTextMeasure(std::move(widthOfText));
}

void UsedFilesModel::SetRowHeight(int height) {
    extent_.SetRowHeight(height);
}

void UsedFilesModel::SetIndicatorWidth(int width) {
    extent_.SetIndicatorWidth(width);
}

void UsedFilesModel::AboutToReset() {
    beginResetModel();
}

void UsedFilesModel::WasReset() {
    toggledRowShown_ = true;
    MeasureAll();
    endResetModel();
}

void UsedFilesModel::AboutToInsert(int first, int last) {
    insertFirst_ = first;
    insertLast_ = last;
    beginInsertRows(QModelIndex(), first, last);
}

void UsedFilesModel::WereInserted() {
    if (extent_.CanMeasure()) {
        for (int row = insertFirst_; row <= insertLast_; ++row) {
            extent_.Measure(list_.List(row));
        }
    }
    endInsertRows();
}

void UsedFilesModel::Changed(int first, int last) {
    last = std::min(last, rowCount() - 1);
    if (first > last) {
        return;
    }
    if (toggledRow_ >= first && toggledRow_ <= last) {
        toggledRowShown_ = true;
    }
    emit dataChanged(index(first), index(last));
}

bool UsedFilesModel::IsNoMediaRow(const QModelIndex& index) const {
    return list_.NoMedia() && index.row() == 0;
}

void UsedFilesModel::MeasureAll() {
    extent_.Clear();
    if (!extent_.CanMeasure()) {
        return;
    }
    if (list_.NoMedia()) {
        extent_.Measure(noMediaText_.toStdString());
        return;
    }
    for (const UsedEntry& entry : list_.Entries()) {
        extent_.Measure(entry.text);
    }
}

}  // namespace orphanix
