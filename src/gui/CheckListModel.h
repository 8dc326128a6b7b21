// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <functional>
#include <string_view>

#include "common/ListObserver.h"
#include "gui/ListHelpers.h"

namespace orphanix {

// What the two media lists share as item models: rows as the list announces them
// (a reset, rows appended, rows changed; never a reset for a toggle), a check box
// whose click runs a command, and one row size for a view of uniform item sizes.
// Every value is read from the list when asked, so 100,000 entries cost no more
// than the list itself.
class CheckListModel : public QAbstractListModel, protected ListObserver {
    Q_OBJECT

  public:
    explicit CheckListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The row size for a view of uniform item sizes (Qt::SizeHintRole): the view's
    // text measure, row height and the room of the check box indicator. Every text
    // is measured now and each inserted one as it comes.
    void SetTextMeasure(std::function<int(std::string_view)> widthOfText);
    // The three at once.
    void SetTextMeasure(std::function<int(std::string_view)> widthOfText, int indicatorWidth,
                        int rowHeight);
    void SetRowHeight(int height);
    void SetIndicatorWidth(int width);

  protected:
    virtual int RowTotal() const = 0;
    // The text a row shows, as the list holds it (for its width).
    virtual std::string_view RowText(int row) const = 0;
    virtual bool Checkable(int row) const = 0;
    // Runs the command of a click on the row's check box.
    virtual void Toggle(int row, bool checked) = 0;

    bool IsRow(const QModelIndex& index) const;
    QVariant SizeHint() const { return extent_.SizeHint(); }

    void AboutToReset() override;
    void WasReset() override;
    void AboutToInsert(int first, int last) override;
    void WereInserted() override;
    void Changed(int first, int last) override;

  private:
    void MeasureAll();

    ItemExtent extent_;
    int insertFirst_ = 0;
    int insertLast_ = -1;
    int toggledRow_ = -1;  // the row whose command is running
    bool toggledRowShown_ = false;
};

}  // namespace orphanix
