// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/OtherFilesModel.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QPalette>
#include <QStyle>
#include <utility>

#include "common/ListTip.h"

namespace orphanix {

namespace {

// The guard's mark, first, then the file's full path.
std::string TipWithMark(const OtherEntry& entry, const std::string& sessionFolder) {
    std::string tip = OtherEntryTip(entry, sessionFolder);
    // An unguarded entry's empty mark adds nothing, so its tip does not begin with a blank line.
    if (const std::string mark = GuardMarkText(entry); !mark.empty()) {
        tip = mark + "\n" + tip;
    }
    return tip;
}

// Reads the palette at each call, so a guarded row takes the disabled text colour in force when it
// is drawn.
QVariant MutedText() {
    return QGuiApplication::palette().brush(QPalette::Disabled, QPalette::Text);
}

// A lock where the check box would be: the file stays where it is.
QVariant GuardedMark() {
    return QIcon::fromTheme(QStringLiteral("object-locked"),
                            QApplication::style()->standardIcon(QStyle::SP_DialogNoButton));
}

}  // namespace

OtherFilesModel::OtherFilesModel(OtherFileList& list, std::function<std::string()> sessionFolder,
                                 std::function<void(int row, bool selected)> setSelected,
                                 QObject* parent)
    : CheckListModel(parent),
      list_(list),
      sessionFolder_(std::move(sessionFolder)),
      setSelected_(std::move(setSelected)),
      mutedText_(QApplication::palette().color(QPalette::Disabled, QPalette::Text)) {
    list_.SetObserver(this);
}

// Unregisters the observer set in the constructor, or the list would keep a pointer to a destroyed
// model; the list must therefore still exist here.
OtherFilesModel::~OtherFilesModel() {
    list_.SetObserver(nullptr);
}

// The exclusion look is settled before the switch and replaces only the text colour and the tip: a
// row kept by exclusions still shows its check box, ticked or not. A guarded row skips that step,
// so its lock and mark win when both apply.
QVariant OtherFilesModel::data(const QModelIndex& index, int role) const {
    if (!IsRow(index)) {
        return {};
    }
    const OtherEntry& entry = list_.At(index.row());
    // An empty std::function throws when called, so it is tested first; the predicate itself runs
    // last, only for the two roles it affects.
    if (keptByExclusions_ && !IsGuarded(entry) &&
        (role == Qt::ForegroundRole || role == Qt::ToolTipRole) && keptByExclusions_(entry)) {
        return role == Qt::ForegroundRole ? QVariant(mutedText_)
                                          : QVariant(QStringLiteral("Kept by the exclusion list"));
    }
    switch (role) {
        case Qt::DisplayRole:
            return ListItemText(entry.Text());
        case Qt::CheckStateRole:
            // An invalid value makes the view draw no check box, whatever entry.selected holds.
            return IsGuarded(entry) ? QVariant()
                                    : QVariant(entry.selected ? Qt::Checked : Qt::Unchecked);
        case Qt::DecorationRole:
            return IsGuarded(entry) ? GuardedMark() : QVariant();
        case Qt::ForegroundRole:
            return IsGuarded(entry) ? MutedText() : QVariant();
        case Qt::ToolTipRole:
            return ListItemText(TipWithMark(entry, sessionFolder_()));
        case Qt::SizeHintRole:
            return SizeHint();
        default:
            return {};
    }
}

// An empty function turns the exclusion look off.
void OtherFilesModel::SetKeptByExclusions(std::function<bool(const OtherEntry&)> kept) {
    keptByExclusions_ = std::move(kept);
    // Without rows there is no last index to name; with 5 rows the signal covers 0 to 4.
    if (rowCount() > 0) {
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::ForegroundRole, Qt::ToolTipRole});
    }
}

}  // namespace orphanix
