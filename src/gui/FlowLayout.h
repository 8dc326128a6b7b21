// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLayout>
#include <QList>

namespace orphanix {

// A row of widgets that wraps onto further rows when it is too narrow for all of
// them, so that a narrow window keeps every option and button in sight. Its
// minimum height follows the width it was last given, also where the parent (a
// splitter) does not ask for a height for a width.
class FlowLayout final : public QLayout {
    Q_OBJECT

  public:
    explicit FlowLayout(QWidget* parent = nullptr);
    ~FlowLayout() override;
    FlowLayout(const FlowLayout&) = delete;
    FlowLayout& operator=(const FlowLayout&) = delete;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override { return items_.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    // No height for a width: a scroll area would then take the rows' preferred
    // heights (the lists at full height) for the window's; the minimum below
    // follows the wrapped rows instead.
    bool hasHeightForWidth() const override { return false; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

  private:
    // Places the items in `rect` (or only measures, when `place` is false) and
    // returns the height they take.
    int Arrange(const QRect& rect, bool place) const;

    QList<QLayoutItem*> items_;
    int laidOutWidth_ = -1;
    int laidOutHeight_ = -1;
};

}  // namespace orphanix
