// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/CheckListModel.h"

#include <algorithm>
#include <utility>

namespace orphanix {

namespace {

// Rows measured in one turn of the event loop: a millisecond's work or two, which
// shares its turn with the lists' layout batches.
constexpr int kSliceRows = 8'192;

}  // namespace

CheckListModel::CheckListModel(QObject* parent) : QAbstractListModel(parent) {
    // A zero interval makes the timer fire each time the event loop has handled what was waiting,
    // so input and painting get their turn between two slices. It repeats until MeasureSlice or
    // MeasureAll stops it.
    slices_.setInterval(0);
    connect(&slices_, &QTimer::timeout, this, [this] { MeasureSlice(); });
}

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
    // Marks the row while its command runs, so that Changed and WasReset, when they are called
    // from within Toggle, can note in toggledRowShown_ that the view was told about it.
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
    // A reset makes the view read every row again, the toggled one included, so setData needs no
    // dataChanged of its own.
    toggledRowShown_ = true;
    // Done before endResetModel, because views may ask for the size hint as soon as the reset
    // ends.
    MeasureAll();
    endResetModel();
}

void CheckListModel::AboutToInsert(int first, int last) {
    // Kept for WereInserted, which is given no rows.
    insertFirst_ = first;
    insertLast_ = last;
    beginInsertRows(QModelIndex(), first, last);
}

void CheckListModel::WereInserted() {
    if (!slices_.isActive()) {
        MeasureFrom(insertFirst_);
    }
    // Slices under way reach the new rows as well.
    endInsertRows();
}

void CheckListModel::Changed(int first, int last) {
    // Cuts a range that runs past the end: with 5 rows, 3 to 9 becomes 3 to 4. An empty list gives
    // -1 for the last row, and nothing is announced.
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
    // A run still under way would go on from its old position after the extent was cleared.
    slices_.stop();
    extent_.Clear();
    MeasureFrom(0);
}

void CheckListModel::MeasureFrom(int from) {
    measuredRows_ = from;
    // Without a text measure the rows count as done and no timer starts; SetTextMeasure begins
    // again from row 0.
    if (!extent_.CanMeasure()) {
        measuredRows_ = RowTotal();
        return;
    }
    // Up to 8,192 remaining rows are measured here and now; one more and they go to the timer.
    if (RowTotal() - from <= kSliceRows) {
        for (int row = from; row < RowTotal(); ++row) {
            extent_.Measure(RowText(row));
        }
        measuredRows_ = RowTotal();
    } else {
        MeasureLongest();
        slices_.start();
    }
    // The width that MeasureSlice compares with once the last row is measured.
    shownWidth_ = extent_.WidestText();
}

void CheckListModel::MeasureLongest() {
    const int total = RowTotal();
    for (const std::size_t row : LongestRows()) {
        if (row < static_cast<std::size_t>(total)) {
            extent_.Measure(RowText(static_cast<int>(row)));
        }
    }
}

void CheckListModel::MeasureSlice() {
    const int total = RowTotal();
    // With 20,000 rows from row 0 the slices end at 8,192, 16,384 and 20,000. The total is read
    // anew in each slice, so rows added in between are covered.
    const int end = measuredRows_ + std::min(kSliceRows, total - measuredRows_);
    for (int row = measuredRows_; row < end; ++row) {
        extent_.Measure(RowText(row));
    }
    measuredRows_ = end;
    if (measuredRows_ < total) {
        return;
    }
    slices_.stop();
    if (extent_.WidestText() != shownWidth_) {
        shownWidth_ = extent_.WidestText();
        // A view of uniform item sizes takes the row size anew only when it lays out.
        emit layoutAboutToBeChanged();
        emit layoutChanged();
    }
}

}  // namespace orphanix
