// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/CheckListModel.h"

#include <algorithm>
#include <utility>

namespace orphanix {

int CheckListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : RowTotal();
}

bool CheckListModel::IsRow(const QModelIndex& index) const {
    return checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid);
}

Qt::ItemFlags CheckListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    const Qt::ItemFlags shown = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return Checkable(index.row()) ? shown | Qt::ItemIsUserCheckable : shown;
}

bool CheckListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !IsRow(index) || !Checkable(index.row())) {
        return false;
    }
    const int row = index.row();
    toggledRow_ = row;
    toggledRowShown_ = false;
    Toggle(row, value.toInt() == Qt::Checked);
    toggledRow_ = -1;
    // The view flipped its check box already: show the entry's state again even
    // where the command left the list as it was.
    if (!toggledRowShown_ && row < rowCount()) {
        const QModelIndex shown = this->index(row);
        emit dataChanged(shown, shown, {Qt::CheckStateRole});
    }
    return true;
}

void CheckListModel::SetTextMeasure(std::function<int(std::string_view)> widthOfText) {
    extent_.SetTextMeasure(std::move(widthOfText));
    MeasureAll();
}

void CheckListModel::SetTextMeasure(std::function<int(std::string_view)> widthOfText,
                                    int indicatorWidth, int rowHeight) {
    extent_.SetIndicatorWidth(indicatorWidth);
    extent_.SetRowHeight(rowHeight);
    SetTextMeasure(std::move(widthOfText));
}

void CheckListModel::SetRowHeight(int height) {
    extent_.SetRowHeight(height);
}

void CheckListModel::SetIndicatorWidth(int width) {
    extent_.SetIndicatorWidth(width);
}

void CheckListModel::AboutToReset() {
    beginResetModel();
}

void CheckListModel::WasReset() {
    toggledRowShown_ = true;
    MeasureAll();
    endResetModel();
}

void CheckListModel::AboutToInsert(int first, int last) {
    insertFirst_ = first;
    insertLast_ = last;
    beginInsertRows(QModelIndex(), first, last);
}

void CheckListModel::WereInserted() {
    if (extent_.CanMeasure()) {
        for (int row = insertFirst_; row <= insertLast_; ++row) {
            extent_.Measure(RowText(row));
        }
    }
    endInsertRows();
}

void CheckListModel::Changed(int first, int last) {
    last = std::min(last, rowCount() - 1);
    if (first > last) {
        return;
    }
    if (toggledRow_ >= first && toggledRow_ <= last) {
        toggledRowShown_ = true;
    }
    emit dataChanged(index(first), index(last));
}

void CheckListModel::MeasureAll() {
    extent_.Clear();
    if (!extent_.CanMeasure()) {
        return;
    }
    for (int row = 0; row < RowTotal(); ++row) {
        extent_.Measure(RowText(row));
    }
}

}  // namespace orphanix
