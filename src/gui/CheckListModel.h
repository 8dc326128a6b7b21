// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QTimer>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "common/ListObserver.h"
#include "gui/ListHelpers.h"

namespace orphanix {

// What the two media lists share as item models: rows as the list announces them
// (a reset, rows appended, rows changed; never a reset for a toggle), a check box
// whose click runs a command, and one row size for a view of uniform item sizes.
// Every value is read from the list when asked, so 100,000 entries cost no more
// than the list itself. A long list is measured in slices between turns of the
// event loop: its longest texts first, the rest after, and the view is told to
// lay the rows out again only where a shorter text proved wider.
class CheckListModel : public QAbstractListModel, protected ListObserver {
    Q_OBJECT

  public:
    explicit CheckListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The row size for a view of uniform item sizes (Qt::SizeHintRole): the view's
    // text measure, row height and the room of the check box indicator. Every text
    // is measured (a long list in slices) and each inserted one as it comes.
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
    // The rows whose texts are the longest by bytes, measured first where a long
    // list is measured in slices (its widest text is nearly always among them).
    virtual std::vector<std::size_t> LongestRows() const { return {}; }

    bool IsRow(const QModelIndex& index) const;
    QVariant SizeHint() const { return extent_.SizeHint(); }

    void AboutToReset() override;
    void WasReset() override;
    void AboutToInsert(int first, int last) override;
    void WereInserted() override;
    void Changed(int first, int last) override;

  private:
    // Measures every row again: a short list at once, a long one from its longest
    // texts now and the rest in slices.
    void MeasureAll();
    // Measures rows from `from` on: at once when they are few, else in slices.
    void MeasureFrom(int from);
    void MeasureLongest();
    // One slice of the rows not measured yet; the view lays out again when the
    // widest text grew past what it was shown.
    void MeasureSlice();

    ItemExtent extent_;
    QTimer slices_;
    int measuredRows_ = 0;  // rows 0 to here are measured
    int shownWidth_ = 0;    // the widest text when the view last took the rows
    int insertFirst_ = 0;
    int insertLast_ = -1;
    int toggledRow_ = -1;  // the row whose command is running
    bool toggledRowShown_ = false;
};

}  // namespace orphanix
