// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/FlowLayout.h"

#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace orphanix {

FlowLayout::FlowLayout(QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void FlowLayout::addItem(QLayoutItem* item) {
    items_.append(item);
}

QLayoutItem* FlowLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int FlowLayout::heightForWidth(int width) const {
    return Arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : items_) {
        if (!item->isEmpty()) {
            size = size.expandedTo(item->minimumSize());
        }
    }
    const QMargins margins = contentsMargins();
    size += QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    // As high as the rows are at the width last given: wrapped rows stay whole.
    if (laidOutHeight_ > 0) {
        size.setHeight(std::max(size.height(), laidOutHeight_));
    }
    return size;
}

QSize FlowLayout::sizeHint() const {
    const int spacing = std::max(0, this->spacing());
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty()) {
            continue;
        }
        width += (width > 0 ? spacing : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins margins = contentsMargins();
    // One row wide, but as high as the rows were laid out: a layout that gives
    // the preferred height keeps wrapped rows whole too.
    return {width + margins.left() + margins.right(),
            std::max(height + margins.top() + margins.bottom(), laidOutHeight_)};
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const int height = Arrange(rect, true);
    if (rect.width() != laidOutWidth_ || height != laidOutHeight_) {
        const bool heightChanged = height != laidOutHeight_;
        laidOutWidth_ = rect.width();
        laidOutHeight_ = height;
        if (heightChanged) {
            // The parent asks for the minimum again once this layout pass is over.
            QMetaObject::invokeMethod(
                this, [this] { invalidate(); }, Qt::QueuedConnection);
        }
    }
}

int FlowLayout::Arrange(const QRect& rect, bool place) const {
    const QMargins margins = contentsMargins();
    const QRect area = rect.marginsRemoved(margins);
    const int spacing = std::max(0, this->spacing());
    // Rows are laid out one after the other; within a row the items share its
    // height and are centred in it.
    int y = area.y();
    int rowStart = 0;
    while (rowStart < items_.size()) {
        int rowWidth = 0;
        int rowHeight = 0;
        int rowEnd = rowStart;
        for (; rowEnd < items_.size(); ++rowEnd) {
            const QLayoutItem* item = items_[rowEnd];
            if (item->isEmpty()) {
                continue;
            }
            const int width = item->sizeHint().width();
            const int next = rowWidth + (rowWidth > 0 ? spacing : 0) + width;
            if (rowWidth > 0 && next > area.width()) {
                break;
            }
            rowWidth = next;
            rowHeight = std::max(rowHeight, item->sizeHint().height());
        }
        if (place) {
            // What is left of the row goes to the items that may grow, else stays
            // at the row's end.
            int growing = 0;
            for (int i = rowStart; i < rowEnd; ++i) {
                if (!items_[i]->isEmpty() && (items_[i]->expandingDirections() & Qt::Horizontal)) {
                    ++growing;
                }
            }
            const int spare = std::max(0, area.width() - rowWidth);
            int x = area.x();
            for (int i = rowStart; i < rowEnd; ++i) {
                QLayoutItem* item = items_[i];
                if (item->isEmpty()) {
                    continue;
                }
                int width = std::min(item->sizeHint().width(), area.width());
                if (growing > 0 && (item->expandingDirections() & Qt::Horizontal)) {
                    width += spare / growing;
                }
                const int height = std::min(item->sizeHint().height(), rowHeight);
                item->setGeometry(QRect(x, y + (rowHeight - height) / 2, width, height));
                x += width + spacing;
            }
        }
        y += rowHeight + spacing;
        rowStart = rowEnd;
    }
    const int used = y > area.y() ? y - area.y() - spacing : 0;
    return used + margins.top() + margins.bottom();
}

}  // namespace orphanix
