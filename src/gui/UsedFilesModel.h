#pragma once

#include <functional>
#include <string_view>

#include <QAbstractListModel>
#include <QString>

#include "common/ListObserver.h"
#include "common/UsedFileList.h"
#include "gui/ListHelpers.h"

namespace orphanix {

// The used-media list as a check-box list: an entry is checked when its file
// exists. In the list's no-media state the model shows one row of `noMediaText`,
// unchecked and not checkable. Every value is read from the list when asked, so
// 100,000 entries cost no more than the list itself.
class UsedFilesModel : public QAbstractListModel, private ListObserver {
    Q_OBJECT

  public:
    // `toggle` runs the command of a click on a row's check box; it sets the entry
    // back to its file's existence, and the model shows that.
    UsedFilesModel(UsedFileList& list, QString noMediaText, std::function<void(int row)> toggle,
                   QObject* parent = nullptr);
    ~UsedFilesModel() override;
    UsedFilesModel(const UsedFilesModel&) = delete;
    UsedFilesModel& operator=(const UsedFilesModel&) = delete;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The row size for a view of uniform item sizes (Qt::SizeHintRole): set the
    // view's text measure, row height and the room of the check box indicator.
    // Every text is measured now and each inserted one as it comes.
    void SetTextMeasure(std::function<int(std::string_view)> widthOfText);
    // The three at once.
    void SetTextMeasure(std::function<int(std::string_view)> widthOfText, int indicatorWidth,
                        int rowHeight);
    void SetRowHeight(int height);
    void SetIndicatorWidth(int width);

  private:
    void AboutToReset() override;
    void WasReset() override;
    void AboutToInsert(int first, int last) override;
    void WereInserted() override;
    void Changed(int first, int last) override;

    bool IsNoMediaRow(const QModelIndex& index) const;
    void MeasureAll();

    UsedFileList& list_;
    QString noMediaText_;
    std::function<void(int row)> toggle_;
    ItemExtent extent_;
    int insertFirst_ = 0;
    int insertLast_ = -1;
    int toggledRow_ = -1;  // the row whose command is running
    bool toggledRowShown_ = false;
};

}  // namespace orphanix
