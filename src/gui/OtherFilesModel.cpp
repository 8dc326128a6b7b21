#include "gui/OtherFilesModel.h"

#include <algorithm>
#include <utility>

#include "common/ListTip.h"

namespace orphanix {

OtherFilesModel::OtherFilesModel(OtherFileList& list, std::function<std::string()> sessionFolder,
                                 std::function<void(int row, bool selected)> setSelected,
                                 QObject* parent)
    : QAbstractListModel(parent),
      list_(list),
      sessionFolder_(std::move(sessionFolder)),
      setSelected_(std::move(setSelected)) {
    list_.SetObserver(this);
}

OtherFilesModel::~OtherFilesModel() {
    list_.SetObserver(nullptr);
}

int OtherFilesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : list_.ListCount();
}

QVariant OtherFilesModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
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
            return extent_.SizeHint();
        default:
            return {};
    }
}

Qt::ItemFlags OtherFilesModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

bool OtherFilesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return false;
    }
    const int row = index.row();
    toggledRow_ = row;
    toggledRowShown_ = false;
    setSelected_(row, value.toInt() == Qt::Checked);
    toggledRow_ = -1;
    // The view flipped its check box already: show the entry's state again even
    // where the command left the list as it was.
    if (!toggledRowShown_ && row < rowCount()) {
        const QModelIndex shown = this->index(row);
        emit dataChanged(shown, shown, {Qt::CheckStateRole});
    }
    return true;
}

void OtherFilesModel::SetTextMeasure(std::function<int(std::string_view)> widthOfText) {
    extent_.SetTextMeasure(std::move(widthOfText));
    MeasureAll();
}

void OtherFilesModel::SetTextMeasure(std::function<int(std::string_view)> widthOfText,
                                     int indicatorWidth, int rowHeight) {
    extent_.SetIndicatorWidth(indicatorWidth);
    extent_.SetRowHeight(rowHeight);
    SetTextMeasure(std::move(widthOfText));
}

void OtherFilesModel::SetRowHeight(int height) {
    extent_.SetRowHeight(height);
}

void OtherFilesModel::SetIndicatorWidth(int width) {
    extent_.SetIndicatorWidth(width);
}

void OtherFilesModel::AboutToReset() {
    beginResetModel();
}

void OtherFilesModel::WasReset() {
    toggledRowShown_ = true;
    MeasureAll();
    endResetModel();
}

void OtherFilesModel::AboutToInsert(int first, int last) {
    insertFirst_ = first;
    insertLast_ = last;
    beginInsertRows(QModelIndex(), first, last);
}

void OtherFilesModel::WereInserted() {
    if (extent_.CanMeasure()) {
        for (int row = insertFirst_; row <= insertLast_; ++row) {
            extent_.Measure(list_.List(row));
        }
    }
    endInsertRows();
}

void OtherFilesModel::Changed(int first, int last) {
    last = std::min(last, rowCount() - 1);
    if (first > last) {
        return;
    }
    if (toggledRow_ >= first && toggledRow_ <= last) {
        toggledRowShown_ = true;
    }
    emit dataChanged(index(first), index(last));
}

void OtherFilesModel::MeasureAll() {
    extent_.Clear();
    if (!extent_.CanMeasure()) {
        return;
    }
    for (const OtherEntry& entry : list_.Entries()) {
        extent_.Measure(entry.text);
    }
}

}  // namespace orphanix
