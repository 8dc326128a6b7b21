// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/ListHelpers.h"

#include <algorithm>
#include <string>
#include <utility>

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QSize>
#include <QTimer>

#include "common/TextDecoding.h"

namespace orphanix {

namespace {

// Room beside an item's text in a combo box pop-up, and between the pop-up and
// the screen's edges.
constexpr int kComboItemMargin = 20;
constexpr int kScreenMargin = 20;

}  // namespace

QString ListItemText(std::string_view bytes) {
    if (IsValidUtf8(bytes)) {
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    return QString::fromStdString(DecodeText(bytes));
}

void ItemExtent::SetTextMeasure(std::function<int(std::string_view)> widthOfText) {
    widthOfText_ = std::move(widthOfText);
    // Widths from the former measure do not compare with the new one's, so the entries have to be
    // measured again.
    widestText_ = 0;
}

void ItemExtent::Measure(std::string_view text) {
    if (!widthOfText_) {
        return;
    }
    const int width = IsValidUtf8(text) ? widthOfText_(text) : widthOfText_(DecodeText(text));
    // The width only grows here; after a wide entry is removed, only Clear() and measuring anew
    // narrow the rows.
    widestText_ = std::max(widestText_, width);
}

QVariant ItemExtent::SizeHint() const {
    // Both parts are needed: a widest text of 200, an indicator of 30 and a row height of 20 give
    // 230 x 20.
    if (!widthOfText_ || rowHeight_ <= 0) {
        return {};
    }
    return QSize(widestText_ + indicatorWidth_, rowHeight_);
}

bool SetComboDropWidth(QComboBox& combo) {
    if (combo.count() == 0) {
        return false;
    }
    const QFontMetrics metrics(combo.font());
    int widest = 0;
    for (int item = 0; item < combo.count(); ++item) {
        widest =
            std::max(widest, metrics.horizontalAdvance(combo.itemText(item)) + kComboItemMargin);
    }
    if (const QScreen* screen = combo.screen()) {
        // With 1920 pixels available the pop-up asks for at most 1900, however long the item.
        widest = std::min(widest, screen->availableGeometry().width() - kScreenMargin);
    }
    QAbstractItemView* view = combo.view();
    // The minimum is raised and never lowered, so the width stays when longer items are later
    // removed.
    if (widest > view->minimumWidth()) {
        view->setMinimumWidth(widest);
    }
    return true;
}

void ShowListTip(QAbstractItemView& list, Qt::MouseButtons buttons, QPoint pos) {
    if (buttons != Qt::NoButton) {
        return;
    }
    const QModelIndex index = list.indexAt(pos);
    list.setToolTip(index.isValid() ? index.data(Qt::ToolTipRole).toString() : QString());
}

ListTipFilter::ListTipFilter(QAbstractItemView& list) : QObject(&list), list_(list) {
    // Without tracking, moves arrive only while a button is held, and ShowListTip ignores exactly
    // those.
    list.viewport()->setMouseTracking(true);
    list.viewport()->installEventFilter(this);
}

bool ListTipFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<const QMouseEvent*>(event);
        ShowListTip(list_, move->buttons(), move->position().toPoint());
    }
    // The move is only observed: the base class returns false, so the viewport still handles it
    // for hovering and selecting.
    return QObject::eventFilter(watched, event);
}

void SelectAllText(QLineEdit& edit) {
    // The edit is the timer's context: a call still pending when it is destroyed
    // is dropped.
    QLineEdit* target = &edit;
    // A zero timer fires once control is back in the event loop; the pointer is captured by value
    // because this function has returned by then.
    QTimer::singleShot(0, target, [target] { target->selectAll(); });
}

}  // namespace orphanix
